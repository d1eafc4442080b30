#pragma once

#include "base/json.h"

namespace kivra {

/// One line of a credit-card bill.
struct DorvelBill {
    std::optional<QString> billDate;
    std::optional<QString> billContent;
    std::optional<QString> billAmount;
    KIVRA_JSON(billDate, billContent, billAmount)
};

/// The lines of one card's bill.
struct DorvelBillContent {
    std::optional<QList<DorvelBill>> billList;
    std::optional<QString> billCard;
    KIVRA_JSON(billList, billCard)
};

}  // namespace kivra
