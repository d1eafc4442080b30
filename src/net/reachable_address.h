#pragma once

#include <QHostAddress>
#include <QUrl>

namespace kivra {

/// Whether the address lies on the public internet. This machine (loopback, unspecified), private networks (RFC 1918,
/// fc00::/7), link-local ones (169.254/16, fe80::/10), shared, reserved, documentation, benchmarking and multicast
/// ranges are not public, nor is an IPv6 address that stands for one of those IPv4 addresses.
bool isPublicAddress(const QHostAddress &address);

/// Whether the address names the host and port of one of the bank's own services, as the host configured them (the
/// transfer, app and web channels). Host names compare without case; a missing port is its scheme's usual one.
bool isBanksOwnAddress(const QUrl &url);

/// The addresses of the bank's own services, as the host configured them.
QList<QUrl> banksOwnServices();

/// Whether the address names the host and port of one of the services, as isBanksOwnAddress() compares them.
bool isServiceAddress(const QUrl &url, const QList<QUrl> &services);

}  // namespace kivra
