/*
 * Lets a network test send a real request through a router to an HTTPS server of its own and read
 * what came of it. A test starts a server with serve(), which points Probe at it, sets the other
 * fields of Probe, sends through a ProbeRouter and waits on an Outcome. Those fields are static,
 * so the fixture's constructor resets them for the next test, all but the address, which stays
 * until serve() or the test sets it.
 */
#pragma once

#include "bank/tls/https_server.h"
#include "net/router.h"
#include "settings/settings.h"
#include "support/fixture.h"

#include <QSslConfiguration>

namespace kivra::test {

using bank::Certificate;
using bank::CertificateAuthority;
using bank::HttpsServer;
using bank::ReceivedRequest;
using bank::Reply;

/// A request type whose every declaration a test sets.
struct Probe {
    struct Nothing {
        KIVRA_JSON()
    };
    using URLParameters = Nothing;
    using BodyParameters = Nothing;

    static inline QString base;
    static inline QString route = "probe";
    static inline HTTPHeaders headers;
    static inline HTTPMethod httpMethod = HTTPMethod::post;
    static inline HTTPTask nextTask;

    static QString baseURL() { return base; }
    static QString path() { return route; }
    static HTTPHeaders httpHeaders() { return headers; }
    static HTTPTask task(const std::optional<Nothing> &, const std::optional<Nothing> &) { return nextTask; }
};

struct Answer {
    QString answer;
    KIVRA_JSON(answer)
};

using ProbeRouter = Router<Probe, JsonResponse<Answer>>;

/// Where a completion puts what it got.
template <class Output>
struct Outcome {
    std::optional<Result<Output>> result;
    int calls = 0;

    auto completion()
    {
        // Holds a pointer to this Outcome, which must stay where it is for as long as a request
        // may still call back.
        return [this](const Result<Output> &got) {
            result = got;
            ++calls;
        };
    }
};

/// A server of the test's own behind real TLS, trusted through a root made for the test.
class NetFixture : public Fixture {
public:
    NetFixture() : m_defaultTls(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration tls = m_defaultTls;
        tls.addCaCertificate(QSslCertificate(authority.root().pem()));
        QSslConfiguration::setDefaultConfiguration(tls);
        deployment().bundleDirectory = folder.filePath("bundle");
        Probe::headers = {};
        Probe::httpMethod = HTTPMethod::post;
        Probe::nextTask = {};
        Probe::route = "probe";
    }

    ~NetFixture() override
    {
        // Runs what is still queued while the servers exist; the members go only after this body.
        pumpEvents();
        QSslConfiguration::setDefaultConfiguration(m_defaultTls);
    }

    /// Starts a server with that chain, and points the probe at it.
    HttpsServer &serve(const bank::ServedChain &chain)
    {
        // Held by pointer, so that a reference given out earlier stays valid when a second server
        // makes the vector grow.
        servers.push_back(std::make_unique<HttpsServer>(chain));
        Probe::base = servers.back()->url("").toString();
        return *servers.back();
    }

    HttpsServer &serve() { return serve({leaf, {middle}}); }

    /// Pins these certificates, by writing them into the host's bundle.
    void pin(const QList<Certificate> &certificates)
    {
        QStringList names;
        for (const Certificate &certificate : certificates) {
            // Two certificates give the setting "pin0,pin1"; a failed write leaves before anything
            // is stored.
            names << "pin" + QString::number(names.size());
            ASSERT_TRUE(certificate.writeDer(hostBundle().path(), names.back()));
        }
        storeSettings({.sslCertPath = names.join(',')});
    }

    template <class Output>
    [[nodiscard]] bool waitFor(const Outcome<Output> &outcome)
    {
        return waitUntil([&] { return outcome.calls > 0; });
    }

    CertificateAuthority authority;
    // The order of these members counts: the authority signs the intermediate, which signs the
    // leaf.
    Certificate middle = authority.issueIntermediate("Kivra Test Intermediate");
    Certificate leaf = authority.issueLeaf({}, middle);
    std::vector<std::unique_ptr<HttpsServer>> servers;

private:
    QSslConfiguration m_defaultTls;
};

}  // namespace kivra::test
