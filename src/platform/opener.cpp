#include "platform/opener.h"

#include <QDesktopServices>
#include <QStringList>

namespace kivra {

bool Opener::canOpen(const QUrl &url)
{
    static const QStringList refused{"file", "qrc", "data", "javascript"};
    const bool isBarePath = url.scheme().size() < 2;  // A single letter is a drive.
    return url.isValid() && !isBarePath && !refused.contains(url.scheme());
}

bool SystemOpener::launch(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace kivra
