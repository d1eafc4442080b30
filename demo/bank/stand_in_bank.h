#pragma once

// The bank on HTTPS at 127.0.0.1, with a certificate authority of its own made when it starts.
//
//     StandInBank bank;
//     bank.root().writeDer(bundle, "kivra");     // pin the root: sslCertPath "kivra"
//     flowApiUrl = bank.flowApiUrl();            // https://127.0.0.1:<port>/flow
//     bank->deliverReply("greeting");            // the Bank's own scripting

#include "bank/bank.h"
#include "bank/tls/https_server.h"

#include <QUrl>

#include <memory>

namespace kivra::bank {

class StandInBank {
public:
    explicit StandInBank(Bank::Options options = {});
    ~StandInBank();
    StandInBank(const StandInBank &) = delete;
    StandInBank &operator=(const StandInBank &) = delete;

    Bank *operator->() { return &m_bank; }
    Bank &bank() { return m_bank; }

    QUrl flowApiUrl() const { return m_server->url("/flow"); }
    QUrl webApiUrl() const { return m_server->url("/web"); }
    QUrl url(const QString &path) const { return m_server->url(path); }

    /// The certificate authority that the bank's certificate comes from: the one to trust and pin.
    const Certificate &root() const { return m_authority.root(); }
    const Certificate &leaf() const { return m_leaf; }

    /// What arrived on the wire, before the bank read it.
    HttpsServer &server() { return *m_server; }

private:
    Bank m_bank;
    CertificateAuthority m_authority{QStringLiteral("Kivra Stand-in Bank Root")};
    Certificate m_leaf;
    std::unique_ptr<HttpsServer> m_server;
};

}  // namespace kivra::bank
