#pragma once

// Certificates for tests and the stand-in bank, made when they run: no key is ever written into the source tree.
//
//     CertificateAuthority ca;                                   // a root, "Kivra Test Root"
//     Certificate middle = ca.issueIntermediate("Kivra Test Intermediate");
//     Certificate leaf = ca.issueLeaf({.hosts = {"127.0.0.1"}}, middle);
//     leaf.writeDer(bundle, "leaf");                              // bundle/leaf.cer, for pinning
//     HttpsServer server({leaf, middle});                         // see https_server.h
//
// Keys are P-256. Validity defaults to "an hour ago until thirty days from now"; pass other times for expired or
// not-yet-valid certificates.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace kivra::bank {

/// A certificate and its private key.
class Certificate {
public:
    Certificate() = default;
    Certificate(std::shared_ptr<X509> certificate, std::shared_ptr<EVP_PKEY> key);

    QByteArray der() const;
    QByteArray pem() const;
    QByteArray privateKeyPem() const;
    QString commonName() const;

    /// Writes the certificate as DER to `<folder>/<name>.cer`, the form in which pins are looked up.
    bool writeDer(const QString &folder, const QString &name) const;

    X509 *x509() const { return m_certificate.get(); }
    EVP_PKEY *privateKey() const { return m_key.get(); }
    bool isNull() const { return !m_certificate; }

private:
    std::shared_ptr<X509> m_certificate;
    std::shared_ptr<EVP_PKEY> m_key;
};

/// What a new certificate says about itself.
struct CertificateOptions {
    QString commonName = QStringLiteral("127.0.0.1");
    QStringList hosts = {QStringLiteral("127.0.0.1")};  ///< Host names or IP addresses, for subjectAltName.
    QDateTime notBefore = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QDateTime notAfter = QDateTime::currentDateTimeUtc().addDays(30);
};

/// A self-signed root that issues intermediates and leaves.
class CertificateAuthority {
public:
    explicit CertificateAuthority(const QString &name = QStringLiteral("Kivra Test Root"));

    const Certificate &root() const { return m_root; }

    /// A certificate authority signed by the root.
    Certificate issueIntermediate(const QString &name) const;

    /// A server certificate, signed by the issuer, or by the root when none is given.
    Certificate issueLeaf(const CertificateOptions &options = {}, const Certificate &issuer = {}) const;

private:
    Certificate m_root;
};

}  // namespace kivra::bank
