#pragma once

#include <QByteArrayList>

#include <optional>

class QSslConfiguration;

namespace kivra {

/// The certificates that the host has pinned.
class CertificatePins {
public:
    /// Reads `<name>.cer` from the host's bundle for each name in the `sslCertPath` setting. Nothing when that setting
    /// is empty. Files that cannot be read are skipped; with none left, no server is accepted.
    static std::optional<CertificatePins> fromSettings();

    /// Whether the verified path from the server's certificate to a trusted root holds a pinned certificate. What the
    /// server sent is not that path: it lacks the root, and a server may append any certificate to it.
    bool accept(const QSslConfiguration &connection) const;

private:
    QByteArrayList m_certificates;  ///< DER.
};

}  // namespace kivra
