// Takes the bytes of a reply to the poll the whole way that the chat takes them before it draws: decoding, the
// envelope that the history keeps, the dispatch plan, and the plans and heights of every card. The web channel's poll
// replies in nearly the same shape, so the same bytes go that way too. Any crash, sanitizer
// report, hang or exhausted memory on the way is a fault; so is a kept envelope that the history could not read back.

#include "content/dorvel_content_type.h"
#include "conversation/dispatch_plan.h"
#include "conversation/transfer_channel.h"
#include "services/transfer/get_msg.h"
#include "services/web/get_msg.h"
#include "ui/cards/card_plan.h"
#include "ui/cards/card_top.h"
#include "ui/cards/middle_rows.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kivra {
namespace {

const QDateTime now(QDate(2026, 12, 28), QTime(9, 30));

/// Whatever a label shows, as its cell draws it.
void draw(const TextInputMode &label)
{
    (void)label.convertToAttribute();
    (void)label.font();
}

void draw(const std::optional<TextInputMode> &label)
{
    if (label)
        draw(*label);
}

void planTopOf(const DorvelCard &card, NetworkEnvironment channel)
{
    const TopPlan top = planTop(card, channel);
    if (const auto *texts = std::get_if<TextsInput>(&top.layout)) {
        for (const TextsInput::Display &display : texts->inputMode) {
            draw(display.label);
            draw(display.text);
        }
    } else if (const auto *body = std::get_if<CustomType>(&top.layout)) {
        if (const auto *stock = std::get_if<StockInfo>(body)) {
            for (const auto *label : {&stock->name, &stock->date, &stock->price, &stock->fluctuation, &stock->hiLo})
                draw(*label);
        }
    }
}

void planMiddleOf(const DorvelCard &card)
{
    for (const MiddleRow &row : middleRows(card)) {
        (void)layOut(row);
        if (const auto *vertical = std::get_if<MiddleVerticalInput>(&row)) {
            draw(vertical->title);
            draw(vertical->top);
            draw(vertical->unit);
            draw(vertical->bottom);
        } else if (const auto *horizontal = std::get_if<MiddleHorizontalInput>(&row)) {
            draw(horizontal->title);
            draw(horizontal->left);
            draw(horizontal->right);
            draw(horizontal->middle);
        }
    }
    (void)plannedMiddleHeight(card);
}

/// A height or width that no layout can take is a fault, even where nothing crashes.
void expectSize(double extent, const char *what)
{
    if (!std::isfinite(extent) || extent < 0) {
        std::fprintf(stderr, "A card's %s is %g\n", what, extent);
        std::abort();
    }
}

/// What a strip of cards decides before and while it draws them.
void planCards(const DorvelContentType::Cards &cards, int position)
{
    const TemplateType strip{cards.cType, cards.cards, {.contentIndexPath = position}};
    expectSize(strip.containerSize().height(), "strip height");
    TappedCardButtons tapped;
    for (qsizetype index = 0; index < strip.cards.size(); ++index) {
        const DorvelCard &card = strip.cards[index];
        expectSize(strip.cellSize(index).height(), "height");
        const CardAreas areas = cardAreas(card);
        expectSize(areas.top, "top area");
        expectSize(areas.middle, "middle area");
        expectSize(areas.bottom, "button area");
        expectSize(annotationHeight(card), "note");
        (void)planCorners(areas);
        planTopOf(card, NetworkEnvironment::transfer);
        planTopOf(card, NetworkEnvironment::web);
        planMiddleOf(card);
        for (const DorvelCLink &link : card.cLinkList.value_or(QList<DorvelCLink>{})) {
            (void)planButton(link, card, tapped);
            tapped.record(card, Dependencies{.contentIndexPath = position});
        }
    }
}

void plan(const GenericContent &envelope, bool isLive)
{
    const DispatchPlan dispatch = planDispatch(envelope, true, isLive, now);
    for (const RowPlan &row : dispatch.rows()) {
        if (row.kind != RowPlan::Kind::cards)
            continue;
        const std::optional<DorvelContentType> type = row.record.contentOfType();
        if (const auto *cards = type ? type->as<DorvelContentType::Cards>() : nullptr)
            planCards(*cards, row.position);
    }
}

/// The history writes what it keeps, and reads all of it back at the next start: one envelope that it writes but
/// cannot read would lose the whole history.
void keep(const TransferGetMsg::Content &envelope)
{
    const TransferGetMsg::Content kept = filterUnnecessaryMessage(envelope);
    QByteArray saved;
    try {
        saved = json::encodeBytes(QList<TransferGetMsg::Content>{kept});
    } catch (const json::Error &) {
        return;  // Not kept at all.
    }
    try {
        for (const TransferGetMsg::Content &restored : json::decodeBytes<QList<TransferGetMsg::Content>>(saved))
            plan(restored, false);
    } catch (const json::Error &error) {
        std::fprintf(stderr, "A kept envelope does not read back: %s\n", qPrintable(error.message()));
        std::abort();
    }
}

void receive(const TransferGetMsg::Content &envelope)
{
    plan(envelope, true);
    keep(envelope);
}

}  // namespace
}  // namespace kivra

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);  // The cards measure their texts.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivra;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        plan(GetMsgResponse::parse(bytes).msg.content, true);
    } catch (const json::Error &) {
    }
    try {
        const TransferGetMsg::Output reply = TransferGetMsgResponse::parse(bytes);
        if (reply.msgModel)
            receive(reply.msgModel->content);
        return 0;
    } catch (const json::Error &) {
    }
    // The envelope that a reply holds two layers deep, as plain JSON: mutations of its text inside a reply's
    // strings mostly break the quoting, so the fuzzer reaches it far more often this way.
    if (const auto envelope = json::tryDecodeBytes<TransferGetMsg::Content>(bytes))
        receive(*envelope);
    return 0;
}
