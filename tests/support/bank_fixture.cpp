/*
 * Trusts the bank's root process-wide for one test and stores settings that name it as the pin.
 */
#include "support/bank_fixture.h"

#include "settings/settings.h"

namespace kivra::test {

BankFixture::BankFixture()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(QSslCertificate(bank.root().pem()));
    QSslConfiguration::setDefaultConfiguration(tls);
    EXPECT_TRUE(bank.root().writeDer(folder.path(), "kivra"));
    deployment().bundleDirectory = folder.path();
    storeSettings({.flowApiUrl = bank.flowApiUrl().toString(), .sslCertPath = "kivra", .loginToken = "token-1"});
}

BankFixture::~BankFixture()
{
    // The member was initialized before the constructor's body ran, so it holds the defaults
    // without the bank's root.
    QSslConfiguration::setDefaultConfiguration(m_usualTls);
}

}  // namespace kivra::test
