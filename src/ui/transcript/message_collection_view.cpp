/*
 * Keeps the messages of a conversation and feeds them to a recycling list, which asks back for the
 * length and the cell of a row. m_order holds the sequence, m_entries the messages, and m_layouts
 * the sizes that attributesOf() has worked out so far. The methods that change rows update these
 * before they tell m_list, so that a question from the list meets the new state. The typing row
 * lives apart in m_typing, in neither m_order nor m_entries, and is added at the end. Taps on
 * cells leave as signals that name the row.
 */
#include "ui/transcript/message_collection_view.h"

#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"
#include "ui/transcript/anno_message_cell.h"
#include "ui/transcript/faq_reply_option_message_cell.h"
#include "ui/transcript/photo_message_cell.h"
#include "ui/transcript/text_message_cell.h"
#include "ui/transcript/typing_indicator_cell.h"
#include "ui/transcript/view_message_cell.h"

#include <QtMath>

namespace kivra {

MessageCollectionView::MessageCollectionView(QWidget *parent)
    : Box(palette::Contents::window, 0, parent), m_list(new RecyclingList(*this, Qt::Vertical, this))
{
    m_list->setSpacing(MessageLayout::messageCollectionLineSpacing);
    setInsets();
    m_list->setBackgroundColor(palette::Contents::window);
    m_list->setAccessibleName(u"對話"_qs);
    setLayout(column({m_list}));
}

MessageCollectionView::~MessageCollectionView() = default;

void MessageCollectionView::setMessages(const QList<std::pair<RowId, MockMessage>> &rows)
{
    m_order.clear();
    m_entries.clear();
    m_layouts.clear();
    for (const auto &[row, message] : rows) {
        // Ids must be unique: a second entry would replace the first, while m_order kept both. The
        // typing row's id is reserved.
        Q_ASSERT(!m_entries.contains(row) && row != typingRow);
        m_order << row;
        m_entries.insert(row, {message});
    }
    // An indicator that is showing survives the change, and so it survives clear() too; only
    // setTypingIndicator() takes it away.
    QList<RowId> all = m_order;
    if (m_typing)
        all << typingRow;
    m_list->setRows(all);
}

void MessageCollectionView::insertMessage(qsizetype index, RowId row, const MockMessage &message)
{
    Q_ASSERT(!m_entries.contains(row) && row != typingRow);
    // An index past the end lands after the last message: 9 among four messages becomes 4, which
    // is still ahead of the typing row.
    index = std::clamp<qsizetype>(index, 0, m_order.size());
    m_order.insert(index, row);
    m_entries.insert(row, {message});
    m_list->insertRow(index, row);
}

void MessageCollectionView::appendMessage(RowId row, const MockMessage &message)
{
    insertMessage(m_order.size(), row, message);
}

void MessageCollectionView::replaceMessage(RowId row, const MockMessage &message)
{
    Entry *found = entry(row);
    if (!found)
        return;
    found->message = message;  // From the same envelope still.
    // The cached layout belongs to the old message, and the reload would otherwise get the old
    // height back.
    m_layouts.remove(row);
    m_list->reloadRow(row);
}

void MessageCollectionView::removeMessage(RowId row)
{
    // An unknown row ends here, and so does the typing row, which has no entry in m_entries.
    if (!m_entries.remove(row))
        return;
    m_layouts.remove(row);
    m_order.removeOne(row);
    m_list->removeRow(row);
}

void MessageCollectionView::removeFirstMessages(qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, m_order.size());
    // The span looks straight into m_order, so the ids are cut from it only after the loop.
    for (const RowId row : std::span(m_order.constData(), count)) {
        m_entries.remove(row);
        m_layouts.remove(row);
    }
    m_order.remove(0, count);
    m_list->removeFirstRows(count);
}

void MessageCollectionView::clear()
{
    setMessages({});
}

// The pointer leads into this view's own storage, so use it before the rows change again.
const MockMessage *MessageCollectionView::message(RowId row) const
{
    if (row == typingRow)
        return m_typing ? &m_typing->message : nullptr;
    const auto found = m_entries.constFind(row);
    return found == m_entries.cend() ? nullptr : &found->message;
}

void MessageCollectionView::setOrigin(RowId row, const QString &origin)
{
    if (const auto found = m_entries.find(row); found != m_entries.end())
        found->origin = origin;
}

QString MessageCollectionView::originOf(RowId row) const
{
    const auto found = m_entries.constFind(row);
    return found == m_entries.cend() ? QString() : found->origin;
}

