/*
 * Writes a generated tone as a WAV file into the caller's temporary folder, which must outlive its
 * use.
 */
#include "support/recording.h"

#include <QFile>

namespace kivra::test {

QString writeRecording(const QTemporaryDir &folder, Duration length)
{
    QFile file(folder.filePath("question.wav"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavFile(sweep(length)));
    return file.fileName();
}

}  // namespace kivra::test
