#pragma once

#include "base/json.h"

namespace kivra {

/// The terms of an instalment plan: a row of the list of plans carries them, and the answer that chooses the plan
/// repeats them as they came.
struct InstallmentPlan {
    std::optional<QString> InstallmentAmt;
    std::optional<QString> amount;
    std::optional<QString> CEPPPlan;
    std::optional<QString> groupId;
    std::optional<QString> NoninstNum;
    std::optional<QString> BillCycle;
    std::optional<QString> StatementDate;
    std::optional<QString> CheckValue;
    std::optional<QString> minPayAmt;
    std::optional<QString> instNum;
    std::optional<QString> rateYear;
    std::optional<QString> totalAmt;
    std::optional<QString> AutopayFlag;
    std::optional<QString> BillSeqNo;
    std::optional<QString> rate;
    std::optional<QString> rateOrg;
    std::optional<QString> GraceDate;
    std::optional<QString> CustomerName;
    std::optional<QString> DueDate;
    KIVRA_JSON(InstallmentAmt, amount, CEPPPlan, groupId, NoninstNum, BillCycle, StatementDate, CheckValue, minPayAmt,
               instNum, rateYear, totalAmt, AutopayFlag, BillSeqNo, rate, rateOrg, GraceDate, CustomerName, DueDate)
};

}  // namespace kivra
