/*
 * Declares the functions that report the SDK's version and build.
 */
#pragma once

#include <QString>

namespace kivra {

QString sdkVersion();
QString sdkBuild();

}  // namespace kivra
