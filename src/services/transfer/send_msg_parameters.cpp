/*
 * Checks a trust account application for missing answers and orders its sources of funds in place.
 */
#include "services/transfer/send_msg_parameters.h"

#include "base/sorting.h"
#include "base/text.h"

#include <algorithm>
#include <array>

namespace kivra::TransferSendMsg::Parameters {

namespace {

std::optional<qint64> wholeNumberIn(const QString &text)
{
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    const bool hasSign = text.startsWith('+') || text.startsWith('-');
    // A number too large for 64 bits gives nullopt, and is then ordered as text.
    return isNumber && isValidNumber(text.mid(hasSign ? 1 : 0)) ? std::optional(number) : std::nullopt;
}

bool isBlank(const std::optional<QString> &answer)
{
    return !answer || answer->isEmpty();
}

}  // namespace

bool TrustAccountOpen::isValidationEmpty() const
{
    if (std::ranges::any_of(std::array{industry, subIndustry, position, company, yearIncome}, isBlank))
        return true;
    // Either a chosen source or a filled otherValue is enough.
    return fundsSource.isEmpty() && isBlank(otherValue);
}

void TrustAccountOpen::sortFundsSource()
{
    // Mixed lists can form a cycle: "9" precedes "10" by value, while "10" precedes "1a" and "1a"
    // precedes "9" as text. std::sort requires a consistent order, so another algorithm cannot
    // simply be swapped in.
    insertionSort(fundsSource, [](const QString &a, const QString &b) {
        const std::optional<qint64> first = wholeNumberIn(a);
        const std::optional<qint64> second = wholeNumberIn(b);
        return first && second ? *first < *second : ordinalKey(a) < ordinalKey(b);
    });
}

}  // namespace kivra::TransferSendMsg::Parameters
