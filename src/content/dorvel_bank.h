#pragma once

#include "base/json.h"

namespace kivra {

/// One bank of the bank picker.
struct DorvelBank {
    std::optional<QString> available;
    std::optional<QString> bankNo;
    std::optional<QString> bankName;
    std::optional<QString> branchNo;
    std::optional<QString> branchName;
    std::optional<QString> bankNickName;
    std::optional<qint64> displayOrder;
    std::optional<QString> displayLabel;  ///< How the form shows it once chosen.
    KIVRA_JSON(available, bankNo, bankName, branchNo, branchName, bankNickName, displayOrder, displayLabel)
};

}  // namespace kivra
