#include "support/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivra::test {

namespace {

/// Seen from the folder of the running program, one below the build's folder as every test program is.
QString fromPrograms(const QString &toFolder, const QString &relative)
{
    static const QDir programs = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absoluteDir();
    return QDir::cleanPath(programs.filePath(toFolder + '/' + relative));
}

}  // namespace

QString sourcePath(const QString &relative)
{
    return fromPrograms(KIVRA_SOURCE_FROM_PROGRAMS, relative);
}

QString buildPath(const QString &relative)
{
    return fromPrograms(KIVRA_BUILD_FROM_PROGRAMS, relative);
}

}  // namespace kivra::test
