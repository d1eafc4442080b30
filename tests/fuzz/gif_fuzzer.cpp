// Takes the bytes of a picture that a bank names as a GIF the whole way that the chat decodes it: the screen its
// header states, and frame after frame drawn at a size shown, round to the first again. Any crash, sanitizer report,
// hang or exhausted memory on the way is a fault; so is a frame that is not of the size that the decoder promised.

#include "ui/kit/gif_frames.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivra;
    const QByteArray gif(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The sizes of a row's picture and of a large one: shrinking and drawing as it is take different roads.
    for (const QSize shown : {QSize(40, 30), QSize(300, 200)}) {
        GifFrames frames(gif, shown);
        // Past the last frame once, so that the way back to the first is taken too.
        for (int frame = 0; frame < 12 && frames.screen().isValid(); ++frame) {
            const GifFrames::Frame next = frames.next();
            if (next.image.isNull())
                break;
            if (next.image.size() != frames.size())
                std::abort();
        }
    }
    return 0;
}
