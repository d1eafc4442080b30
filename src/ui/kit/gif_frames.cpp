/*
 * Decodes a GIF one frame at a time onto a canvas that may be smaller than its screen. The
 * constructor scans the blocks once for the screen, the frame count and the first block, and maps
 * screen pixels to canvas pixels. Each next() then walks on from m_at, draws a frame over what the
 * earlier ones left, and starts again when the blocks run out. Frames have to be drawn in order,
 * since each relies on the canvas and on the disposal noted for the one before.
 */
#include "ui/kit/gif_frames.h"

#include "ui/kit/image.h"

#include <algorithm>

namespace kivra {

namespace {

constexpr char imageSeparator = 0x2c;
constexpr char extensionIntroducer = 0x21;
constexpr quint8 graphicControlLabel = 0xf9;
constexpr int screenAt = 6;       // After "GIF89a".
constexpr int firstTableAt = 13;  // After the screen's descriptor.
constexpr int largestCodeBits = 12;

int sideAt(const QByteArray &bytes, qsizetype at)  // Little-endian.
{
    // char may be signed, hence the casts: the bytes 0x2c 0x01 give 44 + 256 = 300. The caller
    // makes sure that both bytes are there.
    return static_cast<quint8>(bytes[at]) + 256 * static_cast<quint8>(bytes[at + 1]);
}

/// The bytes of a colour table of the size that the flags state, when it is there.
qsizetype tableBytes(quint8 flags)
{
    // The low three bits give the size: flags 0x82 mean 2 << 2 = 8 colours of three bytes, so 24.
    return (flags & 0x80) ? 3 * (qsizetype{2} << (flags & 0x07)) : 0;
}

/// Past a run of data sub-blocks and the empty one that ends it; -1 when the GIF ends first.
qsizetype skipSubBlocks(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size()) {
        const int length = static_cast<quint8>(bytes[at++]);
        if (length == 0)
            return at;
        at += length;
    }
    return -1;
}

/// What the GIF's blocks say before a pixel is decoded.
struct Outline {
    QSize screen;
    int frames = 0;
    qsizetype firstBlock = 0;
};

Outline outlineOf(const QByteArray &gif)
{
    if (gif.size() < firstTableAt || !(gif.startsWith("GIF87a") || gif.startsWith("GIF89a")))
        return {};
    Outline outline{{sideAt(gif, screenAt), sideAt(gif, screenAt + 2)},
                    0,
                    firstTableAt + tableBytes(static_cast<quint8>(gif[screenAt + 4]))};
    QSize firstFrame;
    qsizetype at = outline.firstBlock;
    while (at >= 0 && at < gif.size()) {
        const char introducer = gif[at];
        if (introducer == extensionIntroducer) {
            at = at + 2 < gif.size() ? skipSubBlocks(gif, at + 2) : -1;
        } else if (introducer == imageSeparator && at + 10 < gif.size()) {
            // The far edges of the first frame stand in for a screen side given as 0: a frame 90
            // wide at left 10 makes the screen 100 wide.
            if (outline.frames++ == 0)
                firstFrame = {sideAt(gif, at + 1) + sideAt(gif, at + 5), sideAt(gif, at + 3) + sideAt(gif, at + 7)};
            // The 11 bytes are the separator, nine bytes of descriptor and the code size, which
            // follows the colour table and comes before the sub-blocks.
            at = skipSubBlocks(gif, at + 11 + tableBytes(static_cast<quint8>(gif[at + 9])));
        } else {
            break;  // The trailer, or what cannot be read.
        }
    }
    if (outline.screen.width() == 0)
        outline.screen.setWidth(firstFrame.width());
    if (outline.screen.height() == 0)
        outline.screen.setHeight(firstFrame.height());
    // QSize counts 0 by 5 as valid, but not a default-made one, and isValid() is what the
    // constructor asks.
    if (outline.screen.isEmpty())
        outline.screen = {};
    return outline;
}

std::vector<QRgb> paletteAt(const QByteArray &gif, qsizetype at, qsizetype bytes)
{
    // With 256 entries whatever the table's size, an index below 256 needs no further check.
    std::vector<QRgb> palette(256, 0);  // Indices past the table are transparent.
    for (qsizetype entry = 0; entry < std::min<qsizetype>(bytes / 3, 256) && at + 3 * entry + 2 < gif.size(); ++entry) {
        const auto channel = [&](int which) { return static_cast<quint8>(gif[at + 3 * entry + which]); };
        palette[entry] = qRgb(channel(0), channel(1), channel(2));
    }
    return palette;
}

/// For each of `to` places the one of `from` at its middle, and for each of `from` the place that shows it, or -1.
void sample(int from, int to, std::vector<int> &placeOf, std::vector<int> &sourceOf)
{
    placeOf.assign(from, -1);
    sourceOf.resize(to);
    for (int place = 0; place < to; ++place) {
        // From 10 to 4, the sources are 1, 3, 6 and 8, so placeOf[3] is 1 and placeOf[0] stays -1.
        // The result is below `from` for every place. Were `to` greater than `from`, places would
        // share a source and placeOf would keep just the last of them.
        const int source = static_cast<int>((2 * qint64{place} + 1) * from / (2 * qint64{to}));
        sourceOf[place] = source;
        placeOf[source] = place;
    }
}

/// The variable-length codes of a frame, read from its data sub-blocks.
class CodeReader {
public:
    CodeReader(const QByteArray &gif, qsizetype at) : m_gif(gif), m_at(at) {}

