#pragma once

#include "bank/stand_in_bank.h"
#include "support/fixture.h"

#include <QSslConfiguration>

namespace kivra::test {

/// The library talks to the stand-in bank over HTTPS, trusting and pinning the bank's own root, as customer "token-1".
class BankFixture : public Fixture {
public:
    BankFixture();
    ~BankFixture() override;

    /// How many requests of a path the bank has received, such as "/flow/getMsg".
    qsizetype requestsTo(const QString &path) { return bank->received(path).size(); }

    bank::StandInBank bank;

private:
    QSslConfiguration m_usualTls = QSslConfiguration::defaultConfiguration();
};

}  // namespace kivra::test
