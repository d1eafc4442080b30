#include "net/exchange.h"

#include "base/address.h"
#include "base/background.h"
#include "base/console.h"
#include "net/cookie_jar.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSslConfiguration>

#include <mutex>

namespace kivra {

namespace {

constexpr char cancelled[] = "The request was cancelled.";
constexpr int headersTooLarge = 431;

/// Cookies are all that requests share. The jar keeps them in memory, within its bounds, while the application runs.
void shareCookies(QNetworkAccessManager &manager)
{
    CookieJar &jar = CookieJar::shared();
    manager.setCookieJar(&jar);
    jar.setParent(qApp);  // The manager has just adopted it.
}

/// A loopback address as it stands: a name, `localhost` too, may stand for any address by the time it is looked up.
bool isThisMachine(const QUrl &url)
{
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

/// Whether a request is refused as it stands. What carries the customer's credentials goes over plain http only to
/// this machine, where the bank's tests and stand-ins run, whatever the pins; with pins, only over https.
std::optional<QString> refusal(const QUrl &url, const Exchange::Options &options)
{
    if (!isWebAddress(url))
        return "The address is not http or https.";
    if (url.scheme() == u"https")
        return std::nullopt;
    if (options.carriesCredentials && !isThisMachine(url)) {
        static std::once_flag once;
        std::call_once(once, [] {
            console::warn("A request of the chat over plain http to another host than this machine is refused: the "
                          "customer's credentials go over https only.");
        });
        return "Plain http goes to this machine only.";
    }
    if (options.pins)
        return cancelled;
    return std::nullopt;
}

/// Once for the application: a host that has pinned nothing trusts every certificate authority of the system.
void tellOfNoPins(const QUrl &url, const Exchange::Options &options)
{
    if (!options.carriesCredentials || options.pins || isThisMachine(url))
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        console::warn("The chat talks to the bank without pinned certificates (sslCertPath is empty): any certificate "
                      "authority that the system trusts can stand in for the bank.");
    });
}

/// Once for each host of the bank's services, what keeps the chat from talking to it: the host has to act on it, and a
/// failing poll would say it every three seconds. A few hosts are told of; more would come from no bank's setup.
void tellWhyUnreachable(const QUrl &url, const QString &why)
{
    constexpr qsizetype toldHostsAtMost = 32;
    static QSet<QString> told;
    const QString host = url.host() + ':' + QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
    if (told.size() >= toldHostsAtMost || told.contains(host))
        return;
    told.insert(host);
    console::warn(QString("The chat cannot talk to %1: %2").arg(host, why));
}

/// Qt counts error statuses among its errors, from this value up. Their texts quote the address, token and all.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

Exchange *Exchange::start(const HTTPRequest &request, Options options, QObject *receiver)
{
    auto *exchange = new Exchange(request, std::move(options));
    if (receiver != qApp)
        connect(receiver, &QObject::destroyed, exchange, &Exchange::abandon);
    return exchange;
}

Exchange::Exchange(const HTTPRequest &request, Options options)
    : QObject(qApp),
      m_url(request.url),
      m_options(std::move(options)),
      m_isRepeatable(request.method == HTTPMethod::get)
{
    if (const std::optional<QString> reason = refusal(m_url, m_options)) {
        fail(*reason);
    } else {
        tellOfNoPins(m_url, m_options);
        send(request);
    }
}

void Exchange::cancel()
{
    fail(cancelled);
}

void Exchange::abandon()
{
    disconnect();
    stop();
    deleteLater();
}

QByteArray Exchange::responseHeader(const QByteArray &name) const
{
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

void Exchange::prepareTls()
{
    static std::once_flag once;
    std::call_once(once, [] { backgroundThreads().start([] { QSslConfiguration::defaultConfiguration(); }); });
}

QNetworkRequest Exchange::networkRequest(const HTTPRequest &request) const
{
    QNetworkRequest result(request.url);
    for (const auto &[name, value] : request.headers.asKeyValueRange())
        result.setRawHeader(name.toUtf8(), value.isEmpty() ? QByteArray("") : value.toUtf8());  // Null would remove it.
    result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, m_options.followsOtherOrigins
                                                                      ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                      : QNetworkRequest::SameOriginRedirectPolicy);
    // Only over HTTP/1.1 does a request that is aborted in encrypted() send nothing.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_options.pins) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);                 // Whatever the host has chosen for itself.
        tls.setSslOption(QSsl::SslOptionDisableSessionSharing, true);  // A resumed session shows no certificates.
        result.setSslConfiguration(tls);
    }
    return result;
}

