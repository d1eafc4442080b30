/*
 * Carries one selectable account between JSON and a form. A new account starts with an identifier
 * of its own, while the remaining members stay absent until they are filled. Being optional, the
 * flags have three states, and a reader must decide what absence means for each.
 */
#pragma once

#include "base/json.h"
#include "base/text.h"
#include "content/large_record.h"

namespace kivra {

/// One account that a form offers.
struct DorvelAccount {
    KIVRA_LARGE_RECORD(DorvelAccount)

    json::Generated<QString> identifierKey{newIdentifier()};  ///< Tells the chosen account from the others.
    std::optional<QString> accountNumber;
    std::optional<QString> productName;
    std::optional<QString> branchCode;
    // Text, unlike the balances further down, which are integers and cannot hold a fraction.
    std::optional<QString> availableBalance;
    std::optional<QString> nickName;
    std::optional<bool> cMoneyOK;  ///< Whether the balance is in order.
    std::optional<QString> cDesc;  ///< Why it cannot be chosen.
    // Absence blocks the account just as true does, so a reader that needs a plain bool has to use
    // `value_or(true)`; with `value_or(false)` an account without the key could be chosen.
    std::optional<bool> disable;   ///< It can be chosen only when this is present and false.
    std::optional<QString> system;
    std::optional<QString> currencyCode;
    std::optional<qint64> interest;
    std::optional<QString> productType;
    std::optional<QString> productSubType;
    std::optional<QString> status;
    std::optional<QString> openDate;
    std::optional<QString> closeDate;
    std::optional<qint64> twdBalance;
    std::optional<qint64> overdraftBalance;
    std::optional<bool> current;
    std::optional<bool> fixed;
    std::optional<bool> emp;
    std::optional<bool> foreignCurr;
    std::optional<bool> preDefinedAccount;
    std::optional<bool> cliPreDefinedAccount;
    // Separate from `availableBalance` in both key and type; neither is filled from the other
    // here.
    std::optional<qint64> availableBalanceFNSCIF0003;
    std::optional<QString> curName;
    std::optional<QString> sign;
    std::optional<qint64> groupid;
    std::optional<QString> nomtoFlag;
    std::optional<QString> sameidtoFlag;
    std::optional<QString> toActno;
    std::optional<QString> toBankname;
    std::optional<QString> toBankno;
    std::optional<QString> unnomtoFlag;
    // `identifierKey` is listed too, so the identifier is written out with the account.
    KIVRA_JSON(identifierKey, accountNumber, productName, branchCode, availableBalance, nickName, cMoneyOK, cDesc,
               disable, system, currencyCode, interest, productType, productSubType, status, openDate, closeDate,
               twdBalance, overdraftBalance, current, fixed, emp, foreignCurr, preDefinedAccount, cliPreDefinedAccount,
               availableBalanceFNSCIF0003, curName, sign, groupid, nomtoFlag, sameidtoFlag, toActno, toBankname,
               toBankno, unnomtoFlag)
};

KIVRA_EXTERN_CODEC(DorvelAccount);

}  // namespace kivra
