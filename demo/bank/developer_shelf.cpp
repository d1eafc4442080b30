#include "bank/developer_shelf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace kivra::bank {

namespace {

constexpr int pictureWidth = 260;
constexpr int pictureHeight = 180;
constexpr int scratchFrames = 10;

QRgb mix(QRgb from, QRgb to, double amount)
{
    const auto channel = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

/// A gift box with a ribbon on a mint ground with a few sparkles, one point at a time.
QRgb prizeAt(int x, int y)
{
    const double u = static_cast<double>(x) / pictureWidth;
    const double v = static_cast<double>(y) / pictureHeight;
    const QRgb ground = mix(qRgb(0xe8, 0xf0, 0xe8), qRgb(0x98, 0xe3, 0xba), v * 0.8);
    const auto sparkle = [&](double cu, double cv, double size) {
        return std::abs(u - cu) * 2.2 + std::abs(v - cv) * 3 < size;
    };
    if (sparkle(0.18, 0.22, 0.05) || sparkle(0.84, 0.3, 0.04) || sparkle(0.76, 0.78, 0.03))
        return qRgb(0xe9, 0xc4, 0x6a);
    const bool inLid = u > 0.3 && u < 0.7 && v > 0.34 && v < 0.46;
    const bool inBox = u > 0.33 && u < 0.67 && v >= 0.46 && v < 0.84;
    const bool inRibbon = std::abs(u - 0.5) < 0.035 && v > 0.34 && v < 0.84;
    const bool inBow = std::pow((u - 0.44) / 0.07, 2) + std::pow((v - 0.27) / 0.07, 2) < 1 ||
                       std::pow((u - 0.56) / 0.07, 2) + std::pow((v - 0.27) / 0.07, 2) < 1;
    if (inRibbon || inBow)
        return qRgb(0xec, 0x46, 0x4a);
    if (inLid)
        return qRgb(0x26, 0xa8, 0x62);
    if (inBox)
        return mix(qRgb(0x34, 0xbc, 0x6a), qRgb(0x1e, 0x7a, 0x47), (v - 0.46) / 0.38);
    if (std::abs(v - 0.86) < 0.015 && u > 0.28 && u < 0.72)
        return qRgb(0x8f, 0xb8, 0x9b);
    return ground;
}

/// The silver coat of the card: thin diagonal glints on silver, in colours that the GIF's palette holds exactly.
QRgb coatAt(int x, int y)
{
    const int stripe = (x + y) % 16;
    if (stripe < 2)
        return qRgb(0xff, 0xff, 0xff);
    return stripe < 5 ? qRgb(0x99, 0x99, 0x99) : qRgb(0xcc, 0xcc, 0xcc);
}

/// The colour of the 6 × 6 × 6 cube nearest to the point.
uchar cubeIndex(QRgb colour)
{
    const auto level = [](int value) { return (value * 5 + 127) / 255; };
    return static_cast<uchar>(level(qRed(colour)) * 36 + level(qGreen(colour)) * 6 + level(qBlue(colour)));
}

void appendWord(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

/// LZW data that never grows its table: nine-bit codes, with a clear code often enough. Every decoder reads it.
QByteArray lzwWithoutCompression(const QByteArray &indices)
{
    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    constexpr int run = 250;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    const auto put = [&](int code) {
        buffer |= static_cast<quint32>(code) << bits;
        bits += 9;
        while (bits >= 8) {
            bytes.append(static_cast<char>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (qsizetype at = 0; at < indices.size(); ++at) {
        if (at % run == 0)
            put(clearCode);
        put(static_cast<uchar>(indices[at]));
    }
    put(endCode);
    if (bits > 0)
        bytes.append(static_cast<char>(buffer & 0xFF));

    QByteArray blocks;
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const QByteArray block = bytes.mid(at, 255);
        blocks.append(static_cast<char>(block.size()));
        blocks.append(block);
    }
    return blocks;
}

QByteArray gif(const QList<QList<QRgb>> &frames, int width, int height, int delayHundredths)
{
    QByteArray out("GIF89a");
    appendWord(out, width);
    appendWord(out, height);
    out.append(static_cast<char>(0xF7));  // A global table of 256 colours.
    out.append('\0');
    out.append('\0');
    for (int index = 0; index < 256; ++index) {
        const int r = index < 216 ? index / 36 * 51 : 0;
        const int g = index < 216 ? index / 6 % 6 * 51 : 0;
        const int b = index < 216 ? index % 6 * 51 : 0;
        out.append(static_cast<char>(r));
        out.append(static_cast<char>(g));
        out.append(static_cast<char>(b));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // Loops for ever.
    for (const QList<QRgb> &frame : frames) {
        out.append("\x21\xF9\x04\x00", 4);
        appendWord(out, delayHundredths);
        out.append("\x00\x00", 2);
        out.append(',');
        appendWord(out, 0);
        appendWord(out, 0);
        appendWord(out, width);
        appendWord(out, height);
        out.append('\0');
        out.append('\x08');
        QByteArray indices;
        indices.reserve(frame.size());
        for (const QRgb colour : frame)
            indices.append(static_cast<char>(cubeIndex(colour)));
        out.append(lzwWithoutCompression(indices));
        out.append('\0');
    }
    out.append(';');
    return out;
}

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
    const QByteArray ownAddress = bank.url("").toString(QUrl::StripTrailingSlash).toUtf8();
    QJsonArray listing;
    for (const QString &name : QDir(folder).entryList({"mock_*.json"}, QDir::Files, QDir::Name)) {
        listing.append(QJsonObject{{"name", name}, {"type", "file"}, {"download_url", base + name}});
        const QByteArray contents = readFile(QDir(folder).filePath(name)).replace("{bank}", ownAddress);
        server.on("GET", "/dev/mock/" + name.toUtf8(),
                  [contents](const ReceivedRequest &) { return Reply{.body = contents}; });
    }
    const QByteArray listed = QJsonDocument(listing).toJson(QJsonDocument::Compact);
    server.on("GET", "/dev/mock", [listed](const ReceivedRequest &) { return Reply{.body = listed}; });
    const QByteArray picture = prizePicture();
    server.on("GET", "/dev/prize/main.png",
              [picture](const ReceivedRequest &) { return Reply{.body = picture, .contentType = "image/png"}; });
    const QByteArray animation = scratchAnimation();
    server.on("GET", "/dev/prize/scratch.gif",
              [animation](const ReceivedRequest &) { return Reply{.body = animation, .contentType = "image/gif"}; });
}

QByteArray prizePicture()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x)
            image.setPixel(x, y, prizeAt(x, y));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray scratchAnimation()
{
    // A coin sweeps across the card from left to right, row after row, and the prize shows where it passed.
    QList<QList<QRgb>> frames;
    for (int frame = 1; frame <= scratchFrames; ++frame) {
        const double scratched = static_cast<double>(frame) / scratchFrames;
        QList<QRgb> points;
        points.reserve(pictureWidth * pictureHeight);
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x) {
                const double along =
                    (static_cast<double>(x) / pictureWidth + static_cast<double>(y) / pictureHeight) / 2;
                const double wobble = std::sin(y * 0.35) * 0.02;
                points.append(along + wobble < scratched ? prizeAt(x, y) : coatAt(x, y));
            }
        }
        frames.append(points);
    }
    return gif(frames, pictureWidth, pictureHeight, 25);
}

}  // namespace kivra::bank
