#include "net/cookie_jar.h"

#include "base/console.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QNetworkCookie>

#include <algorithm>
#include <numeric>
#include <utility>

namespace kivra {

namespace {

/// What a bound still has room for.
struct Room {
    qsizetype cookies;
    qsizetype bytes;

    bool takes(qsizetype size) const { return cookies > 0 && bytes >= size; }
    void take(qsizetype size)
    {
        --cookies;
        bytes -= size;
    }
};

constexpr Room perHost{CookieJar::cookiesPerHost, CookieJar::bytesPerHost};
constexpr Room inAll{CookieJar::cookiesInAll, CookieJar::bytesInAll};

/// A host's own cookies and those of its domain count together.
QString hostOf(const QNetworkCookie &cookie)
{
    return cookie.domain().startsWith('.') ? cookie.domain().mid(1) : cookie.domain();
}

}  // namespace

qsizetype CookieJar::sizeOf(const QNetworkCookie &cookie)
{
    return cookie.name().size() + cookie.value().size() + 3;  // "=", and "; " before the next.
}

CookieJar &CookieJar::shared()
{
    const QString name = "kivra.cookies";
    auto *jar = qApp->findChild<CookieJar *>(name, Qt::FindDirectChildrenOnly);
    if (!jar) {
        jar = new CookieJar(qApp);
        jar->setObjectName(name);
    }
    return *jar;
}

bool CookieJar::insertCookie(const QNetworkCookie &cookie)
{
    if (cookie.name().size() + cookie.value().size() > largestCookie) {
        if (!std::exchange(m_hasToldOfLargeOne, true))
            console::log(QString("A cookie of more than %1 bytes is refused.").arg(largestCookie));
        return false;
    }
    if (!QNetworkCookieJar::insertCookie(cookie))
        return false;
    // From the newest to the oldest, each that its host and the whole jar still have room for.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<QNetworkCookie> held = allCookies();
    QList<QNetworkCookie> kept;
    QHash<QString, Room> hosts;
    Room all = inAll;
    bool isPastABound = false;
    for (auto each = held.crbegin(); each != held.crend(); ++each) {
        if (!each->isSessionCookie() && each->expirationDate() < now)
            continue;
        const qsizetype size = sizeOf(*each);
        auto host = hosts.find(hostOf(*each));
        if (host == hosts.end())
            host = hosts.insert(hostOf(*each), perHost);
        if (!host->takes(size) || !all.takes(size)) {
            isPastABound = true;
            continue;
        }
        host->take(size);
        all.take(size);
        kept.append(*each);
    }
    if (kept.size() == held.size())
        return true;
    std::ranges::reverse(kept);
    setAllCookies(kept);
    if (isPastABound && !std::exchange(m_hasToldOfBound, true))
        console::log("The bank's cookies passed their bound: the oldest are forgotten.");
    return true;
}

QList<QNetworkCookie> CookieJar::cookiesForUrl(const QUrl &url) const
{
    QList<QNetworkCookie> sent = QNetworkCookieJar::cookiesForUrl(url);
    const qsizetype bytes =
        std::accumulate(sent.cbegin(), sent.cend(), qsizetype(0),
                        [](qsizetype sum, const QNetworkCookie &cookie) { return sum + sizeOf(cookie); });
    if (sent.size() <= cookiesPerHost && bytes <= bytesPerHost)
        return sent;
    // Cookies of several domains or paths that hold for one address: the newest go, in the order they would have.
    const QList<QNetworkCookie> held = allCookies();
    const auto age = [&](const QNetworkCookie &cookie) {
        return held.size() - std::distance(held.cbegin(), std::ranges::find_if(held, [&](const QNetworkCookie &each) {
                                               return each.hasSameIdentifier(cookie);
                                           }));
    };
    QList<qsizetype> newestFirst(sent.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    std::ranges::stable_sort(newestFirst, {}, [&](qsizetype index) { return age(sent[index]); });
    QList<bool> goes(sent.size(), false);
    Room room = perHost;
    for (const qsizetype index : newestFirst) {
        if (const qsizetype size = sizeOf(sent[index]); room.takes(size)) {
            room.take(size);
            goes[index] = true;
        }
    }
    QList<QNetworkCookie> bounded;
    for (qsizetype index = 0; index < sent.size(); ++index) {
        if (goes[index])
            bounded.append(sent[index]);
    }
    return bounded;
}

void CookieJar::forgetCookiesFor(const QUrl &url)
{
    const QList<QNetworkCookie> sent = QNetworkCookieJar::cookiesForUrl(url);
    for (const QNetworkCookie &cookie : sent)
        deleteCookie(cookie);
    if (!sent.isEmpty())
        console::log("The bank refused a request for the size of its headers: the cookies sent to it are forgotten.");
}

}  // namespace kivra
