/*
 * Holds the two tables that decide how cards look, one keyed by a card's cTextType and one by its
 * picture's cImageTextType, with a lookup for each. Small adapters bring the body functions to one
 * signature, so that a table row can hold a plain function pointer, which planTop later calls.
 * Each table is built on first use and is constant from then on, so the lookups can hand out
 * references to its entries. A key that is not found gives a static default entry instead of an
 * error.
 */
#include "ui/cards/card_types.h"

#include "ui/kit/palette.h"

namespace kivra {
namespace {

// The body function is a template argument because CardType::top is a plain pointer and cannot
// carry a captured one. The result always holds a body, so a card without rows gets an empty body
// and not a hidden top.
template <auto body>
std::optional<CustomType> bodyOf(const DorvelCard &card)
{
    return CustomType{body(card)};
}

// The one adapter that can return none, which makes planTop hide the top. It tests whether cParam
// is there, not its length: an empty list still gives a body with the summary rates.
std::optional<CustomType> trendIfAny(const DorvelCard &card)
{
    return card.cParam ? std::optional<CustomType>(trendBody(card)) : std::nullopt;
}

std::optional<CustomType> conversion(const DorvelCard &card)
{
    return CustomType{conversionRate(card, false)};
}

// Differs from `conversion` only in the flag, which needs a function of its own since the table's
// pointer takes nothing but the card.
std::optional<CustomType> conversionDone(const DorvelCard &card)
{
    return CustomType{conversionRate(card, true)};
}

// The body carries the card itself, and two such bodies are equal when their identifierKey values
// are, whatever else differs.
std::optional<CustomType> fund(const DorvelCard &card)
{
    return CustomType{FundBody{card}};
}

using S = RowStyle;
using C = RowCount;
using E = TopExtra;

}  // namespace

const QHash<QString, CardType> &cardTypes()
{
    // Each row follows the member order of CardType. Rows that stop after the count leave `top`
    // null, so those cards have no top unless they bring a picture.
    static const QHash<QString, CardType> types{
        {"1", {S::valueBeside, C::texts}},
        {"2", {S::titleOverAmount, C::texts}},
        {"3", {S::labelOver, C::texts}},
        {"5", {S::titleOver, C::textsAndTitle}},
        {"6", {S::labelOver, C::texts}},
        {"9", {S::valueBeside, C::texts}},
        {"10", {S::byRowClass, C::texts}},
        {"11", {S::iconAfterFirst, C::textsAfterFirst}},
        {"12", {S::icon, C::texts}},
        {"13", {S::stock, C::texts}},
        {"20", {S::none, C::none, bodyOf<exchangeRate>, {ForeignExchangeLayout::scaleOfHeight}}},
        {"21", {S::none, C::none, trendIfAny, {TrendLayout::scaleOfHeight}}},
        {"22", {S::none, C::none, conversion, {ForeignExchangeLayout::scaleOfHeight, E::conversionMinimum}}},
        {"23", {S::none, C::none, bodyOf<foreignCurrencyTransfer>, {ForeignCurrencyTransferLayout::scaleOfHeight}}},
        {"25", {S::none, C::none, bodyOf<creditCardDiscount>, {CreditCardDiscountLayout::Height::scale}}},
        {"26",
         {S::descriptionBeside,
          C::texts,
          conversionDone,
          {ForeignExchangeLayout::fxConfirmHeightOfScale, E::conversionMinimum}}},
        {"27", {S::withRateDate, C::textsAndRateDate}},
        {"28", {S::placeholder, C::texts, fund, {1.132, E::messageBelow}}},
        {"account", {S::none, C::none, bodyOf<accountInfo>, {AccountInfoLayout::scaleOfHeight}}},
        {"tagText", {S::byRowClassMeasured, C::texts}},
        {"tagSumH", {S::amountsByRowClass, C::regrouped}},
        {"tagSumV", {S::amountsByRowClass, C::regrouped}},
        {"VIP", {S::bullets, C::regrouped}},
    };
    return types;
}

const CardType &cardTypeOf(const DorvelCard &card)
{
    static const CardType unknown;
    if (!card.cTextType)
        return unknown;
    // Looks up by iterator so that the reference returned is to the table's own entry;
    // QHash::value would give a temporary copy.
    const auto found = cardTypes().constFind(*card.cTextType);
    return found == cardTypes().constEnd() ? unknown : *found;
}

const QHash<qint64, HeaderKind> &headerKinds()
{
    using H = HeaderTexts;
    using P = Position;
    using Top = GeneralTopViewLayout;
    // `stacked` is a fixed number of points, `byHeight` a share of the header's height with points
    // left at 0. composeHeader adds both parts, so a gap that set both would get their sum.
    constexpr HeaderTextGap stacked{Top::nextTextPadding};
    constexpr HeaderTextGap byHeight{0, Top::nextTextShareOfHeight};
    const HeaderTextLook tagLine{fonts::bodyR, palette::Text::btGreen, Qt::AlignHCenter, 1};
    const HeaderTextLook leftTagLine{fonts::bodyM, palette::Text::btGreen, Qt::AlignLeft, 1};
    const HeaderTextLook centred{fonts::bodyM, palette::Text::primary, Qt::AlignHCenter, 0};
    const HeaderTextLook centredLine{fonts::bodyM, palette::Text::primary, Qt::AlignHCenter, 1};
    const HeaderTextLook leftRegular{fonts::bodyR, palette::Text::primary, Qt::AlignLeft, 0};
    const QStringList stockPictures{"card37-01", "card37-02"};
    // One kind a row. A kind that shows its texts over a picture of ours measures and draws them by its position.
    static const QHash<qint64, HeaderKind> kinds{
        {1,
         {.layout = {H::groups, P::inCard, {}, stacked},
          .measuresTexts = true,
          .withTagAndNotice = true,
          .withoutOwnPicture = WithoutOwnPicture::textsAlone,
          .stockPictures = stockPictures}},
        {2,
         {.layout = {H::tagLine, P::onDesk, tagLine},
          .onChannel = {{NetworkEnvironment::transfer, {H::titledRows, P::inCard, {}, stacked}}}}},
        {3,
         {.layout = {H::firstText, P::inCard, centredLine, stacked},
          .onChannel = {{NetworkEnvironment::web, {H::tagLine, P::onKivraHand, leftTagLine}}}}},
        {4, {.layout = {H::firstTitle, P::underATM}}},
        {5, {.layout = {H::firstText, P::onPDFLeft, leftRegular, byHeight}, .heightShare = Top::pdfScaleOfHeight}},
        {6, {.layout = {H::firstText, P::onHand, centred, byHeight}}},
        {7,
         {.layout = {H::groups, P::inCard, {}, stacked},
          .withTagAndNotice = true,
          .withoutOwnPicture = WithoutOwnPicture::onACard,
          .stockPictures = stockPictures}},
        {8, {.layout = {H::firstText, P::onVIP, centred}, .heightShare = Top::vipScaleOfHeight}},
        {12, {.layout = {H::groups, P::onTop}, .onWhite = true}},
    };
    return kinds;
}

const HeaderKind &headerKindOf(const DorvelCImageData &image)
{
    static const HeaderKind pictureAlone;
    // A missing cImageTextType is looked up as 0. The table has no such key, so the picture is
    // shown alone; a kind added under 0 would also catch every picture without a type.
    const auto found = headerKinds().constFind(image.cImageTextType.value_or(0));
    return found == headerKinds().constEnd() ? pictureAlone : *found;
}

}  // namespace kivra
