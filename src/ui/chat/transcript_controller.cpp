/*
 * Turns planned rows, customer texts and system texts into messages of the list, hands out their
 * row ids and steers the scrolling. A planned row goes through messageFor() and then
 * insertMessage(), which appends it or, between beginInsertingAbove() and endInsertingAbove(),
 * places it above the rows already there. Appending also schedules a check that removes old rows
 * far above the screen, once the callback given to forgetFarRows() agrees. The origin stored with
 * a row ties it to its envelope and decides where such a cut may fall.
 */
#include "ui/chat/transcript_controller.h"

#include "base/text.h"
#include "content/dorvel_content_type.h"
#include "content/page_bounds.h"
#include "platform/platform.h"
#include "ui/cards/card_bodies.h"
#include "ui/cards/card_plan.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/kit/layout_tables.h"

namespace kivra {

namespace {

constexpr QSizeF photoSize{150, 150};

ImageType imageTypeOf(const PictureSource &picture)
{
    using Type = PictureSource::Type;
    // A photo leaves the switch for the return below it, which gives the function a result on
    // every path.
    switch (picture.type) {
    case Type::gif:
        return {ImageType::gif, picture.address};
    case Type::url:
        return {ImageType::url, picture.address};
    case Type::gifUrl:
        return {ImageType::gifUrl, picture.address};
    case Type::photo:
        break;
    }
    return {ImageType::photo, picture.address};
}

/// What a row of another kind holds at least, counted as characters.
constexpr qsizetype little = 256;

/// What the cards of a row hold: each card and each of its rows at least a little, however empty, and their texts.
qsizetype textOfCards(const TemplateType &template_)
{
    qsizetype text = 0;
    for (const DorvelCard &card : template_.cards) {
        text += little;
        for (const std::optional<QList<DorvelCText>> *rows : {&card.cTexts, &card.cTexts2}) {
            for (const DorvelCText &row : rows->value_or(QList<DorvelCText>())) {
                // A row with two entries in cTextList and one in cAmtList has 1 + 2 + 1 = 4 parts
                // and counts at least 4 * 256 = 1024; a label and text of 1500 characters together
                // would count 1500 instead.
                const qsizetype parts = 1 + row.cTextList.size() + row.cAmtList.size();
                text += std::max(little * parts,
                                 row.cLabel.value_or(QString()).size() + row.cText.value_or(QString()).size());
            }
        }
    }
    return text;
}

/// About what a row holds: its text, page or cards. A row of another kind holds little.
qsizetype textOf(const MockMessage *message)
{
    if (!message)
        return 0;
    if (const auto *text = message->kind.as<kinds::Text>())
        return std::max(little, text->text.size());
    if (const auto *web = message->kind.as<kinds::Web>()) {
        const auto *page = std::get_if<QString>(&web->item.loadType);
        return std::max(little, page ? page->size() : 0);
    }
    // The payload is type-erased: a custom row that holds something other than a TemplateType
    // gives a null pointer here and counts the minimum.
    if (const auto *custom = message->kind.as<kinds::Custom>()) {
        if (const auto *cards = std::any_cast<TemplateType>(&custom->payload))
            return std::max(little, textOfCards(*cards));
    }
    return little;
}

}  // namespace

TranscriptController::TranscriptController(QWidget *screen, QObject *parent)
    : QObject(parent), m_view(new MessageCollectionView(screen))
{}

MockUser TranscriptController::systemSender(bool isFromKivra)
{
    return isFromKivra ? MockUser::assistant() : MockUser::agent();
}

RowId TranscriptController::insertMessage(const MockMessage &message, bool isLive, const QString &origin)
{
    // Ids count up for as long as the controller lives, and clear() does not restart them, so an
    // id held from before a clear cannot name a later row.
    const RowId row = m_nextRow++;
    // While rows come in above, the index moves on with each one: three rows go to 0, 1 and 2,
    // ahead of the old first row and in their own order. Only appended rows can trigger
    // forgetting.
    if (m_insertsAt) {
        m_view->insertMessage((*m_insertsAt)++, row, message);
    } else {
        m_view->appendMessage(row, message);
        forgetFarRowsLater();
    }
    // Kept with the row itself: a table of its own would cost a history of texts some 50 bytes a row more.
    if (!origin.isEmpty())
        m_view->setOrigin(row, origin);
    // A live row of the assistant does not scroll here; ViewController::handleResponse() brings a
    // reply into view through reveal().
    if (isLive && message.isFromUser())
        m_view->scrollToBottom(true);
    return row;
}

void TranscriptController::forgetFarRowsLater()
{
    // However many rows are appended before the deferred call runs, the flag lets only one check
    // be scheduled. Without a callback the flag stays unset, so nothing is lost if one is given
    // later.
    if (m_forgetting && !std::exchange(m_isForgettingLater, true))
        defer(this, [this] { forgetFarRowsNow(); });
}

void TranscriptController::forgetFarRowsNow()
{
    // The flag is released before any return, or one check that ends early would block all later
    // ones. Rows coming in above postpone the work to the next append, since a removal would shift
    // the index they are inserted at.
    m_isForgettingLater = false;
    if (m_insertsAt)
        return;
    RecyclingList &list = m_view->list();
    // How many rows count as far depends on their heights, so rows that have just come in are laid
    // out first.
    list.layoutIfNeeded();
    const QList<RowId> &rows = m_view->rows();
    const qsizetype far = std::min(list.rowsFartherAbove(keptScreensAbove * list.viewportLength()), rows.size());
    qsizetype text = 0;
    for (qsizetype index = 0; index < far; ++index)
        text += textOf(m_view->message(rows[index]));
    if (far <= keptRowsAbove && text <= keptTextAbove)
        return;
    // Up from the screen, the first row past half of what may stay; the rows from there up may leave.
    qsizetype half = far;
    // With 320 far rows of 256 characters each, the row limit of 300 is passed and this walk keeps
    // 150 of them, so half ends at 170. Long texts end it sooner, once 2 Mi characters are kept.
    for (qsizetype kept = 0; half > 0 && far - half < keptRowsAbove / 2 && kept < keptTextAbove / 2;)
        kept += textOf(m_view->message(rows[--half]));
    // Rows leave with the whole envelope that they were made from: the cut lies before the first row of one that
    // the history still holds, nearest to that point, below it first. Rows of no envelope leave with the next one.
    const auto startsEnvelope = [&](qsizetype index) {
        // Of rows with the origins a, a, b, b, those at 0 and 2 start an envelope. A row without
        // an origin never does, so no cut falls right before it.
        const QString origin = m_view->originOf(rows[index]);
        return !origin.isEmpty() && (index == 0 || m_view->originOf(rows[index - 1]) != origin);
    };
    QList<qsizetype> cuts;
    for (qsizetype index = half; index < far; ++index)
        cuts << index;
    for (qsizetype index = half - 1; index > 0; --index)
        cuts << index;
    // For half = 170 and far = 320 the cuts are tried as 170 to 319, then 169 down to 1. The
    // callback is asked last because a true answer means that the envelopes have already left
    // memory; their rows must then go too, and no other cut may be asked about.
    for (const qsizetype cut : cuts) {
        if (cut == 0 || !startsEnvelope(cut) || !m_forgetting(m_view->originOf(rows[cut])))
            continue;
        m_view->removeFirstMessages(cut);
        return;
    }
}

RowId TranscriptController::insertCustomerText(const QString &text, const QDateTime &sentDate)
{
    return insertMessage({.messageId = newIdentifier(),
                          .sentDate = sentDate,
                          .kind = MessageKind::text(text),
                          .user = MockUser::customer(),
                          .settings = {.isShowTime = true, .isShowHead = true}});
}

RowId TranscriptController::insertSystemText(const QString &text, bool isFromKivra)
{
    return insertMessage({.messageId = newIdentifier(),
                          .sentDate = platform().scheduler->now(),
                          .kind = MessageKind::text(text),
                          .user = systemSender(isFromKivra),
                          .settings = {.isShowTime = true, .isShowHead = true}});
}

std::optional<MockMessage> TranscriptController::messageFor(const RowPlan &row, bool isFromKivra,
                                                            const QDateTime &sentDate, bool isLive)
{
    using Kind = RowPlan::Kind;
    // A row gets a fresh identifier here. The envelope's own travels apart from it, as the origin
    // given to insertMessage().
    MockMessage message{.messageId = newIdentifier(),
                        .sentDate = sentDate,
                        .user = row.fromUser ? MockUser::customer() : systemSender(isFromKivra),
                        .settings = {.isShowTime = row.isShowTime, .isShowHead = row.isShowHead}};
    switch (row.kind) {
    case Kind::text:
        message.kind = MessageKind::text(row.text);
        return message;
    case Kind::web:
        // The size comes from the bank or from a saved history, which may hold one from before sizes were bounded.
        // Its width is not narrowed to this screen's: a page measured on a wider one is told by it, and measured again.
        message.kind = kinds::Web{
            MockWebInfo{row.record.htmlString.value_or(QString()),
                        boundedPageSize({row.record.htmlWidth.value_or(0), row.record.htmlHeight.value_or(0)})},
            std::make_shared<PageActions>(PageActions{.isHistory = !isLive})};
        return message;
    case Kind::photo:
        message.kind = kinds::Photo{MediaItem{imageTypeOf(row.picture), {ImageType::photo, {}}, photoSize}};
        return message;
    case Kind::annotationTwo:
        message.kind = kinds::AnnotationTwo{AnnoModel{.title = row.text}};
        return message;
    case Kind::faqReplyOption: {
        // A record whose content is not of the planned kind yields no message, and the caller then
        // adds no row.
        const std::optional<DorvelContentType> type = row.record.contentOfType();
        const auto *faq = type ? type->as<DorvelContentType::FaqReplyOption>() : nullptr;
        if (!faq)
            return std::nullopt;
        message.kind = kinds::FaqReplyOption{faq->model};
        return message;
    }
    case Kind::qrMenu: {
        auto *menu = new KivraMenuView(MenuType::showcase(
            MenuType::OnMessageVertical{}, MenuType::Custom{row.record.linkList.value_or(QList<DorvelLinkList>{})}));
        connect(menu, &KivraMenuView::didSelectLinkList, this, &TranscriptController::linkChosen);
        message.kind = kinds::View{std::make_shared<HostedView>(menu), true};
        return message;
    }
    case Kind::cards: {
        const std::optional<DorvelContentType> type = row.record.contentOfType();
        const auto *cards = type ? type->as<DorvelContentType::Cards>() : nullptr;
        if (!cards)
            return std::nullopt;
        message.kind = kinds::Custom{TemplateType{cards->cType, cards->cards, {.contentIndexPath = row.position}}};
        return message;
    }
    case Kind::countdown: {
        // Only the first countdown of the record is drawn; an empty or absent list gives no row.
        const QList<DorvelCountdownCard> countdowns = row.record.countdownCards.value_or(QList<DorvelCountdownCard>{});
        if (countdowns.isEmpty())
            return std::nullopt;
        message.kind = kinds::View{std::make_shared<HostedView>(new CountdownView(countdowns.first()))};
        return message;
    }
    // These kinds have no message yet: ViewController::handleResponse() sends them to HtmlRows
    // before it would come here.
    case Kind::htmlToMeasure:
    case Kind::annotation:
    case Kind::exAnnotation:
        break;
    }
    return std::nullopt;
}

void TranscriptController::setTypingIndicatorViewHidden(bool hidden, bool isFromKivra)
{
    if (hidden) {
        m_view->setTypingIndicator(std::nullopt);
        return;
    }
    m_view->setTypingIndicator(MockMessage{.messageId = newIdentifier(),
                                           .sentDate = platform().scheduler->now(),
                                           .kind = kinds::TypingIndicator{},
                                           .user = systemSender(isFromKivra),
                                           .settings = {.isShowTime = false, .isShowHead = true}});
    m_view->scrollToBottom(true);
}

void TranscriptController::scrollToLast(int count)
{
    // With 10 rows and a count of 3, the row at index 7 goes to the top. A count of 0, or one
    // larger than the list, as after a clear, shows the end instead.
    const QList<RowId> &rows = m_view->rows();
    if (count >= 1 && count <= rows.size())
        m_view->scrollToRow(rows.at(rows.size() - count), true);
    else
        m_view->scrollToBottom(false);
}

void TranscriptController::scrollToBottom(bool animated)
{
    m_view->scrollToBottom(animated);
}

void TranscriptController::reveal(RowId first)
{
    m_view->list().showRowNow(first);
}

void TranscriptController::clear()
{
    m_view->clear();
}

}  // namespace kivra
