#include "platform/opener.h"

#include "base/address.h"
#include "base/console.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

namespace kivra {

namespace {

/// Whether the text holds a character that no address shows: a line break, a tab, any other control of C0 or C1, or
/// delete. A handler may read one as the end of the address, and what follows as an argument or a header of its own.
bool hasControl(const QString &text)
{
    return std::ranges::any_of(
        text, [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); });
}

bool isTelephoneNumber(const QUrl &url)
{
    // The number matches whole: `$` alone would let a final line break through.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(R"(\+?[0-9][0-9 ().,*-]*)"));
    return !url.hasQuery() && !url.hasFragment() && number.match(url.path(QUrl::FullyDecoded)).hasMatch();
}

/// A message to write, with nothing that the mail program would take from the disk or send by itself: an
/// attachment, a reply address or a header of another name is refused.
bool isPlainMail(const QUrl &url)
{
    static const QStringList fields{"subject", "body", "cc", "bcc"};
    if (url.hasFragment() || url.path().contains('/') || hasControl(url.path(QUrl::FullyDecoded)))
        return false;
    // Only the body may break its lines; a break in the subject or a copy's address would start another header.
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    return std::ranges::all_of(items, [](const auto &item) {
        const QString name = item.first.toLower();
        return fields.contains(name) && (name == u"body" || !hasControl(item.second));
    });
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
