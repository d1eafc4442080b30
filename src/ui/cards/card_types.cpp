#include "ui/cards/card_types.h"

#include "ui/kit/layout_tables.h"

#include <QHash>

namespace kivra {
namespace {

template <auto body>
std::optional<CustomType> bodyOf(const DorvelCard &card)
{
    return CustomType{body(card)};
}

std::optional<CustomType> trendIfAny(const DorvelCard &card)
{
    return card.cParam ? std::optional<CustomType>(trendBody(card)) : std::nullopt;
}

std::optional<CustomType> conversion(const DorvelCard &card)
{
    return CustomType{conversionRate(card, false)};
}

std::optional<CustomType> conversionDone(const DorvelCard &card)
{
    return CustomType{conversionRate(card, true)};
}

std::optional<CustomType> fund(const DorvelCard &card)
{
    return CustomType{FundBody{card}};
}

using S = RowStyle;
using C = RowCount;
using E = TopExtra;

const QHash<QString, CardType> &cardTypes()
{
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

}  // namespace

const CardType &cardTypeOf(const DorvelCard &card)
{
    static const CardType unknown;
    if (!card.cTextType)
        return unknown;
    const auto found = cardTypes().constFind(*card.cTextType);
    return found == cardTypes().constEnd() ? unknown : *found;
}

}  // namespace kivra
