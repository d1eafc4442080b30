#pragma once

#include <QString>

namespace kivra::test {

/// A path inside the checkout, such as "demo/replies".
QString sourcePath(const QString &relative);

/// A path inside the build folder, such as "bin/kivra-demo".
QString buildPath(const QString &relative);

}  // namespace kivra::test
