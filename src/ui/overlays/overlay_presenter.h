#pragma once

#include "conversation/dispatch_plan.h"
#include "platform/scheduler.h"
#include "services/transfer/get_msg.h"
#include "ui/overlays/common_bottom_pop_view.h"
#include "ui/overlays/loading_page_view.h"
#include "ui/overlays/mock_data_list_view_controller.h"
#include "ui/overlays/nick_name_set_view.h"
#include "ui/overlays/prize_draw_view.h"
#include "ui/overlays/profile_announce_view.h"
#include "ui/overlays/teach_page_view.h"

#include <QPointer>

namespace kivra {

class Page;

/// Lays the chat's overlays over it: the first-use tutorial, the loading page, the prize draw, the nickname dialog,
/// the announcement banner, the bottom pop-up and the developer's list of sample replies. It tells the chat screen,
/// through its signals, what to send and what to do with the input bar and the poll; it knows neither.
///
/// The tutorial, the banner and the loading page are one view each, shown again on every request; the others are new
/// for every request. Everything it shows dies with it, or with clear().
class OverlayPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr Duration inputBarDuration = 300ms;  ///< Of the bar's switch, after which a dialog appears.
    static constexpr Duration leadPageDelay = 100ms;
    static constexpr Duration loadingFillDuration = 4s;
    static constexpr Duration loadingPageDuration = 5s;
    static constexpr char prizeDrawText[] = "(抽獎)";
    static constexpr char answerType[] = "1";

    /// The chat screen, over which the dialogs are laid.
    explicit OverlayPresenter(Page &chat);
    ~OverlayPresenter() override;

    /// Whether the host asks for the tutorial: its setting is exactly "YES".
    static bool isFirstUse();

    /// Shows what the dispatch of an envelope asks of an overlay: one overload for each such effect, which makes it an
    /// `OverlayEffect`.
    void present(const effect::NickName &name);
    void present(const effect::PrizePage &prize);
    void present(const effect::ProfileAnnounce &notice);
    void present(const effect::ShowLoadingPage &);
    void present(const effect::CloseLoadingPage &);
    void present(const effect::BottomPop &pop);

    /// Presents the effect when it is an overlay's, and answers whether it was.
    bool presentIfOverlay(const DispatchEffect &effect);

    /// The tutorial, over the chat, a moment after the input bar has begun to hide. It stops the poll, and its end
    /// resumes it.
    void showLeadPage();
    void showLoadingPage();
    void closeLoadingPage();

    /// Only for a record that holds all five values of a draw.
    void showPrizePage(const DorvelContent &record);

    /// A new dialog, which takes the place of one that is still open.
    void showNickNameSetView(const DorvelContent &record, bool isKeyin);
    void showPersonalProfileAnnounce(const QString &content, qint64 closeTime);
    void showCommonBottomPopView(CommonBottomPopView::BottomPopType type, const DorvelContent &record);

    /// Only before a development back end: a production one offers no list, and the answer is false.
    bool showMockDataList();

    /// Takes every overlay down and forgets it, with its timers. After it, the presenter shows nothing.
    void clear();

    TeachPageView *teachPageView() const { return m_teachPageView; }
    LoadingPageView *loadingPageView() const { return m_loadingPageView; }
    ProfileAnnounceView *personalProfileView() const { return m_personalProfileView; }
    NickNameSetView *nickNameSetView() const { return m_nickNameSetView; }
    MockDataListViewController *mockDataList() const { return m_mockDataList; }
    const QList<MockDataListModel> &mockDataNetworkList() const { return m_mockDataNetworkList; }

signals:
    /// Send this as a typed transfer message, with the typing dots.
    void sendRequested(const QString &text, const QString &type, const kivra::SendMsgParamType &parameter);

    /// Switch the input bar to none, over inputBarDuration.
    void inputBarHideRequested();

    /// Take the focus back and give the input bar back as the switcher, with its scroll button.
    void inputBarRestoreRequested();

    /// Dim the input bar and hide its top row, or undo that.
    void inputBarDimRequested(bool dimmed);

    void pollingStopRequested();

    /// Poll once at once, then every three seconds again.
    void pollingResumeRequested();

    /// Show this envelope as if the service had just sent it.
    void envelopeChosen(const kivra::TransferGetMsg::Content &envelope);

private:
    /// The chat's own view, where dialogs go.
    QWidget *chatView() const;
    void answer(const OverlayAnswer &answer);

    Page &m_chat;
    bool m_isCleared = false;
    QPointer<TeachPageView> m_teachPageView;
    QPointer<LoadingPageView> m_loadingPageView;
    QPointer<ProfileAnnounceView> m_personalProfileView;
    QPointer<NickNameSetView> m_nickNameSetView;
    QPointer<MockDataListViewController> m_mockDataList;
    QList<QPointer<QWidget>> m_shown;  ///< Every view that is new for its request.
    QList<MockDataListModel> m_mockDataNetworkList;
};

/// An effect of the dispatch that an overlay shows: the chat screen hands each such effect to its presenter.
template <class Effect>
concept OverlayEffect = requires(OverlayPresenter &presenter, const Effect &effect) { presenter.present(effect); };

}  // namespace kivra