void MessageCollectionView::setTypingIndicator(const std::optional<MockMessage> &indicator)
{
    // Read before m_typing changes, since it decides what the list is told: a second indicator
    // reloads the row in place of adding another, and clearing one that is not there leaves the
    // list alone.
    const bool wasShowing = m_typing.has_value();
    m_layouts.remove(typingRow);
    if (!indicator) {
        m_typing.reset();
        if (wasShowing)
            m_list->removeRow(typingRow);
        return;
    }
    m_typing = Entry{*indicator};
    if (wasShowing)
        m_list->reloadRow(typingRow);
    else
        m_list->insertRow(m_list->rowCount(), typingRow);
}

void MessageCollectionView::scrollToBottom(bool animated)
{
    m_list->scrollToEnd(animated);
}

void MessageCollectionView::setFloatingHeight(int height)
{
    if (std::exchange(m_floatingHeight, std::max(height, 0)) == m_floatingHeight)
        return;
    // Asked before the insets change, because a larger inset moves the end away from where the
    // list stands.
    const bool wasAtEnd = m_list->isAtEnd();
    setInsets();
    if (wasAtEnd)
        m_list->scrollToEnd(false);
}

void MessageCollectionView::resizeEvent(QResizeEvent *event)
{
    Box::resizeEvent(event);
    // The screen's width sets each row's: rows measured for another are measured again, and the end stays in sight.
    const int previous = std::exchange(m_laidOutWidth, width());
    // Either no width had been laid out before, or only the height has changed. The cached layouts
    // depend on the width, so they still hold.
    if (previous < 0 || previous == width())
        return;
    const bool wasAtEnd = m_list->isAtEnd();
    setInsets();
    // Emptied before the reload, which asks for every length anew and would otherwise be given
    // those of the old width.
    m_layouts.clear();
    m_list->reloadAll();
    if (wasAtEnd)
        m_list->scrollToEnd(false);
}

void MessageCollectionView::setInsets()
{
    // A screen 375 wide gives 40. The end inset is the same, unless the pills' height and the line
    // spacing come to more: pills 50 high make it 50 and the spacing.
    const int verticalInset = qRound(screen::width() * 0.10666666666666667);
    // The last row's time must not lie under the pills, with a gap between as there is between rows.
    const int endInset = std::max(
        verticalInset, m_floatingHeight > 0 ? m_floatingHeight + MessageLayout::messageCollectionLineSpacing : 0);
    m_list->setContentsMargins(MessageLayout::messageCollectionLeftInset, verticalInset,
                               MessageLayout::messageCollectionLeftInset, endInset);
    m_list->setOverscan(screen::height() / 2);
}

void MessageCollectionView::scrollToRow(RowId row, bool animated)
{
    m_list->scrollToRow(row, animated);
}

// Looks in both places where a row can live. Null means an unknown id, or the typing row while no
// indicator is set.
MessageCollectionView::Entry *MessageCollectionView::entry(RowId row)
{
    if (row == typingRow)
        return m_typing ? &*m_typing : nullptr;
    const auto found = m_entries.find(row);
    return found == m_entries.end() ? nullptr : &*found;
}

// Works a layout out once and keeps it until the message or the width changes, or the cache is
// thinned. The row must exist. The reference leads into m_layouts, so it holds only until
// something is added or removed there.
const BaseMessageAttributes &MessageCollectionView::attributesOf(RowId row)
{
    if (const auto found = m_layouts.constFind(row); found != m_layouts.cend())
        return *found;
    // Those of rows that have left the screen go, now and then: every row has its length in the list.
    constexpr qsizetype kept = 64;
    // Thinned before the insertion, not after: the new row may have no cell yet and would be swept
    // out at once, with the reference about to be returned. Rows that have cells stay, so the
    // cache can grow past the limit.
    if (m_layouts.size() >= kept)
        m_layouts.removeIf([this](const auto &layout) { return !m_list->cellOf(layout.key()); });
    const CustomSizer custom = [this](const MockMessage &message) {
        return m_customRows ? m_customRows->containerSize(message) : QSizeF();
    };
    return *m_layouts.insert(row, layoutMessage(entry(row)->message, custom));
}

int MessageCollectionView::lengthOfRow(RowId row)
{
    // Rounded up so that no part of the row is cut off: 61.2 becomes 62. An unknown row takes no
    // room.
    return entry(row) ? qCeil(attributesOf(row).rowHeight()) : 0;
}

