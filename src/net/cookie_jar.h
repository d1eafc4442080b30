#pragma once

#include <QNetworkCookieJar>

namespace kivra {

/// The cookies that the bank's services set, shared by every request and kept for as long as the application runs,
/// within bounds: a service that sets new cookies on every reply would otherwise make its own requests larger than
/// any server takes, and the chat would stop until the application ends. Past a bound the oldest leave, those set
/// longest ago; one that is set again counts as new.
class CookieJar final : public QNetworkCookieJar {
public:
    /// What one cookie may take, its name and value: as much as a browser takes.
    static constexpr qsizetype largestCookie = 4096;
    /// For the cookies of one host. What they take keeps the Cookie header within the 8 KB that common servers take
    /// in one header.
    static constexpr qsizetype cookiesPerHost = 50;
    static constexpr qsizetype bytesPerHost = 6 * 1024;
    /// For all of them.
    static constexpr qsizetype cookiesInAll = 300;
    static constexpr qsizetype bytesInAll = 64 * 1024;

    /// What a cookie adds to a request: its name, its value and their separators.
    static qsizetype sizeOf(const QNetworkCookie &cookie);

    /// The application's one jar.
    static CookieJar &shared();

    bool insertCookie(const QNetworkCookie &cookie) override;

    /// Within the bounds of one host, whatever the domains and paths of what the jar holds.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;

    /// Forgets every cookie that a request to that address carries: its server refused the request for the size of
    /// its headers, and would refuse every other one with them.
    void forgetCookiesFor(const QUrl &url);

private:
    using QNetworkCookieJar::QNetworkCookieJar;

    bool m_hasToldOfBound = false;
    bool m_hasToldOfLargeOne = false;
};

}  // namespace kivra
