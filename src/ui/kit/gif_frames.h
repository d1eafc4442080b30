#pragma once

#include "platform/scheduler.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <vector>

namespace kivra {

/// The frames of a GIF, decoded one after the other straight into a picture of the size shown, and from the start
/// again after the last. Every frame is drawn on the screen that the GIF's header states, whatever size the frame
/// itself claims: what lies beyond the screen is left out, and a screen larger than the size shown costs the memory of
/// that size only. A frame larger than `largestFrameSide` either way ends the animation before it. It is used by one
/// thread at a time.
class GifFrames {
public:
    struct Frame {
        QImage image;        ///< Null when the GIF could not be read.
        Duration delay{0};   ///< As the GIF states it.
        bool moves = false;  ///< It has more than one frame.
    };

    /// The most pixels that a frame may claim on a side: whatever its screen, decoding one costs at most 16 million.
    static constexpr int largestFrameSide = 4096;

    /// `shown` is the size in pixels that the frames cover where they are shown; when empty, the screen's own.
    GifFrames(QByteArray gif, QSize shown);

    /// The size that the frames are drawn on, in pixels, from the header; invalid when the bytes are no GIF. A header
    /// that states no screen has that of its first frame.
    static QSize screenOf(const QByteArray &gif);

    /// Its screenOf(), or invalid when that is larger than Image::largestSide either way: then no frame is read.
    QSize screen() const { return m_screen; }

    /// The size that next() makes its pictures: the screen's, made smaller to cover the pixels shown.
    QSize size() const { return m_shown; }

    /// The next frame, or the first after the last.
    Frame next();

private:
    struct Disposal {
        enum Kind { keep, clear, restore } kind = keep;
        QRect area;  ///< On the canvas.
    };
    struct Control {
        Disposal::Kind disposal = Disposal::keep;
        Duration delay{0};
        int transparent = -1;
    };
    struct Descriptor {
        int left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
    };

    /// Reads blocks until a frame has been drawn; false at the end of the GIF, or at what cannot be read.
    bool drawNextFrame();
    /// Draws one frame's pixels, with the colours of `palette`, from its code size onwards.
    void drawPixels(const Descriptor &frame, const std::vector<QRgb> &palette, int transparent);
    void rewind();
    void dispose();

    /// The canvas's pixels that show a frame's area of the screen.
    QRect canvasArea(const Descriptor &frame) const;

    QByteArray m_gif;
    QSize m_screen;
    QSize m_canvasSize;  ///< Up to twice the size shown, which smooths what shrinking it to that size drops.
    QSize m_shown;
    int m_frameCount = 0;
    qsizetype m_firstBlock = 0;
    std::vector<QRgb> m_globalPalette;
    /// Which canvas column or row shows each of the screen's, or -1, and which of the screen's each canvas one shows.
    std::vector<int> m_columnOf, m_rowOf, m_sourceColumn, m_sourceRow;

    QImage m_canvas;
    QImage m_saved;  ///< The canvas as the frame that asked to be undone found it.
    qsizetype m_at = 0;
    Disposal m_pending;
    Control m_control;  ///< What the frame about to be drawn asked for.
};

}  // namespace kivra
