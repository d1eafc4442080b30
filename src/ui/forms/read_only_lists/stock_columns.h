#pragma once

#include "content/sorter.h"
#include "ui/kit/text_attributes.h"

namespace kivra {

/// The stock lists, each named by the widget that sends it.
enum class StockList {
    none,
    popularShare,      ///< "doPopularShare"
    regularPolicy,     ///< "doRegularPolicy"
    regular19Policy,   ///< "doRegular19Policy"
    regular52Query,    ///< "doRegular52Query"
    selectSearchComp,  ///< "doSelectSearchComp"
};

/// The list of a widget, by its exact text.
StockList stockListOf(const std::optional<QString> &widget);

/// The columns that a list sorts by, from left to right. None when the widget shows no stock list.
std::span<const Sorter::Key> stockKeys(const std::optional<QString> &widget);

/// The styled texts of a stock row's columns, left to right, for the widget that sent the list. None for any other
/// widget. A "doRegular52Query" row has four columns when it holds a stock quantity, else three.
QList<TextInputMode> stockColumns(const DorvelDataList &row, const std::optional<QString> &widget);

/// The titles of the header row, left to right.
QStringList stockTitles(const std::optional<QString> &widget, bool hasQuantity);

/// Each column's share of the row's width.
QList<double> stockColumnShares(const std::optional<QString> &widget, bool hasQuantity);

}  // namespace kivra
