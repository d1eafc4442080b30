#pragma once

#include "content/dorvel_data_list.h"

#include <array>
#include <span>

namespace kivra::Sorter {

/// A column by which the rows of a stock list can be sorted.
using Key = std::optional<QString> DorvelDataList::*;

inline constexpr std::array popularShare{&DorvelDataList::sort, &DorvelDataList::symbolName,
                                         &DorvelDataList::tradingPrice};
inline constexpr std::array regularPolicy{&DorvelDataList::Symbol, &DorvelDataList::ClosePrice,
                                          &DorvelDataList::Yields};
inline constexpr std::array regular19Policy{&DorvelDataList::Symbol, &DorvelDataList::ChargeAmt,
                                            &DorvelDataList::ChargeDay};
inline constexpr std::array regular52Query{&DorvelDataList::symbol, &DorvelDataList::stockQty, &DorvelDataList::price,
                                           &DorvelDataList::quoteChangePercent};
inline constexpr std::array selectSearchComp{&DorvelDataList::Symbol, &DorvelDataList::StatusDate,
                                             &DorvelDataList::Status};

/// Two plain numbers compare by value, any other pair as text. Equal rows keep their order. A row without the key stays
/// where it is, and no row passes it.
QList<DorvelDataList> arrangeTarget(Key key, const QList<DorvelDataList> &rows, bool isIncrease);

}  // namespace kivra::Sorter