    /// -1 when the data ends.
    int read(int bits)
    {
        // Codes come lowest bit first and may straddle bytes and sub-blocks. At most 11 bits are
        // waiting when a byte is added, so 32 bits are ample.
        while (m_bitCount < bits) {
            if (m_blockLeft == 0) {
                if (m_isEnded || m_at >= m_gif.size())
                    return -1;
                m_blockLeft = static_cast<quint8>(m_gif[m_at++]);
                if (m_blockLeft == 0) {
                    // Remembered so that another read does not take the next block's first byte
                    // for a length.
                    m_isEnded = true;
                    return -1;
                }
            }
            if (m_at >= m_gif.size())
                return -1;
            m_bits |= quint32{static_cast<quint8>(m_gif[m_at++])} << m_bitCount;
            m_bitCount += 8;
            --m_blockLeft;
        }
        const int code = static_cast<int>(m_bits & ((1u << bits) - 1));
        m_bits >>= bits;
        m_bitCount -= bits;
        return code;
    }

    /// Where the block after the frame begins; -1 when the GIF ends first.
    qsizetype end() const
    {
        // Works wherever decoding stopped: the rest of the current sub-block and those after it
        // are passed over unread.
        if (m_isEnded)
            return m_at;
        return m_at + m_blockLeft <= m_gif.size() ? skipSubBlocks(m_gif, m_at + m_blockLeft) : -1;
    }

private:
    // A reference, so the bytes must outlive the reader.
    const QByteArray &m_gif;
    qsizetype m_at;
    int m_blockLeft = 0;
    bool m_isEnded = false;
    quint32 m_bits = 0;
    int m_bitCount = 0;
};

/// The rows of a frame in the order in which its pixels come: top to bottom, or in the four passes of an interlaced
/// one.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : m_height(height), m_pass(interlaced ? 0 : plain) { settle(); }

    bool isDone() const { return m_row >= m_height; }
    int row() const { return m_row; }

    void advance()
    {
        m_row += passes[m_pass].step;
        settle();
    }

private:
    struct Pass {
        int start, step;
    };
    static constexpr Pass passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}, {0, 1}};
    static constexpr int lastInterlaced = 3;
    static constexpr int plain = 4;

    /// Moves on to the next pass that has a row left.
    void settle()
    {
        if (m_row == -1)
            m_row = passes[m_pass].start;
        // Low frames skip whole passes: an interlaced frame of height 3 gives row 0, finds no row
        // 4, then gives 2 and 1. A plain frame starts beyond lastInterlaced and never changes
        // pass.
        while (m_row >= m_height && m_pass < lastInterlaced)
            m_row = passes[++m_pass].start;
    }

    int m_height;
    int m_pass;
    int m_row = -1;
};

}  // namespace

GifFrames::GifFrames(QByteArray gif, QSize shown) : m_gif(std::move(gif))
{
    const Outline outline = outlineOf(m_gif);
    if (!outline.screen.isValid() || outline.screen.width() > Image::largestSide ||
        outline.screen.height() > Image::largestSide)
        return;
    // Set only once the size is accepted, since next() gives an empty frame while the screen is
    // invalid.
    m_screen = outline.screen;
    m_frameCount = outline.frames;
    m_firstBlock = outline.firstBlock;
    m_globalPalette = paletteAt(m_gif, firstTableAt, tableBytes(static_cast<quint8>(m_gif[screenAt + 4])));
    m_shown = Image::decodedSize(m_screen, shown);
    // Asked for at twice the shown size, so that next() can smooth the picture down; when both
    // sizes come out equal, it just copies.
    m_canvasSize = Image::decodedSize(m_screen, shown * 2);
    sample(m_screen.width(), m_canvasSize.width(), m_columnOf, m_sourceColumn);
    sample(m_screen.height(), m_canvasSize.height(), m_rowOf, m_sourceRow);
}

