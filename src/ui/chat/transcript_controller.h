#pragma once

#include "conversation/dispatch_plan.h"
#include "conversation/message.h"
#include "ui/transcript/message_collection_view.h"

namespace kivra {

/// The transcript of the chat screen: turns planned rows into rows of the list, keeps them by id, and scrolls.
class TranscriptController : public QObject {
    Q_OBJECT

public:
    explicit TranscriptController(QWidget *screen, QObject *parent = nullptr);

    MessageCollectionView *messageCollectionView() const { return m_view; }

    /// The sender of the assistant's rows: the assistant, or a live agent.
    static MockUser systemSender(bool isFromKivra);

    /// Adds a row at the end. A live one comes into view; one of the history is only appended. `origin` names the
    /// envelope that the row was made from, by the identifier of one of its records, the same for all its rows.
    RowId insertMessage(const MockMessage &message, bool isLive = true, const QString &origin = {});

    /// Answers whether the envelopes kept before the one of that origin have left memory, to be read back as older
    /// history when the customer scrolls up to them.
    using Forgetting = std::function<bool(const QString &origin)>;

    /// Lets rows far above the screen leave memory with their envelopes, as rows come in at the end. The rows within
    /// `keptScreensAbove` screens above the top of the screen always stay; of those above them, at most
    /// `keptRowsAbove` rows and `keptTextAbove` characters. Past either, the oldest leave, an envelope at a time,
    /// until half of each is left, so that each time costs a page.
    void forgetFarRows(Forgetting forgetting) { m_forgetting = std::move(forgetting); }
    static constexpr int keptScreensAbove = 4;  ///< Older rows are read back from two screens away: never at once.
    static constexpr qsizetype keptRowsAbove = 300;
    static constexpr qsizetype keptTextAbove = 4 * 1024 * 1024;

    /// Until `endInsertingAbove()`, rows are added before the first row, in their order, as older history comes in;
    /// what the customer reads stays where it is. Answers how many came, which are the first rows now.
    void beginInsertingAbove() { m_insertsAt = 0; }
    qsizetype endInsertingAbove() { return std::exchange(m_insertsAt, std::nullopt).value_or(0); }

    /// A customer's bubble.
    RowId insertCustomerText(const QString &text, const QDateTime &sentDate);

    /// An assistant's bubble of plain text, such as a failure notice.
    RowId insertSystemText(const QString &text, bool isFromKivra);

    /// The row that a planned row becomes, with the sender and date of its envelope, fresh or shown again from the
    /// history. Null for a row that the transcript does not draw yet. A menu among the rows answers through
    /// `linkChosen`, whether it came now or with the history.
    std::optional<MockMessage> messageFor(const RowPlan &row, bool isFromKivra, const QDateTime &sentDate,
                                          bool isLive = true);

    void setTypingIndicatorViewHidden(bool hidden, bool isFromKivra);

    /// Brings the first of the last `count` rows to the top, or shows the end.
    void scrollToLast(int count);
    void scrollToBottom(bool animated = true);

    /// Shows rows that have just been added at once: from the first of them, or the end if they are shorter.
    void reveal(RowId first);

    /// Forgets every row.
    void clear();

    qsizetype rowCount() const { return m_view->rows().size(); }

signals:
    /// A link of a menu among the rows was tapped.
    void linkChosen(const DorvelLinkList &link);

private:
    void forgetFarRowsLater();
    void forgetFarRowsNow();

    MessageCollectionView *m_view;
    RowId m_nextRow = 1;
    std::optional<qsizetype> m_insertsAt;
    Forgetting m_forgetting;
    bool m_isForgettingLater = false;
};

}  // namespace kivra
