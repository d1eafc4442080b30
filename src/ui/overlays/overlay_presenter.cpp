/*
 * Creates the overlays, lays them over the chat and turns their results into signals for the chat
 * screen. presentIfOverlay() picks the present() overload for an effect, which hands the effect's
 * fields to a show or close method. The nickname dialog and the bottom pop-up first ask for the
 * input bar to hide, wait hidden for inputBarDuration, and finish through answer(). Views are held
 * in QPointers, which turn null when a view is deleted elsewhere. Once clear() has run,
 * m_isCleared makes the show methods return at once.
 */
#include "ui/overlays/overlay_presenter.h"

#include "settings/network_environment.h"
#include "ui/kit/navigation_controller.h"
#include "ui/kit/windows.h"
#include "ui/overlays/loading_page_view.h"
#include "ui/overlays/mock_data_list_view_controller.h"
#include "ui/overlays/nick_name_set_view.h"
#include "ui/overlays/prize_draw_view.h"
#include "ui/overlays/profile_announce_view.h"
#include "ui/overlays/teach_page_view.h"

#include <kivra/sdk_objects.h>

namespace kivra {

OverlayPresenter::OverlayPresenter(Page &chat) : QObject(&chat), m_chat(chat) {}

OverlayPresenter::~OverlayPresenter()
{
    // The views are created without a parent or under another widget, so QObject's own cleanup of
    // children would not reach them.
    clear();
}

bool OverlayPresenter::isFirstUse()
{
    return SDKObjects().isFirstUse == QStringLiteral("YES");
}

void OverlayPresenter::present(const effect::NickName &name)
{
    showNickNameSetView(name.record, name.isKeyin);
}

void OverlayPresenter::present(const effect::PrizePage &prize)
{
    showPrizePage(prize.record);
}

void OverlayPresenter::present(const effect::ProfileAnnounce &notice)
{
    showPersonalProfileAnnounce(notice.content, notice.closeTime);
}

void OverlayPresenter::present(const effect::ShowLoadingPage &)
{
    showLoadingPage();
}

void OverlayPresenter::present(const effect::CloseLoadingPage &)
{
    closeLoadingPage();
}

void OverlayPresenter::present(const effect::BottomPop &pop)
{
    showCommonBottomPopView(CommonBottomPopView::BottomPopType::cipNotify, pop.record);
}

bool OverlayPresenter::presentIfOverlay(const DispatchEffect &effect)
{
    return std::visit(
        [this]<class Effect>(const Effect &each) {
            // The untaken branch is discarded at compile time, so effects without a present()
            // overload still compile here and answer false. Adding an overload is enough to route
            // a further effect of the variant to this class.
            if constexpr (OverlayEffect<Effect>) {
                present(each);
                return true;
            } else {
                return false;
            }
        },
        effect);
}

QWidget *OverlayPresenter::chatView() const
{
    const NavigationController *controller = m_chat.navigationController();
    return controller ? controller->screenView() : nullptr;
}

void OverlayPresenter::showLeadPage()
{
    if (m_isCleared)
        return;
    // The connection is made only along with the view. Made on every request, it would restore the
    // bar and resume the poll several times for one leave.
    if (!m_teachPageView) {
        m_teachPageView = new TeachPageView;
        connect(m_teachPageView, &TeachPageView::onLeave, this, [this] {
            emit inputBarRestoreRequested();
            emit pollingResumeRequested();
        });
    }
    emit pollingStopRequested();
    emit inputBarHideRequested();
    after(leadPageDelay, m_teachPageView, [this, page = m_teachPageView] {
        // Looked up after the delay, so the page goes over whatever is on top by then.
        if (QWidget *top = topViewController()) {
            page->present(top);
            return;
        }
        // Nowhere to show it: the chat goes on as if it had been left.
        emit inputBarRestoreRequested();
        emit pollingResumeRequested();
    });
}

void OverlayPresenter::showLoadingPage()
{
    if (m_isCleared)
        return;
    if (!m_loadingPageView)
        m_loadingPageView = new LoadingPageView;
    LoadingPageView *page = m_loadingPageView;
    if (QWidget *top = topViewController())
        page->present(top);
    page->progress()->setProgress(0.01);
    // The bar fills in four seconds and stays full for the fifth, after which the page goes. If
    // the page is shown again at second 3, the first timer still closes it at second 5.
    page->progress()->animateTo(1.0, loadingFillDuration);
    // Each showing closes the page at its own time, even over a later showing.
    after(loadingPageDuration, page, [page] {
        page->progress()->setProgress(0, true);
        page->takeDown();
    });
}

void OverlayPresenter::closeLoadingPage()
{
    if (!m_loadingPageView)
        return;
    m_loadingPageView->progress()->setProgress(0, true);
    m_loadingPageView->takeDown();
}

void OverlayPresenter::showPrizePage(const DorvelContent &record)
{
    // The five optionals are dereferenced below without another check, so a record that lacks one
    // has to be turned away here.
    if (m_isCleared || !record.lotteryId || !record.mainImg || !record.scratchImg || !record.lotteryCount ||
        !record.token)
        return;
    QWidget *top = topViewController();
    if (!top)
        return;
    // Dimmed only once there is a place for the page, because only the page's signals undo it. It
    // ends with either sendDataBack or normalClose, never both, so each handler lifts the dimming.
    emit inputBarDimRequested(true);
    auto *page =
        new PrizeDrawView(*record.lotteryCount, *record.lotteryId, *record.mainImg, *record.scratchImg, *record.token);
    connect(page, &PrizeDrawView::sendDataBack, this, [this](const TransferSendMsg::Parameters::PrizeDraw &input) {
        emit sendRequested(prizeDrawText, answerType, SendMsgParamType::common(input));
        emit inputBarDimRequested(false);
    });
    connect(page, &PrizeDrawView::normalClose, this, [this] { emit inputBarDimRequested(false); });
    page->showOver(top);
    m_shown << page;
}

void OverlayPresenter::showNickNameSetView(const DorvelContent &record, bool isKeyin)
{
    if (m_isCleared)
        return;
    // One dialog at a time: a newer request replaces one that is still open, unanswered.
    if (m_nickNameSetView)
        removeFromSuperview(m_nickNameSetView);
    QWidget *view = chatView();
    if (!view)
        return;  // Nowhere to show it, so the input bar stays.
    emit inputBarHideRequested();
    auto *dialog = new NickNameSetView(isKeyin, record, view);
    // Qt shows a child together with its parent unless the child was hidden explicitly. This keeps
    // the dialog out of sight until the bar's switch is over.
    dialog->hide();
    m_nickNameSetView = dialog;
    connect(dialog, &NickNameSetView::removeViewHandler, this, [this](const OverlayAnswer &reply) {
        answer(reply);
        // The dialog emits this before it removes itself. Letting go of it here keeps the next
        // request from removing it a second time.
        m_nickNameSetView = nullptr;
    });
    after(inputBarDuration, dialog, [dialog, view] { dialog->showOver(view); });
}

void OverlayPresenter::showPersonalProfileAnnounce(const QString &content, qint64 closeTime)
{
    if (m_isCleared)
        return;
    if (!m_personalProfileView)
        m_personalProfileView = new ProfileAnnounceView;
    ProfileAnnounceView *banner = m_personalProfileView;
    if (QWidget *top = topViewController())
        banner->present(top, false);  // What the customer types still goes where it went.
    banner->setText(content);
    // Each announcement takes the banner down at its own time, whatever it shows by then.
    const auto takeDown = [banner] { banner->takeDown(); };
    // closeTime counts seconds: 3 takes the banner down after three seconds, while 0 or a negative
    // value goes to defer() instead of a timer.
    if (closeTime <= 0)
        defer(banner, takeDown);
    else
        after(std::chrono::seconds(closeTime), banner, takeDown);
}

void OverlayPresenter::showCommonBottomPopView(CommonBottomPopView::BottomPopType type, const DorvelContent &record)
{
    if (m_isCleared)
        return;
    // Checked before the bar is asked to hide, since it is the pop-up's answer that brings the bar
    // back.
    QWidget *view = chatView();
    if (!view)
        return;
    emit inputBarHideRequested();
    auto *pop = new CommonBottomPopView(type, record, view);
    pop->hide();
    connect(pop, &CommonBottomPopView::removeViewHandler, this, &OverlayPresenter::answer);
    after(inputBarDuration, pop, [pop, view] { pop->showOver(view); });
    m_shown << pop;
}

bool OverlayPresenter::showMockDataList()
{
    if (m_isCleared || !isDev())
        return false;
    QWidget *top = topViewController();
    if (!top)
        return false;
    if (m_mockDataList)
        removeFromSuperview(m_mockDataList);
    m_mockDataList = new MockDataListViewController(m_mockDataNetworkList, top);
    // The list reports its entries here and the next controller is built from them, so they
    // outlast the view that is replaced.
    connect(m_mockDataList, &MockDataListViewController::networkButtonActionHandler, this,
            [this](const QList<MockDataListModel> &list) { m_mockDataNetworkList = list; });
    connect(m_mockDataList, &MockDataListViewController::dismissHandler, this, &OverlayPresenter::envelopeChosen);
    m_mockDataList->showOver(top);
    return true;
}

void OverlayPresenter::clear()
{
    // Set before the deletions, so that a show method reached during them adds no new view. It is
    // never reset: clearing is final.
    m_isCleared = true;
    QList<QPointer<QWidget>> views = m_shown;
    views << m_teachPageView.data() << m_loadingPageView.data() << m_personalProfileView.data()
          << m_nickNameSetView.data() << m_mockDataList.data();
    m_shown.clear();
    // Deleting one view can take another in the list with it; its QPointer is then null, and
    // deleting null does nothing. For the same reason the destructor can run clear() again after
    // an earlier call.
    for (const QPointer<QWidget> &view : std::as_const(views))
        delete view.data();
}

// The nickname dialog and the bottom pop-up both reply through here, so the bar hidden for them
// comes back with the answer.
void OverlayPresenter::answer(const OverlayAnswer &answer)
{
    emit sendRequested(answer.text, answerType, answer.parameter);
    emit inputBarRestoreRequested();
}

}  // namespace kivra
