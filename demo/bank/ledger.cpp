/*
 * Holds a fixed set of accounts in memory and rewrites JSON replies so that their figures agree
 * with the balances. filled() walks the whole tree, nested values first, and knows each object by
 * the keys it carries, such as accountList, accountNum or cTexts. The walk works on copies; move()
 * is the one method that changes a balance, so a reply filled after it shows the new figures.
 * Amounts stay whole numbers of the smallest shown unit and become text or come back from it only
 * in written() and read().
 */
#include "bank/ledger.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace kivra::bank {

namespace {

// Sets the scale for written() and read() alike, so a figure written by one is understood by the
// other. Any code but USD, even an unknown one, counts in whole units.
int decimalsOf(const QString &currency)
{
    return currency == "USD" ? 2 : 0;
}

/// The unit before a balance in a list of accounts: "NT$" for TWD, the code for the others.
QString unitOf(const QString &currency)
{
    return currency == "TWD" ? QStringLiteral("NT$") : currency;
}

/// The kind of account that an overview's row sums, by its label; every kind for a currency's own row.
const QMap<QString, std::optional<Account::Kind>> &overviewRows()
{
    // The label settles only the kind; the currency comes from the row's cUnit. The map is built
    // once and each call returns the same one, so find() from one call can be compared with end()
    // from another.
    static const QMap<QString, std::optional<Account::Kind>> rows{
        {"活期存款", Account::Kind::demand}, {"定期存款", Account::Kind::time}, {"臺幣存款", std::nullopt},
        {"外幣存款", std::nullopt},          {"美元存款", std::nullopt},        {"日圓存款", std::nullopt},
    };
    return rows;
}

// Only these two exact titles count; a card with another title keeps its rows as the reply had
// them.
bool isOverview(const QJsonObject &card)
{
    const QString title = card.value("cTitle").toString();
    return title == "帳戶總覽" || title == "資產總覽";
}

}  // namespace

