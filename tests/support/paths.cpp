#include "support/paths.h"

namespace kivra::test {

QString sourcePath(const QString &relative)
{
    return KIVRA_SOURCE_DIR "/" + relative;
}

QString buildPath(const QString &relative)
{
    return KIVRA_BUILD_DIR "/" + relative;
}

}  // namespace kivra::test
