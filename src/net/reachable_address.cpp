#include "net/reachable_address.h"

#include <kivra/sdk_objects.h>

#include <algorithm>

namespace kivra {

namespace {

struct Range {
    quint32 start;
    int bits;
};

constexpr quint32 v4(quint8 a, quint8 b, quint8 c, quint8 d)
{
    return quint32{a} << 24 | quint32{b} << 16 | quint32{c} << 8 | d;
}

/// Every IPv4 range that is not the public internet's.
constexpr Range notPublicV4[] = {
    {v4(0, 0, 0, 0), 8},        // "This network", the unspecified address among it.
    {v4(10, 0, 0, 0), 8},       // Private.
    {v4(100, 64, 0, 0), 10},    // Shared by carriers behind their address translation.
    {v4(127, 0, 0, 0), 8},      // Loopback.
    {v4(169, 254, 0, 0), 16},   // Link-local.
    {v4(172, 16, 0, 0), 12},    // Private.
    {v4(192, 0, 0, 0), 24},     // Protocol assignments.
    {v4(192, 0, 2, 0), 24},     // Documentation.
    {v4(192, 168, 0, 0), 16},   // Private.
    {v4(198, 18, 0, 0), 15},    // Benchmarking.
    {v4(198, 51, 100, 0), 24},  // Documentation.
    {v4(203, 0, 113, 0), 24},   // Documentation.
    {v4(224, 0, 0, 0), 4},      // Multicast.
    {v4(240, 0, 0, 0), 4},      // Reserved, and the broadcast address.
};

bool isPublicV4(quint32 address)
{
    return std::ranges::none_of(notPublicV4, [address](const Range &range) {
        return (address >> (32 - range.bits)) == (range.start >> (32 - range.bits));
    });
}

quint32 v4At(const Q_IPV6ADDR &address, int at)
{
    return quint32{address[at]} << 24 | quint32{address[at + 1]} << 16 | quint32{address[at + 2]} << 8 |
           address[at + 3];
}

bool isPublicV6(const Q_IPV6ADDR &address)
{
    const auto word = [&](int index) { return quint16(address[2 * index] << 8 | address[2 * index + 1]); };
    bool isZeroTo80 = true;
    for (int at = 0; at < 10; ++at)
        isZeroTo80 = isZeroTo80 && address[at] == 0;
    if (isZeroTo80)  // Unspecified, loopback, or an IPv4 address in IPv6 form.
        return word(5) == 0xffff && isPublicV4(v4At(address, 12));
    if (word(0) == 0x0064 && word(1) == 0xff9b)  // Translated to IPv4 by the network: that address counts.
        return word(2) == 0 && word(3) == 0 && word(4) == 0 && word(5) == 0 && isPublicV4(v4At(address, 12));
    if (word(0) == 0x2002)  // 6to4: the IPv4 address that it tunnels to counts.
        return isPublicV4(v4At(address, 2));
    if (word(0) == 0x0100 && word(1) == 0 && word(2) == 0 && word(3) == 0)  // Discard.
        return false;
    if (word(0) == 0x2001 && (word(1) < 0x0200 || word(1) == 0x0db8))  // Protocol assignments, documentation.
        return false;
    if ((address[0] & 0xfe) == 0xfc)  // Unique local: private.
        return false;
    if (address[0] == 0xfe && (address[1] & 0x80) == 0x80)  // Link-local, and the old site-local.
        return false;
    return address[0] != 0xff;  // Multicast.
}

int portOf(const QUrl &url)
{
    const bool isSecure = url.scheme().compare("https", Qt::CaseInsensitive) == 0 ||
                          url.scheme().compare("wss", Qt::CaseInsensitive) == 0;
    return url.port(isSecure ? 443 : 80);
}

}  // namespace

bool isPublicAddress(const QHostAddress &address)
{
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return isPublicV4(address.toIPv4Address());
    case QAbstractSocket::IPv6Protocol:
        return isPublicV6(address.toIPv6Address());
    default:
        return false;
    }
}

bool isBanksOwnAddress(const QUrl &url)
{
    return !url.host().isEmpty() && isServiceAddress(url, banksOwnServices());
}

QList<QUrl> banksOwnServices()
{
    const SDKObjects settings;
    return {QUrl(settings.flowApiUrl), QUrl(settings.appApiUrl), QUrl(settings.webApiUrl)};
}

bool isServiceAddress(const QUrl &url, const QList<QUrl> &services)
{
    return std::ranges::any_of(services, [&](const QUrl &service) {
        return !service.host().isEmpty() && service.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
               portOf(service) == portOf(url);
    });
}

}  // namespace kivra