void Exchange::send(const HTTPRequest &request)
{
    auto *manager = new QNetworkAccessManager(this);
    shareCookies(*manager);
    const QNetworkRequest outgoing = networkRequest(request);
    const QByteArray body = request.body.value_or(QByteArray());
    if (request.method == HTTPMethod::get && !request.body)
        m_reply = manager->get(outgoing);
    else if (request.method == HTTPMethod::post)
        m_reply = manager->post(outgoing, body);
    else
        m_reply = manager->sendCustomRequest(outgoing, rawValue(request.method).toLatin1(), body);
    watchReply();
    // A reply that trickles in keeps making progress, so only a limit from the start ends it.
    if (m_options.deadline)
        m_deadline.start(*m_options.deadline, [this] { timeOut(); });
    noteProgress();
}

void Exchange::watchReply()
{
    // Qt then holds no more than that much of what it has decoded, and stops reading the socket while it does.
    if (m_options.maximumBody)
        m_reply->setReadBufferSize(*m_options.maximumBody + 1);
    connect(m_reply, &QNetworkReply::encrypted, this, &Exchange::checkConnection);
    connect(m_reply, &QNetworkReply::redirected, this, [this] { m_wasSent = false; });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Exchange::readReply);
    connect(m_reply, &QNetworkReply::finished, this, &Exchange::finishReply);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        readReply();
        if (!m_isStopped)
            emit bodyReceived();
    });
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent) {
        if (sent > 0) {
            noteProgress();
            emit bodySent(sent);
        }
    });
}

/// Runs after each handshake, before the request's first byte.
void Exchange::checkConnection()
{
    if (m_options.pins && !m_options.pins->accept(m_reply->sslConfiguration())) {
        if (m_options.carriesCredentials)
            tellWhyUnreachable(m_url, "its certificate is none of those pinned (sslCertPath).");
        return fail(cancelled);
    }
    // When a server hangs up without a word, Qt connects again and repeats the request. The service may have acted on
    // the first one.
    if (std::exchange(m_wasSent, true) && !m_isRepeatable)
        fail("The network connection was lost.");
}

void Exchange::readReply()
{
    noteProgress();
    if (const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute); status.toInt() > 0)
        m_status = status.toInt();
    m_url = m_reply->url();
    if (!m_reply->isReadable())
        return;
    if (!m_options.maximumBody)
        return void(m_body += m_reply->readAll());
    // What arrives is what Qt has decoded (gzip, deflate), so a small body that unpacks to gigabytes is counted as
    // the gigabytes it would take.
    m_body += m_reply->read(*m_options.maximumBody + 1 - m_body.size());
    if (m_body.size() > *m_options.maximumBody) {
        console::log(QString("A reply of more than %1 bytes is given up.").arg(*m_options.maximumBody));
        m_body.clear();
        fail("The reply is larger than any that the chat reads.");
    }
}

void Exchange::noteProgress()
{
    if (m_options.stallTimeout)
        m_stall.start(*m_options.stallTimeout, [this] { timeOut(); });
}

void Exchange::timeOut()
{
    fail(QString("The request timed out. %1。").arg(timeoutDescription));
}

void Exchange::finishReply()
{
    readReply();
    if (m_isStopped)
        return;  // Given up as it was read.
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::TimeoutError)
        m_transportError = m_reply->errorString() + ' ' + timeoutDescription;
    else if (isTransportError(error))
        m_transportError = m_reply->errorString();
    // A refused certificate or a host out of reach; not a request that the chat itself gave up.
    if (m_options.carriesCredentials && isTransportError(error) && error != QNetworkReply::OperationCanceledError)
        tellWhyUnreachable(m_url, m_transportError);
    else if (!m_status)
        m_transportError = QString("The reply could not be read (error %1).").arg(error);
    // Every request with these cookies would be refused as well, until the application ends.
    if (m_status == headersTooLarge)
        CookieJar::shared().forgetCookiesFor(m_url);
    stop();
    finish();
}

void Exchange::fail(const QString &reason)
{
    if (m_isStopped)
        return;
    stop();
    m_status.reset();
    m_transportError = reason;
    finish();
}

void Exchange::stop()
{
    m_isStopped = true;
    m_deadline.stop();
    m_stall.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        // A reply that has already failed finishes by itself; aborting it then makes Qt report its error twice.
        if (m_reply->error() == QNetworkReply::NoError)
            m_reply->abort();
    }
}

/// On a turn of its own, so that a completion never runs inside Qt's network code or inside `cancel()`.
void Exchange::finish()
{
    defer(this, [this] {
        emit finished();
        deleteLater();
    });
}

}  // namespace kivra
