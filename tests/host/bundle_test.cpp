#include "support/paths.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kivra::test {
namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The demo answers from the copies of the sample replies beside its program: a sample that was rewritten reaches
/// them at the next build, though nothing of the program itself was built again.
TEST(DemoBundle, HoldsEverySampleAsItIsWritten)
{
    const QDir samples(sourcePath("demo/replies"));
    const QDir bundle(buildPath("bin/replies"));
    const QStringList names = samples.entryList({"mock_*.json"}, QDir::Files, QDir::Name);
    ASSERT_THAT(names, testing::Contains("mock_pdf_viewer.json"));
    for (const QString &name : names) {
        const QByteArray written = contentsOf(samples.filePath(name));
        EXPECT_FALSE(written.isEmpty()) << name.toStdString();
        EXPECT_TRUE(contentsOf(bundle.filePath(name)) == written) << name.toStdString() << " is not as written";
    }
}

}  // namespace
}  // namespace kivra::test