QSize GifFrames::screenOf(const QByteArray &gif)
{
    return outlineOf(gif).screen;
}

GifFrames::Frame GifFrames::next()
{
    if (!m_screen.isValid())
        return {};
    // A null canvas means the first call. After a rewind there is just one more try, so a GIF
    // without a frame that can be drawn ends here and does not loop.
    if (m_canvas.isNull() || !drawNextFrame()) {
        rewind();
        if (!drawNextFrame())
            return {};
    }
    Frame frame{m_canvasSize == m_shown ? m_canvas.copy()
                                        : m_canvas.scaled(m_shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                m_control.delay, m_frameCount > 1};
    // A control block holds for one frame. Without this, a following frame that has none would
    // inherit its delay, disposal and transparent index.
    m_control = {};
    return frame;
}

void GifFrames::rewind()
{
    m_canvas = QImage(m_canvasSize, QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(Qt::transparent);
    m_saved = {};
    m_at = m_firstBlock;
    m_pending = {};
    m_control = {};
}

bool GifFrames::drawNextFrame()
{
    const QByteArray &gif = m_gif;
    while (m_at >= 0 && m_at < gif.size()) {
        const char introducer = gif[m_at];
        if (introducer == extensionIntroducer && m_at + 2 < gif.size()) {
            const auto label = static_cast<quint8>(gif[m_at + 1]);
            // The block must state its length of 4: flags, two bytes of delay and the transparent
            // index.
            if (label == graphicControlLabel && m_at + 7 < gif.size() && gif[m_at + 2] == 4) {
                const auto flags = static_cast<quint8>(gif[m_at + 3]);
                const int method = (flags >> 2) & 0x07;
                // Flags 0x09 give method 2, clear, and a transparent index. GIF counts delays in
                // hundredths of a second, so 10 becomes 100 milliseconds. Without a transparent
                // index, -1 matches no pixel.
                m_control = {method == 2   ? Disposal::clear
                             : method == 3 ? Disposal::restore
                                           : Disposal::keep,
                             Duration(10 * sideAt(gif, m_at + 4)),
                             (flags & 0x01) ? static_cast<quint8>(gif[m_at + 6]) : -1};
            }
            m_at = skipSubBlocks(gif, m_at + 2);
        } else if (introducer == imageSeparator && m_at + 10 < gif.size()) {
            const Descriptor frame{sideAt(gif, m_at + 1), sideAt(gif, m_at + 3), sideAt(gif, m_at + 5),
                                   sideAt(gif, m_at + 7), (static_cast<quint8>(gif[m_at + 9]) & 0x40) != 0};
            const auto flags = static_cast<quint8>(gif[m_at + 9]);
            const qsizetype table = tableBytes(flags);
            // Ends the round as the trailer does, so next() goes back to the first frame.
            if (frame.width > largestFrameSide || frame.height > largestFrameSide)
                return false;
            const std::vector<QRgb> local = table ? paletteAt(gif, m_at + 10, table) : std::vector<QRgb>();
            m_at += 10 + table;
            // The frame before is disposed of only now, as it had to stay in sight until this one.
            // It must happen before the copy below, or restoring would bring that frame back.
            dispose();
            m_pending = {m_control.disposal, canvasArea(frame)};
            if (m_control.disposal == Disposal::restore)
                m_saved = m_canvas.copy();
            drawPixels(frame, table ? local : m_globalPalette, m_control.transparent);
            return true;
        } else {
            return false;  // The trailer, or what cannot be read.
        }
    }
    return false;
}

void GifFrames::dispose()
{
    if (m_pending.kind == Disposal::clear) {
        for (int y = m_pending.area.top(); y <= m_pending.area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(m_canvas.scanLine(y)) + m_pending.area.left(), m_pending.area.width(),
                        QRgb{0});
    } else if (m_pending.kind == Disposal::restore && !m_saved.isNull()) {
        m_canvas = std::exchange(m_saved, {});
    }
    m_pending = {};
}

QRect GifFrames::canvasArea(const Descriptor &frame) const
{
    // The sources ascend, so a binary search finds the places whose source lies in the frame. With
    // sources 1, 3, 6 and 8, a frame at 3 and 4 wide covers places 1 and 2. The span may be empty,
    // and it never reaches past the canvas.
    const auto span = [](const std::vector<int> &sources, int from, int length) {
        const auto first = std::ranges::lower_bound(sources, from);
        const auto last = std::ranges::lower_bound(sources, from + length);
        return std::pair{static_cast<int>(first - sources.begin()), static_cast<int>(last - first)};
    };
    const auto [left, width] = span(m_sourceColumn, frame.left, frame.width);
    const auto [top, height] = span(m_sourceRow, frame.top, frame.height);
    return {left, top, width, height};
}

void GifFrames::drawPixels(const Descriptor &frame, const std::vector<QRgb> &palette, int transparent)
{
    if (m_at >= m_gif.size())
        return;
    const int minimumBits = static_cast<quint8>(m_gif[m_at++]);
    CodeReader codes(m_gif, m_at);
    // Codes start one bit wider than this and may not pass 12 bits. A frame turned down here still
    // moves m_at past its data, so the next one can be found.
    if (minimumBits < 1 || minimumBits >= largestCodeBits || frame.width == 0 || frame.height == 0) {
        m_at = codes.end();
        return;
    }

    // The frame's pixels that the canvas shows: which of a row's, and where.
    std::vector<std::pair<int, int>> shownColumns;
    // Worked out once for all rows; columns beyond the screen or not sampled are left out.
    for (int x = 0; x < frame.width && frame.left + x < m_screen.width(); ++x) {
        if (const int column = m_columnOf[frame.left + x]; column >= 0)
            shownColumns.emplace_back(x, column);
    }
    std::vector<quint16> line(frame.width);
    int filled = 0;
    RowOrder rows(frame.height, frame.interlaced);
    // Gathers indices until a row is full, then paints it if the canvas samples that row. Rows not
    // shown are decoded all the same, since later codes build on earlier ones.
    const auto emitPixel = [&](int index) {
        line[filled++] = static_cast<quint16>(index);
        if (filled < frame.width)
            return;
        filled = 0;
        if (const int y = frame.top + rows.row(); y < m_screen.height() && m_rowOf[y] >= 0) {
            auto *out = reinterpret_cast<QRgb *>(m_canvas.scanLine(m_rowOf[y]));
            for (const auto &[x, column] : shownColumns) {
                // Transparent pixels leave what is beneath. Codes may be wider than a byte, so an
                // index of 256 or more is drawn clear and not looked up.
                if (const int shown = line[x]; shown != transparent)
                    out[column] = shown < 256 ? palette[shown] : 0;
            }
        }
        rows.advance();
    };

    // The codes build a table of runs of pixels, each a known run and one pixel more.
    const int clear = 1 << minimumBits;
    const int endOfData = clear + 1;
    std::vector<quint16> prefix(1 << largestCodeBits), suffix(1 << largestCodeBits);
    std::vector<quint16> run(1 << largestCodeBits);
    for (int code = 0; code < clear; ++code)
        suffix[code] = static_cast<quint16>(code);
    // For minimumBits 2, pixels are codes 0 to 3, clear is 4, the end is 5, and runs start at 6
    // with codes of 3 bits.
    int bits = minimumBits + 1;
    int nextCode = clear + 2;
    int previous = -1;
    int first = 0;
    while (!rows.isDone()) {
        int code = codes.read(bits);
        if (code < 0 || code == endOfData)
            break;
        if (code == clear) {
            bits = minimumBits + 1;
            nextCode = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // After a clear no run is known, so the first code has to be a single pixel.
            if (code >= clear)
                break;
            emitPixel(code);
            previous = first = code;
            continue;
        }
        if (code > nextCode)
            break;
        const int read = code;
        qsizetype length = 0;
        // With clear at 4, code 1 followed at once by code 6 gives this case: the run is 1, 1, and
        // entry 6 is then stored as prefix 1 and suffix 1.
        if (code == nextCode) {  // The run about to be made: the last one and its own first pixel.
            run[length++] = static_cast<quint16>(first);
            code = previous;
        }
        // Follows the prefixes from the run's end to its start, so the run is gathered backwards
        // and emitted from its back.
        while (code >= clear && length < qsizetype(run.size())) {
            run[length++] = suffix[code];
            code = prefix[code];
        }
        if (code >= clear)
            break;
        first = code;
        if (length < qsizetype(run.size()))
            run[length++] = static_cast<quint16>(first);
        // A full table takes no more runs until a clear code comes; the codes stay at 12 bits.
        if (nextCode < (1 << largestCodeBits)) {
            prefix[nextCode] = static_cast<quint16>(previous);
            suffix[nextCode] = static_cast<quint16>(first);
            // With minimumBits 2, the width goes from 3 to 4 bits once nextCode reaches 8.
            if (++nextCode == (1 << bits) && bits < largestCodeBits)
                ++bits;
        }
        previous = read;
        while (length > 0 && !rows.isDone())
            emitPixel(run[--length]);
    }
    // However decoding ended, the walk goes on at the block after this frame; -1 makes the next
    // drawNextFrame() fail.
    m_at = codes.end();
}

}  // namespace kivra
