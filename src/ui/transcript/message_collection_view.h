#pragma once

#include "conversation/message.h"
#include "ui/kit/recycling_list.h"
#include "ui/transcript/base_chat_view_cell.h"
#include "ui/transcript/calculators.h"
#include "ui/transcript/web_message_cell.h"

namespace kivra {

/// Rows of the chat screen's own kinds, such as card strips: their sizes and cells.
class CustomRows {
public:
    virtual ~CustomRows() = default;

    virtual QSizeF containerSize(const MockMessage &message) = 0;

    /// A cell from the list's dequeue(), shown for the row.
    virtual BaseChatViewCell *cell(RecyclingList &list, RowId row, const MockMessage &message,
                                   const BaseMessageAttributes &attributes) = 0;
};

/// The transcript: every row of the conversation and, below them, the typing dots. Rows are addressed by ids that the
/// caller gives; a row is measured when it first comes near the screen, and again only when it is replaced.
///
/// It knows nothing of what a tap means: it reports which row was tapped and how.
class MessageCollectionView : public Box, private RecyclingList::Source, private WebMessageDelegate {
    Q_OBJECT

public:
    explicit MessageCollectionView(QWidget *parent = nullptr);
    ~MessageCollectionView() override;

    void setCustomRows(CustomRows *rows) { m_customRows = rows; }

    /// Replaces every row.
    void setMessages(const QList<std::pair<RowId, MockMessage>> &rows);
    void insertMessage(qsizetype index, RowId row, const MockMessage &message);
    void appendMessage(RowId row, const MockMessage &message);

    /// Measures and draws the row anew, in place.
    void replaceMessage(RowId row, const MockMessage &message);
    void removeMessage(RowId row);
    /// Forgets the first `count` rows at once; what the customer reads stays in place.
    void removeFirstMessages(qsizetype count);
    void clear();

    const MockMessage *message(RowId row) const;
    /// Notes the envelope that the row was made from, by the identifier of one of its records: the note is kept with
    /// the row, and leaves with it.
    void setOrigin(RowId row, const QString &origin);
    /// Empty for a row of no envelope.
    QString originOf(RowId row) const;
    const QList<RowId> &rows() const { return m_order; }

    /// Shows the dots below the last row, from that sender, or hides them.
    void setTypingIndicator(const std::optional<MockMessage> &indicator);
    bool isShowingTypingIndicator() const { return m_typing.has_value(); }

    void scrollToBottom(bool animated = false);

    /// Keeps the end of the last row clear of views that float over the bottom of the list to that height. The end
    /// stays in sight if it was.
    void setFloatingHeight(int height);

    /// Brings the row's top to the top of the screen.
    void scrollToRow(RowId row, bool animated = false);

    RecyclingList &list() const { return *m_list; }

    /// Null unless the row is near the screen.
    QWidget *cellOf(RowId row) const { return m_list->cellOf(row); }

    /// The id that the typing dots have among the rows.
    static constexpr RowId typingRow = std::numeric_limits<RowId>::max();

    /// The most cells of web rows that keep their views while they wait to be reused: the others give theirs back,
    /// so that the views of the transcript are those of the rows near the screen, and these few.
    static constexpr qsizetype waitingWebViews = 6;

signals:
    void cellTapped(kivra::RowId row, kivra::CellPart part);

    /// A note's title line: the chat screen opens or closes it.
    void annotationTapped(kivra::RowId row);

    /// A notice: the chat screen shows it in the form sheet.
    void noticeTapped(kivra::RowId row);

    /// The mode that the customer asks an FAQ row for.
    void faqReplyOptionTapped(kivra::RowId row, kivra::FaqReplyOptionType type);

    // What the page of a web row asks for.
    void faqLinkClicked(const QString &text, qint64 id);  ///< The question and its id, apart.
    void sendMsgToChatRequested(const QString &body);
    void goToPXWRequested(const QString &resetPW);
    void sendMsgRequested(const QString &body);  ///< May carry an FAQ choice in its text.
    void sendMsgToActRequested(const QString &actId, const QString &text);

private:
    struct Entry {
        MockMessage message;
        QString origin;
    };

    int lengthOfRow(RowId row) override;
    QWidget *cellForRow(RecyclingList &list, RowId row) override;
    void didEndDisplaying(QWidget *cell) override;
    bool reachesTheTrailingEdge(RowId row) override;

    void onClickFAQ(const QString &text, qint64 id) override { emit faqLinkClicked(text, id); }
    void onClickSendMsgToChat(const QString &body) override { emit sendMsgToChatRequested(body); }
    void onClickGoToPXW(const QString &resetPW) override { emit goToPXWRequested(resetPW); }
    void onClickSendMsg(const QString &body) override { emit sendMsgRequested(body); }
    void onClickSendMsgToAct(const QString &actId, const QString &text) override
    {
        emit sendMsgToActRequested(actId, text);
    }

    const BaseMessageAttributes &attributesOf(RowId row);
    BaseChatViewCell *makeCell(RecyclingList &list, RowId row, const MockMessage &message);
    Entry *entry(RowId row);

    void resizeEvent(QResizeEvent *event) override;
    void setInsets();

    RecyclingList *m_list;
    int m_floatingHeight = 0;
    int m_laidOutWidth = -1;  ///< The width that the rows were measured for.
    CustomRows *m_customRows = nullptr;
    QList<RowId> m_order;
    QHash<RowId, Entry> m_entries;
    /// How the rows near the screen are laid out. A row far from it has its length in the list, and nothing here.
    QHash<RowId, BaseMessageAttributes> m_layouts;
    std::optional<Entry> m_typing;
};

}  // namespace kivra