Ledger::Ledger()
    : m_accounts{
          {"0123-456-789012", "活期儲蓄存款", Account::Kind::demand, "TWD", {{"TWD", 128'450}}},
          {"0123-456-334455", "薪轉帳戶", Account::Kind::demand, "TWD", {{"TWD", 36'020}}},
          {"0123-456-998877", "數位存款帳戶", Account::Kind::demand, "TWD", {{"TWD", 1'200}}},
          {"0123-456-100200", "外幣活期存款", Account::Kind::demand, "USD", {{"USD", 325'000}, {"JPY", 120'000}}},
          {"0123-456-500100", "定期存款", Account::Kind::time, "TWD", {{"TWD", 500'000}}},
      }
{}

// Hands out a copy, which keeps the balances of that moment: a later move() does not show in it,
// and changing it leaves the ledger alone.
std::optional<Account> Ledger::account(const QString &number) const
{
    for (const Account &account : m_accounts) {
        if (account.number == number)
            return account;
    }
    return std::nullopt;
}

bool Ledger::move(const QString &number, const QString &currency, qint64 amount)
{
    for (Account &account : m_accounts) {
        if (account.number != number)
            continue;
        // A currency that the account does not hold counts as 0, so taking from it fails and
        // adding to it opens a new entry. Taking 5'000 from the account with 1'200 gives -3'800,
        // which is refused before anything is stored.
        const qint64 balance = account.balances.value(currency) + amount;
        if (balance < 0)
            return false;
        account.balances.insert(currency, balance);
        return true;
    }
    return false;
}

qint64 Ledger::total(const QString &currency, std::optional<Account::Kind> kind) const
{
    // At the starting balances TWD gives 165'670 for demand, 500'000 for time and 665'670 without
    // a kind.
    qint64 sum = 0;
    for (const Account &account : m_accounts) {
        if (!kind || account.kind == *kind)
            sum += account.balances.value(currency);
    }
    return sum;
}

QString Ledger::written(qint64 amount, const QString &currency)
{
    const int decimals = decimalsOf(currency);
    const qint64 scale = decimals == 2 ? 100 : 1;
    QString text = QLocale(QLocale::English).toString(amount / scale);
    // The padding keeps the place of the cents: 1'205 in USD splits into 12 and 5, and must read
    // 12.05, not 12.5.
    if (decimals > 0)
        text += '.' + QString::number(std::abs(amount % scale)).rightJustified(decimals, '0');
    return text;
}

std::optional<qint64> Ledger::read(const QString &figure, const QString &currency)
{
    bool isNumber = false;
    const double value = QString(figure).remove(',').trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Rounds because a decimal fraction is seldom exact in a double: 1.15 * 100 comes out just
    // under 115, and cutting it off would lose a cent.
    return std::llround(value * (decimalsOf(currency) == 2 ? 100 : 1));
}

QString Ledger::currencyOf(const QString &unit)
{
    return unit == "NT$" ? QStringLiteral("TWD") : unit;
}

QJsonObject Ledger::filled(const QJsonObject &envelope) const
{
    return filledObject(envelope);
}

QJsonValue Ledger::filledValue(const QJsonValue &value) const
{
    if (value.isObject())
        return filledObject(value.toObject());
    if (!value.isArray())
        return value;
    // The references of the loop write into this copy, so it has to be returned for the change to
    // reach the parent.
    QJsonArray items = value.toArray();
    for (QJsonValueRef item : items)
        item = filledValue(item);
    return items;
}

QJsonObject Ledger::filledObject(QJsonObject object) const
{
    // Nested values come first, so what this object then writes into its own rows stands over what
    // the walk put there.
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        entry.value() = filledValue(entry.value());

    // A list of accounts to transfer from: each at its balance, and whether it holds the amount.
    if (object.contains("accountList")) {
        // An absent or unreadable amount gives nothing, and cMoneyOK then stays as the reply had
        // it.
        const std::optional<qint64> amount = read(object.value("amount").toString(), "TWD");
        QJsonArray list = object.value("accountList").toArray();
        for (QJsonValueRef item : list) {
            QJsonObject shown = item.toObject();
            const std::optional<Account> account = this->account(shown.value("accountNumber").toString());
            if (!account)
                continue;
            shown.insert("productName", account->name);
            shown.insert("availableBalance",
                         unitOf(account->currency) + ' ' +
                             written(account->balances.value(account->currency), account->currency));
            // The amount was read as TWD, so an account shown first in another currency never
            // qualifies. An amount equal to the balance does.
            if (amount)
                shown.insert("cMoneyOK", account->currency == "TWD" && account->balances.value("TWD") >= *amount);
            item = shown;
        }
        object.insert("accountList", list);
    }
    // An account to pick, by its number.
    if (const std::optional<Account> account = this->account(object.value("accountNum").toString()))
        object.insert("accountName", account->name);
    // The customer's own accounts among the payees are at the bank's own code.
    if (object.contains("accountListID")) {
        QJsonArray own = object.value("accountListID").toArray();
        for (QJsonValueRef item : own) {
            QJsonObject payee = item.toObject();
            payee.insert("toBankno", ownBankCode);
            payee.insert("toBankname", ownBankName);
            item = payee;
        }
        object.insert("accountListID", own);
    }
    // A row that names an account by its number in its description: the account's name beside it.
    if (const std::optional<Account> account = this->account(object.value("cDesc").toString()))
        object.insert("cText", account->name);

    if (!object.contains("cTexts"))
        return object;
    QJsonArray rows = object.value("cTexts").toArray();
    if (object.value("cTextType").toString() == "account") {
        // An account's card: its number, then its balance in the card's currency and a word on the others.
        std::optional<Account> account;
        // The loop runs to the end, so the last row of class 1 decides. If its number is unknown,
        // the card keeps its title and rows.
        for (const QJsonValue row : rows) {
            if (row.toObject().value("cTextClass").toString() == "1")
                account = this->account(row.toObject().value("cText").toString());
        }
        if (!account)
            return object;
        object.insert("cTitle", account->name);
        for (QJsonValueRef row : rows) {
            QJsonObject shown = row.toObject();
            if (shown.value("cTextClass").toString() != "2")
                continue;
            const QString currency = currencyOf(shown.value("cUnit").toString());
            shown.insert("cAmount", written(account->balances.value(currency), currency));
            QStringList others;
            // The map runs in the order of the codes and empty balances are left out. On the
            // foreign account a USD row gets 3,250.00 and the note "另有 JPY 120,000".
            for (auto balance = account->balances.begin(); balance != account->balances.end(); ++balance) {
                if (balance.key() != currency && balance.value() != 0)
                    others << balance.key() + ' ' + written(balance.value(), balance.key());
            }
            // Goes first, so that an old note does not linger when no other currency has money.
            shown.remove("cDesc");
            if (!others.isEmpty())
                shown.insert("cDesc", "另有 " + others.join("、"));
            row = shown;
        }
    } else if (isOverview(object)) {
        // An overview: each row the sum of the accounts that it names, in each currency that it shows.
        for (QJsonValueRef row : rows) {
            QJsonObject shown = row.toObject();
            const auto kind = overviewRows().find(shown.value("cLabel").toString());
            if (kind == overviewRows().end())
                continue;
            // A row with cAmtList holds a figure for each currency, picked by that figure's own
            // cUnit; a row without it has one sum, which goes into cText.
            if (shown.contains("cAmtList")) {
                QJsonArray amounts = shown.value("cAmtList").toArray();
                for (QJsonValueRef amount : amounts) {
                    QJsonObject figure = amount.toObject();
                    const QString currency = currencyOf(figure.value("cUnit").toString());
                    figure.insert("cAmount", written(total(currency, *kind), currency));
                    amount = figure;
                }
                shown.insert("cAmtList", amounts);
            } else {
                const QString currency = currencyOf(shown.value("cUnit").toString());
                shown.insert("cText", written(total(currency, *kind), currency));
            }
            row = shown;
        }
    }
    object.insert("cTexts", rows);
    return object;
}

}  // namespace kivra::bank
