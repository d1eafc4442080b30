/*
 * Formats requests, replies and failures as console records, and does so only while traffic is
 * traced. The log functions pass the URL through masked before writing it, then hand the finished
 * record to writeRecord, which sets it between two banners.
 */
#include "net/network_logger.h"

#include "settings/settings.h"

#include <QRegularExpression>

namespace kivra::NetworkLogger {

namespace {

constexpr char mask[] = "********";

QUrl masked(QUrl url)
{
    // The first group keeps the separator and ties the match to a whole field name: "a=1&token=x"
    // is masked, "mytoken=x" is not.
    static const QRegularExpression tokenItem("(^|&)token=[^&]*");
    if (url.hasQuery())
        url.setQuery(url.query(QUrl::FullyEncoded).replace(tokenItem, QString("\\1token=") + mask));
    // Replacing an empty text would put the mask between all characters of the path.
    if (const QString &pathToken = deployment().appChannelToken; !pathToken.isEmpty())
        url.setPath(url.path().replace(pathToken, mask));
    if (!url.password().isEmpty())
        url.setPassword(mask);
    return url;
}

void writeRecord(const QString &title, const QString &record)
{
    const auto banner = [](const QString &text) {
        return "\n - - - - - - - - - - " + text + " - - - - - - - - - - \n";
    };
    console::logTraffic(banner(title));
    console::logTraffic(record);
    console::logTraffic(banner(" END"));
}

}  // namespace

void log(const HTTPRequest &request)
{
    if (!console::isTracingTraffic())
        return;  // Each poll would build its record for no one.
    const QUrl url = masked(request.url);
    // One arg call with all five texts fills the placeholders in a single pass, so a "%20" in the
    // URL is not taken for one.
    QString record = QString("%1\n\n%2 %3?%4 HTTP/1.1\n\nHOST: %5\n\n")
                         .arg(url.toString(QUrl::FullyEncoded), rawValue(request.method), url.path(QUrl::FullyEncoded),
                              url.query(QUrl::FullyEncoded), url.host());
    for (const auto &[name, value] : request.headers.asKeyValueRange())
        record += name + ": " + (name.compare(u"loginToken", Qt::CaseInsensitive) == 0 ? mask : value) + '\n';
    if (request.body)
        record += "\n " + QString::number(request.body->size());
    writeRecord("REQUEST", record);
}

void log(const QUrl &responseURL, const QByteArray &data)
{
    if (!console::isTracingTraffic())
        return;
    writeRecord("RESPONSE", masked(responseURL).toString(QUrl::FullyEncoded) + "\n\n" + QString::number(data.size()));
}

void logFailure(const QUrl &url, const QString &error)
{
    if (!console::isTracingTraffic())
        return;
    writeRecord("NO RESPONSE", masked(url).toString(QUrl::FullyEncoded) + "\n\n" + error);
}

}  // namespace kivra::NetworkLogger
