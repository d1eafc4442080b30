/*
 * Prepares, once at construction, the routes under "/dev/" on the bank's HTTPS server: a JSON
 * listing of a folder's sample files, the text of each file, and two pictures. Each answer is made
 * in advance and copied into its route's handler, so a request reads nothing from disk, and a
 * later change of file or day does not show.
 */
#include "bank/developer_shelf.h"
#include "bank/sample_replies.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kivra::bank {

namespace {

// A file that cannot be opened reads as empty, just like an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

DeveloperShelf::DeveloperShelf(StandInBank &bank, const QString &folder) : m_listAddress(bank.url("/dev/mock"))
{
    HttpsServer &server = bank.server();
    const QString base = bank.url("/dev/mock/").toString();
    // Without its trailing slash, so that a text such as "{bank}/dev/prize/main.png" does not end
    // up with two.
    const QByteArray ownAddress = bank.url("").toString(QUrl::StripTrailingSlash).toUtf8();
    QJsonArray listing;
    for (const QString &name : QDir(folder).entryList({"mock_*.json"}, QDir::Files, QDir::Name)) {
        listing.append(QJsonObject{{"name", name}, {"type", "file"}, {"download_url", base + name}});
        const QByteArray contents =
            asOfDay(readFile(QDir(folder).filePath(name)), bank->today()).replace("{bank}", ownAddress);
        server.on("GET", "/dev/mock/" + name.toUtf8(),
                  [contents](const ReceivedRequest &) { return Reply{.body = contents}; });
    }
    const QByteArray listed = QJsonDocument(listing).toJson(QJsonDocument::Compact);
    server.on("GET", "/dev/mock", [listed](const ReceivedRequest &) { return Reply{.body = listed}; });
    const QByteArray picture = prizePicture();
    server.on("GET", "/dev/prize/main.png",
              [picture](const ReceivedRequest &) { return Reply{.body = picture, .contentType = "image/png"}; });
    // The reveal names the prize that the sample answer of the draw names.
    static const QRegularExpression won(QStringLiteral("抽中「([^」]{1,16})」"));
    const QString result = QString::fromUtf8(readFile(QDir(folder).filePath("mock_prize_draw_result.json")));
    // When the sample is missing or names no prize, nothing is captured and the animation is made
    // for an empty name.
    const QByteArray animation = scratchAnimation(won.match(result).captured(1));
    server.on("GET", "/dev/prize/scratch.gif",
              [animation](const ReceivedRequest &) { return Reply{.body = animation, .contentType = "image/gif"}; });
}

}  // namespace kivra::bank