bool MessageCollectionView::reachesTheTrailingEdge(RowId row)
{
    // A strip of cards runs on to the screen's side, where the edge of its next card shows.
    return entry(row) && entry(row)->message.kind.is<kinds::Custom>();
}

QWidget *MessageCollectionView::cellForRow(RecyclingList &list, RowId row)
{
    const MockMessage message = entry(row) ? entry(row)->message : MockMessage();
    // Without m_customRows, a custom row goes on to makeCell() and ends as a plain base cell.
    if (message.kind.is<kinds::Custom>() && m_customRows)
        return m_customRows->cell(list, row, message, attributesOf(row));
    BaseChatViewCell *cell = makeCell(list, row, message);
    // The size comes first because cells place parts by their own width, as
    // FaqReplyOptionMessageCell does in apply().
    cell->resize(list.contentsRect().width(), lengthOfRow(row));
    cell->display(message, attributesOf(row));
    return cell;
}

BaseChatViewCell *MessageCollectionView::makeCell(RecyclingList &list, RowId row, const MockMessage &message)
{
    // Holds the row's id by value. A dequeued cell may still carry the handler of an earlier row,
    // so the branches below set it anew each time; otherwise a tap would name the wrong row.
    const auto tapHandler = [this, row](CellPart part) { emit cellTapped(row, part); };
    const auto &kind = message.kind.value();
    if (std::holds_alternative<kinds::Text>(kind)) {
        auto *cell = list.dequeue<TextMessageCell>();
        cell->setTapHandler(tapHandler);
        return cell;
    }
    if (std::holds_alternative<kinds::TypingIndicator>(kind))
        return list.dequeue<TypingIndicatorCell>();
    if (std::holds_alternative<kinds::Photo>(kind)) {
        auto *cell = list.dequeue<PhotoMessageCell>();
        cell->setTapHandler(tapHandler);
        return cell;
    }
    if (std::holds_alternative<kinds::View>(kind)) {
        auto *cell = list.dequeue<ViewMessageCell>();
        cell->setTapHandler(tapHandler);
        return cell;
    }
    if (std::holds_alternative<kinds::Annotation>(kind) || std::holds_alternative<kinds::AnnotationThree>(kind)) {
        auto *cell = list.dequeue<AnnoMessageCell>();
        // Both kinds share one cell class, so the kind is noted here and decides at the tap which
        // signal goes out.
        const bool isNotice = std::holds_alternative<kinds::AnnotationThree>(kind);
        cell->setOnClickedAnno([this, row, isNotice] {
            if (isNotice)
                emit noticeTapped(row);
            else
                emit annotationTapped(row);
        });
        return cell;
    }
    if (std::holds_alternative<kinds::Web>(kind)) {
        auto *cell = list.dequeue<WebMessageCell>();
        cell->setTapHandler(tapHandler);
        // Looked up at each call through a guarded pointer, so a cell that outlives this view gets
        // null and not a dangling delegate.
        cell->setWebDelegate([self = QPointer(this)]() -> WebMessageDelegate * { return self.get(); });
        return cell;
    }
    if (std::holds_alternative<kinds::AnnotationTwo>(kind))
        return list.dequeue<AnnoTwoMessageCell>();
    if (std::holds_alternative<kinds::FaqReplyOption>(kind)) {
        auto *cell = list.dequeue<FaqReplyOptionMessageCell>();
        cell->setOnClickedFaqReplyOption(
            [this, row](FaqReplyOptionType type) { emit faqReplyOptionTapped(row, type); });
        return cell;
    }
    // Kinds that are never built: only the shared parts.
    return list.dequeue<BaseChatViewCell>();
}

// The casts matter because cells of custom rows are made elsewhere and need not derive from
// BaseChatViewCell; those pass through untouched.
void MessageCollectionView::didEndDisplaying(QWidget *cell)
{
    // What a cell lends from its row goes back as it leaves the screen.
    if (auto *row = dynamic_cast<BaseChatViewCell *>(cell))
        row->prepareForReuse();
    // Web cells that wait for reuse may keep their views up to the limit. Once that many are
    // waiting, the next to leave gives its view back.
    if (auto *web = dynamic_cast<WebMessageCell *>(cell);
        web && m_list->waitingCount<WebMessageCell>() >= waitingWebViews)
        web->giveBackWebView();
}

}  // namespace kivra
