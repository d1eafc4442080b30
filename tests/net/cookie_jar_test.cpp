#include "net/cookie_jar.h"
#include "support/fixture.h"

#include <QNetworkCookie>

namespace kivra::test {
namespace {

using CookieBounds = Fixture;

/// Sets cookies of `size` bytes (name and value) from the address, named by `prefix` and their number.
void set(CookieJar &jar, const QString &address, const QString &prefix, int count, qsizetype size,
         const QString &domain = {})
{
    QList<QNetworkCookie> cookies;
    for (int number = 0; number < count; ++number) {
        const QByteArray name = (prefix + QString::number(number)).toUtf8();
        QNetworkCookie cookie(name, QByteArray(size - name.size(), 'x'));
        if (!domain.isEmpty())
            cookie.setDomain(domain);
        cookies << cookie;
    }
    jar.setCookiesFromUrl(cookies, QUrl(address));
}

QStringList namesFor(const CookieJar &jar, const QString &address)
{
    QStringList names;
    for (const QNetworkCookie &cookie : jar.cookiesForUrl(QUrl(address)))
        names << QString::fromUtf8(cookie.name());
    return names;
}

qsizetype bytesFor(const CookieJar &jar, const QString &address)
{
    qsizetype bytes = 0;
    for (const QNetworkCookie &cookie : jar.cookiesForUrl(QUrl(address)))
        bytes += CookieJar::sizeOf(cookie);
    return bytes;
}

// What a request carries to one address stays within a host's bound, and what the jar holds within its own, the
// oldest leaving first, whatever the count, the size, the hosts and the domains of what the bank sets.
TEST_F(CookieBounds, TheJarKeepsTheNewestWithinTheBoundsOfAHostAndOfAll)
{
    CookieJar &jar = CookieJar::shared();

    set(jar, "https://a.bank.example/", "small", CookieJar::cookiesPerHost + 10, 20);
    QStringList names = namesFor(jar, "https://a.bank.example/");
    EXPECT_EQ(names.size(), CookieJar::cookiesPerHost);
    EXPECT_FALSE(names.contains("small9")) << "the oldest leave";
    EXPECT_TRUE(names.contains(QString("small%1").arg(CookieJar::cookiesPerHost + 9)));

    // The host's own cookies and its domain's both hold for it: the newest go, within the bound of one host.
    set(jar, "https://a.bank.example/", "host", 5, 1024);
    set(jar, "https://a.bank.example/", "domain", 5, 1024, ".bank.example");
    names = namesFor(jar, "https://a.bank.example/");
    EXPECT_LE(bytesFor(jar, "https://a.bank.example/"), CookieJar::bytesPerHost);
    EXPECT_TRUE(names.contains("domain4"));
    EXPECT_FALSE(names.contains("host0"));

    // A cookie larger than any browser takes is refused whole; a refused request forgets what it carried.
    set(jar, "https://b.bank.example/", "large", 1, CookieJar::largestCookie + 1);
    EXPECT_THAT(namesFor(jar, "https://b.bank.example/"),
                ElementsAre("domain0", "domain1", "domain2", "domain3", "domain4"));
    jar.forgetCookiesFor(QUrl("https://b.bank.example/"));
    EXPECT_THAT(namesFor(jar, "https://b.bank.example/"), IsEmpty());
    EXPECT_FALSE(namesFor(jar, "https://a.bank.example/").isEmpty()) << "the host's own stay";

    // Many hosts: the jar holds its bounds in all, of bytes and of count, the oldest hosts' cookies leaving first.
    struct Flood {
        QString hosts;
        qsizetype size;
        bool fillsTheBytes;
    };
    for (const Flood &flood : {Flood{"bytes", 400, true}, Flood{"count", 20, false}}) {
        SCOPED_TRACE(flood.hosts.toStdString());
        const auto address = [&](int host) { return QString("https://%1%2.example/").arg(flood.hosts).arg(host); };
        constexpr int hosts = 200;
        for (int host = 0; host < hosts; ++host)
            set(jar, address(host), "c", 2, flood.size);
        EXPECT_THAT(namesFor(jar, address(0)), IsEmpty());
        EXPECT_THAT(namesFor(jar, address(hosts - 1)), SizeIs(2));
        qsizetype held = 0;
        qsizetype bytes = 0;
        for (int host = 0; host < hosts; ++host) {
            held += namesFor(jar, address(host)).size();
            bytes += bytesFor(jar, address(host));
        }
        EXPECT_LE(held, CookieJar::cookiesInAll);
        EXPECT_LE(bytes, CookieJar::bytesInAll);
        if (flood.fillsTheBytes)
            EXPECT_GT(bytes, CookieJar::bytesInAll - flood.size - 3) << "and no fewer than fit";
        else
            EXPECT_EQ(held, CookieJar::cookiesInAll);
    }
}

}  // namespace
}  // namespace kivra::test
