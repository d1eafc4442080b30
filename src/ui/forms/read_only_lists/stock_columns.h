#pragma once

#include "content/dorvel_data_list.h"
#include "ui/kit/text_attributes.h"

namespace kivra {

/// The styled texts of a stock row's columns, left to right, for the widget that sent the list. None for any other
/// widget. A "doRegular52Query" row has four columns when it holds a stock quantity, else three.
QList<TextInputMode> stockColumns(const DorvelDataList &row, const std::optional<QString> &widget);

/// The titles of the header row, left to right.
QStringList stockTitles(const std::optional<QString> &widget, bool hasQuantity);

/// Each column's share of the row's width.
QList<double> stockColumnShares(const std::optional<QString> &widget, bool hasQuantity);

}  // namespace kivra
