#include "platform/opener.h"

#include "base/address.h"
#include "base/console.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

namespace kivra {

namespace {

bool isTelephoneNumber(const QUrl &url)
{
    static const QRegularExpression number(R"(^\+?[0-9][0-9 ().,*-]*$)");
    return !url.hasQuery() && !url.hasFragment() && number.match(url.path()).hasMatch();
}

/// A message to write, with nothing that the mail program would take from the disk or send by itself: an
/// attachment, a reply address or a header of another name is refused.
bool isPlainMail(const QUrl &url)
{
    static const QStringList fields{"subject", "body", "cc", "bcc"};
    if (url.hasFragment() || url.path().contains('/'))
        return false;
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems();
    return std::ranges::all_of(items, [](const auto &item) { return fields.contains(item.first.toLower()); });
}

}  // namespace

bool Opener::canOpen(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return isWebAddress(url);
    if (scheme == u"tel")
        return isTelephoneNumber(url);
    if (scheme == u"mailto")
        return isPlainMail(url);
    return false;
}

bool Opener::open(const QUrl &url)
{
    if (!canOpen(url)) {
        // Only the scheme: the rest of the address may carry the customer's data.
        console::log(u"An address of the scheme \"%1\" was not opened: only web addresses, telephone numbers and "
                     u"plain e-mail are."_qs.arg(url.scheme().left(32)));
        return false;
    }
    return launch(url);
}

bool SystemOpener::launch(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace kivra
