/*
 * Creates P-256 keys and X.509 certificates in memory through OpenSSL, and exports them as DER or
 * PEM. A root, an intermediate and a leaf all come from sign(), which differs only in its
 * authority flag and issuer. The root is made in the constructor, so it exists before anything is
 * issued from it. OpenSSL failures while a certificate is built throw std::runtime_error, while
 * writeDer() reports failure by returning false.
 */
#include "bank/tls/certificate_authority.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <stdexcept>

namespace kivra::bank {
namespace {

// Free is a template argument, so each OpenSSL type is paired with its own release function at
// compile time. A null pointer throws here and never becomes an empty shared_ptr.
template <typename T, void (*Free)(T *)>
std::shared_ptr<T> own(T *pointer)
{
    if (!pointer)
        throw std::runtime_error("OpenSSL could not make a certificate");
    return std::shared_ptr<T>(pointer, Free);
}

// Accepts any positive result, not just 1, because X509_sign returns the signature's length.
// Pointer results are passed as a comparison with nullptr, which gives 1 or 0.
void check(int result)
{
    if (result <= 0)
        throw std::runtime_error("OpenSSL could not make a certificate");
}

std::shared_ptr<EVP_PKEY> newKey()
{
    return own<EVP_PKEY, EVP_PKEY_free>(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

QByteArray readBio(BIO *bio)
{
    char *data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied into the QByteArray
    // before the caller's BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

void setName(X509_NAME *name, const QString &commonName)
{
    const QByteArray utf8 = commonName.toUtf8();
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.data()),
                                     int(utf8.size()), -1, 0));
}

void addExtension(X509 *certificate, X509 *issuer, int nid, const QByteArray &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context supplies the certificates that "hash" and "keyid:always" are worked out from:
    // the subject's public key and the issuer's key identifier.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    check(extension != nullptr);
    check(X509_add_ext(certificate, extension, -1));
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

QByteArray alternativeNames(const QStringList &hosts)
{
    QStringList names;
    for (const QString &host : hosts) {
        unsigned char address[16];
        const QByteArray latin = host.toLatin1();
        const bool isAddress =
            inet_pton(AF_INET, latin.constData(), address) == 1 || inet_pton(AF_INET6, latin.constData(), address) == 1;
        names << (isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host;
    }
    return names.join(u',').toLatin1();
}

/// Signs a new certificate for the subject's key; a null issuer makes it self-signed.
Certificate sign(const QString &commonName, const CertificateOptions &options, bool isAuthority,
                 const Certificate &issuer)
{
    const std::shared_ptr<EVP_PKEY> key = newKey();
    const std::shared_ptr<X509> certificate = own<X509, X509_free>(X509_new());
    X509 *x = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    check(X509_set_version(x, 2));

    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial));
    serial[0] &= 0x7f;  // Serial numbers are positive.
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(BN_to_ASN1_INTEGER(number, X509_get_serialNumber(x)) != nullptr);
    BN_free(number);

    check(ASN1_TIME_set(X509_getm_notBefore(x), time_t(options.notBefore.toSecsSinceEpoch())) != nullptr);
    check(ASN1_TIME_set(X509_getm_notAfter(x), time_t(options.notAfter.toSecsSinceEpoch())) != nullptr);
    check(X509_set_pubkey(x, key.get()));
    setName(X509_get_subject_name(x), commonName);
    // A root is its own signer, so its subject name must be set before it is read back here as the
    // issuer name.
    X509 *signer = issuer.isNull() ? x : issuer.x509();
    check(X509_set_issuer_name(x, X509_get_subject_name(signer)));

    addExtension(x, signer, NID_basic_constraints, isAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(x, signer, NID_key_usage,
                 isAuthority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    // Must follow the subject key identifier: for a root the signer is this same certificate, and
    // the identifier is read from it.
    addExtension(x, signer, NID_authority_key_identifier, "keyid:always");
    if (!isAuthority) {
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        if (!options.hosts.isEmpty())
            addExtension(x, signer, NID_subject_alt_name, alternativeNames(options.hosts));
    }
    // Signing comes last because the signature covers every field and extension set above.
    check(X509_sign(x, issuer.isNull() ? key.get() : issuer.privateKey(), EVP_sha256()));
    return {certificate, key};
}

}  // namespace

Certificate::Certificate(std::shared_ptr<X509> certificate, std::shared_ptr<EVP_PKEY> key)
    : m_certificate(std::move(certificate)), m_key(std::move(key))
{}

QByteArray Certificate::der() const
{
    unsigned char *data = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free after the
    // copy.
    const int size = i2d_X509(m_certificate.get(), &data);
    QByteArray result(reinterpret_cast<const char *>(data), size);
    OPENSSL_free(data);
    return result;
}

QByteArray Certificate::pem() const
{
    const std::shared_ptr<BIO> bio = own<BIO, BIO_free_all>(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), m_certificate.get()));
    return readBio(bio.get());
}

QByteArray Certificate::privateKeyPem() const
{
    const std::shared_ptr<BIO> bio = own<BIO, BIO_free_all>(BIO_new(BIO_s_mem()));
    // The null cipher and passphrase leave the key unencrypted in the PEM text.
    check(PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr));
    return readBio(bio.get());
}

QString Certificate::commonName() const
{
    char buffer[256] = {};
    // The buffer starts zeroed, so a certificate without a common name gives an empty string.
    X509_NAME_get_text_by_NID(X509_get_subject_name(m_certificate.get()), NID_commonName, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

bool Certificate::writeDer(const QString &folder, const QString &name) const
{
    // The result is not checked here: if the folder cannot be made, opening the file fails and the
    // method returns false.
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".cer")));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(der()) == der().size();
}

CertificateAuthority::CertificateAuthority(const QString &name)
    : m_root(sign(name, {.hosts = {}, .notAfter = QDateTime::currentDateTimeUtc().addDays(365)}, true, {}))
{}

Certificate CertificateAuthority::issueIntermediate(const QString &name) const
{
    return sign(name, {.hosts = {}, .notAfter = QDateTime::currentDateTimeUtc().addDays(365)}, true, m_root);
}

Certificate CertificateAuthority::issueLeaf(const CertificateOptions &options, const Certificate &issuer) const
{
    // The default issuer is a null Certificate, which selects the root, so a leaf is never
    // self-signed.
    return sign(options.commonName, options, false, issuer.isNull() ? m_root : issuer);
}

}  // namespace kivra::bank
