#include "net/certificate_pins.h"

#include "settings/settings.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <memory>

namespace kivra {

namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(T *)>;

/// Borrows what Qt has parsed already: parsing every trusted root anew would take longer than the request.
X509 *nativeOf(const QSslCertificate &certificate)
{
    return static_cast<X509 *>(certificate.handle());
}

QByteArray derOf(const X509 *certificate)
{
    QByteArray der(std::max(i2d_X509(certificate, nullptr), 0), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    i2d_X509(certificate, &out);
    return der;
}

Owned<X509_STORE> trustedRoots(const QSslConfiguration &connection)
{
    Owned<X509_STORE> store(X509_STORE_new(), X509_STORE_free);
    for (const QSslCertificate &root : connection.caCertificates())
        X509_STORE_add_cert(store.get(), nativeOf(root));
    X509_STORE_load_path(store.get(), X509_get_default_cert_dir());  // The system's roots, read on demand.
    return store;
}

/// From the server's certificate to the root, as DER. Empty when there is no such path.
QByteArrayList verifiedPath(const QSslConfiguration &connection)
{
    const QList<QSslCertificate> sent = connection.peerCertificateChain();
    if (sent.isEmpty() || QSslSocket::activeBackend() != u"openssl")
        return {};

    const Owned<STACK_OF(X509)> candidates(sk_X509_new_null(), [](STACK_OF(X509) * stack) { sk_X509_free(stack); });
    for (const QSslCertificate &certificate : sent)
        sk_X509_push(candidates.get(), nativeOf(certificate));

    const Owned<X509_STORE> roots = trustedRoots(connection);
    const Owned<X509_STORE_CTX> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    QByteArrayList path;
    if (X509_STORE_CTX_init(context.get(), roots.get(), nativeOf(sent.first()), candidates.get()) == 1 &&
        X509_STORE_CTX_set_default(context.get(), "ssl_server") == 1 && X509_verify_cert(context.get()) == 1) {
        const STACK_OF(X509) *chain = X509_STORE_CTX_get0_chain(context.get());
        for (int index = 0; index < sk_X509_num(chain); ++index)
            path << derOf(sk_X509_value(chain, index));
    }
    ERR_clear_error();  // Or Qt would take them for errors of its own sockets on this thread.
    return path;
}

}  // namespace

std::optional<CertificatePins> CertificatePins::fromSettings()
{
    const QString names = SDKObjects().sslCertPath;
    if (names.isEmpty())
        return std::nullopt;
    CertificatePins pins;
    for (const QString &name : names.split(',', Qt::SkipEmptyParts)) {
        if (QFile file(hostBundle().filePath(name + ".cer")); file.open(QIODevice::ReadOnly))
            pins.m_certificates << file.readAll();
    }
    return pins;
}

bool CertificatePins::accept(const QSslConfiguration &connection) const
{
    return std::ranges::any_of(verifiedPath(connection),
                               [this](const QByteArray &certificate) { return m_certificates.contains(certificate); });
}

}  // namespace kivra
