#include "bank/gif/gif_writer.h"

#include <algorithm>
#include <vector>

namespace kivra::bank::gif {

namespace {

void appendWord(QByteArray &out, int value)  // Little-endian.
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

/// The indices as GIF's LZW codes, in sub-blocks of up to 255 bytes, for codes that start one bit wider than
/// `minimumCodeSize`. A clear code starts again whenever the table of 4,096 strings is full.
QByteArray lzw(const QByteArray &indices, int minimumCodeSize)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    constexpr int largestCode = 4095;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    int codeSize = minimumCodeSize + 1;
    const auto put = [&](int code) {
        buffer |= static_cast<quint32>(code) << bits;
        bits += codeSize;
        while (bits >= 8) {
            bytes.append(static_cast<char>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    // The code of a known string followed by one index, at the string's code * clearCode + the index; -1 for none.
    std::vector<qint16> codes(static_cast<std::size_t>(largestCode + 1) * clearCode, -1);
    int next = endCode + 1;
    // The reader adds one entry after each code but the first: the width grows when its table reaches the next power
    // of two, which is one entry later than this table.
    const auto grow = [&] {
        ++next;
        if (next > (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };
    put(clearCode);
    int prefix = -1;
    for (const char each : indices) {
        const int index = static_cast<uchar>(each);
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        qint16 &longer = codes[static_cast<std::size_t>(prefix) * clearCode + index];
        if (longer >= 0) {
            prefix = longer;
            continue;
        }
        put(prefix);
        longer = static_cast<qint16>(next);
        grow();
        if (next > largestCode) {
            put(clearCode);
            std::ranges::fill(codes, qint16{-1});
            next = endCode + 1;
            codeSize = minimumCodeSize + 1;
        }
        prefix = index;
    }
    if (prefix >= 0) {
        put(prefix);
        grow();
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

/// Bits an index for a table of that many colours: at least 1.
int depthFor(qsizetype colours)
{
    int depth = 1;
    while ((1 << depth) < colours && depth < 8)
        ++depth;
    return depth;
}

void appendTable(QByteArray &out, const QList<QRgb> &palette, int depth)
{
    for (int index = 0; index < (1 << depth); ++index) {
        const QRgb colour = palette.value(index, qRgb(0, 0, 0));
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
}

/// The rows in the order of GIF's four interlaced passes.
QByteArray interlace(const QByteArray &indices, int width, int height)
{
    QByteArray out;
    for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int row = start; row < height; row += step)
            out.append(indices.mid(qsizetype{row} * width, width));
    }
    return out;
}

}  // namespace

QByteArray animation(QSize size, const QList<QRgb> &palette, const QList<Frame> &frames)
{
    const int depth = depthFor(palette.size());  // Bits a colour index: the table holds 2^depth colours.
    QByteArray out("GIF89a");
    appendWord(out, size.width());
    appendWord(out, size.height());
    out.append(static_cast<char>(0xF0 | (depth - 1)));  // A global table, of 8 bits a primary.
    out.append('\0');
    out.append('\0');
    appendTable(out, palette, depth);
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const Frame &frame : frames) {
        const QRect area = frame.area.isEmpty() ? QRect({}, size) : frame.area;
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>((frame.disposal & 0x07) << 2 | (frame.transparent >= 0 ? 1 : 0)));
        appendWord(out, frame.hundredths);
        out.append(static_cast<char>(std::max(frame.transparent, 0)));
        out.append('\0');
        out.append(',');
        appendWord(out, area.x());
        appendWord(out, area.y());
        appendWord(out, area.width());
        appendWord(out, area.height());
        const int frameDepth = frame.palette.isEmpty() ? depth : depthFor(frame.palette.size());
        out.append(
            static_cast<char>((frame.palette.isEmpty() ? 0 : 0x80 | (frameDepth - 1)) | (frame.interlaced ? 0x40 : 0)));
        if (!frame.palette.isEmpty())
            appendTable(out, frame.palette, frameDepth);
        const int codeSize = std::max(2, frameDepth);  // GIF's least.
        out.append(static_cast<char>(codeSize));
        out.append(
            lzw(frame.interlaced ? interlace(frame.indices, area.width(), area.height()) : frame.indices, codeSize));
        out.append('\0');
    }
    out.append(';');
    return out;
}

QByteArray fromOnePixel(QSize screen, int frames, int side)
{
    QList<Frame> shown{{QByteArray(1, '\0'), 0, {0, 0, 1, 1}}};
    for (int frame = 1; frame < frames; ++frame) {
        const int x = (frame * 997) % std::max(screen.width() - side + 1, 1);
        const int y = (frame * 991) % std::max(screen.height() - side + 1, 1);
        shown.append({QByteArray(qsizetype{side} * side, char(1 + frame % 2)), 0, {x, y, side, side}});
    }
    return animation(screen, {qRgb(0x2a, 0x9d, 0x8f), qRgb(0xe9, 0xc4, 0x6a), qRgb(0xe7, 0x6f, 0x51)}, shown);
}

}  // namespace kivra::bank::gif
