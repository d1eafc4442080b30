#pragma once

#include "ui/web/web_view.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace kivra {

/// Builds the pages of web rows, notices and annotations, and the views that show and measure them.
///
/// A page carries the script object `App`, whose functions post to the six handlers that the bridge knows:
/// `handleFAQLink(id, param, text)` to "FAQ", `sendMsgToChatWeb(text)` to "Msg", `goToPXW(resetPW)` to "PXW",
/// `sendMsg(text)` to "SendMsg", `handleActLink(id, text)` to "Act" and `doAA(text)` to "AA". Whoever shows the page
/// asks for a view with the names that it serves, and serves them.
class WebViewManager {
public:
    /// Every name that the script object posts to.
    static const QStringList handlerNames;

    WebViewManager();

    /// A whole page in the font, colour and line height of the chat. The body is HTML and goes in as it is.
    QString createHTMLString(const QString &body, const QFont &font, const QColor &color, double lineHeight) const;

    /// The scripts of the views that show and measure the chat's pages: the handlers named and the measuring script,
    /// which keeps a page inside the width of its row.
    static PageScripts pageScripts(const QStringList &names = {});

    /// A view of that width and no height that does not scroll, whose pages may post to the names, with the
    /// measuring script; from the pool when one waits there. Give it back with recycle() when done.
    static WebView *getWebView(int width, const QStringList &names = {});

    /// Lets a view serve another page.
    static void recycle(WebView *view);

    /// Where the measuring script lies, when there is one.
    static std::optional<QString> jsFilePath();

private:
    QString m_head;
    QString m_js;
};

/// A view that lays pages out at its width without being seen, so that they can be measured.
WebView *measuringWebView(int width);

}  // namespace kivra
