#pragma once

// The customer's accounts at the stand-in bank: one set of numbers and balances that every reply showing an account
// is filled from, and that a transfer or an exchange made in the chat moves.
//
//     Ledger ledger;
//     ledger.move("0123-456-789012", "TWD", -5'000);     // a transfer of NT$5,000 out of the savings account
//     QJsonObject shown = ledger.filled(envelope);       // the reply, at the balances of now
//
// Amounts are held in the currency's smallest shown unit: dollars for TWD and JPY, cents for USD.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace kivra::bank {

struct Account {
    enum class Kind { demand, time };
    QString number;
    QString name;  ///< As the bank's texts give it: "活期儲蓄存款".
    Kind kind = Kind::demand;
    QString currency;                ///< The one that it is shown in first.
    QMap<QString, qint64> balances;  ///< By currency code.
};

class Ledger {
public:
    /// The bank's own code and name, on every account of the customer's own.
    static constexpr const char *ownBankCode = "812";
    static constexpr const char *ownBankName = "東瑞聯信銀行";

    /// The accounts as every sample reply shows them.
    Ledger();

    const QList<Account> &accounts() const { return m_accounts; }
    std::optional<Account> account(const QString &number) const;
    /// The first account of the list, from which a transfer goes unless the customer picks another.
    const Account &savings() const { return m_accounts.first(); }

    /// Adds to the balance (takes away when negative); false, and nothing moves, when the account lacks the money.
    bool move(const QString &number, const QString &currency, qint64 amount);

    /// The envelope with each account that it shows at its name and balance of now.
    QJsonObject filled(const QJsonObject &envelope) const;

    /// "128,450" for 128450 in TWD, "3,250.00" for 325000 in USD.
    static QString written(qint64 amount, const QString &currency);
    /// The amount of a written figure, "1,500.00" in USD as 150000; nothing when it is no figure.
    static std::optional<qint64> read(const QString &figure, const QString &currency);
    /// The currency of a unit as the cards write it: "NT$" and "TWD" are TWD.
    static QString currencyOf(const QString &unit);

private:
    QJsonValue filledValue(const QJsonValue &value) const;
    QJsonObject filledObject(QJsonObject object) const;
    /// The sum of every account of the kind in the currency; every kind when none.
    qint64 total(const QString &currency, std::optional<Account::Kind> kind) const;

    QList<Account> m_accounts;
};

}  // namespace kivra::bank
