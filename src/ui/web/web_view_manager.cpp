/*
 * Wraps HTML bodies into whole pages and hands out the web views that show or measure them. The
 * script in a page posts to handlers by name, while a view hears only the names that it was taken
 * with, so the page and its view must agree on them. Views are taken from the shared web engine
 * and go back to it when their owner is done.
 */
#include "ui/web/web_view_manager.h"

#include "base/text.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/web/web_engine.h"

#include <QFile>

namespace kivra {

namespace {

// Read on the first call and kept for the rest of the run. A missing or unreadable file gives an
// empty text, which is kept too, so a later call does not try again.
const QString &measuringScript()
{
    static const QString source = [] {
        const std::optional<QString> path = WebViewManager::jsFilePath();
        QFile file(path.value_or(QString()));
        return path && file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

}  // namespace

// These must match the names spelled out in the constructor's script: a name changed in one place
// alone leaves its function posting to a handler that no view was made for.
const QStringList WebViewManager::handlerNames{"FAQ", "Msg", "PXW", "SendMsg", "Act", "AA"};

// The functions look their handler up when they are called, so defining `App` needs no handler,
// and a page that is only measured can carry the same script.
WebViewManager::WebViewManager()
    : m_head(R"(<meta charset="UTF-8">)"
             "\n"
             R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
      m_js("var App = {\n"
           "    'handleFAQLink': function(id, param, text) {\n"
           "        window.webkit.messageHandlers.FAQ.postMessage({id, param, text})\n"
           "    },\n"
           "    'sendMsgToChatWeb': function(text) {\n"
           "        window.webkit.messageHandlers.Msg.postMessage(text)\n"
           "    },\n"
           "    'goToPXW' : function(resetPW) {\n"
           "        window.webkit.messageHandlers.PXW.postMessage(resetPW)\n"
           "    },\n"
           "    'sendMsg': function(text) {\n"
           "        window.webkit.messageHandlers.SendMsg.postMessage(text)\n"
           "    },\n"
           "    'handleActLink': function(id, text) {\n"
           "        window.webkit.messageHandlers.Act.postMessage({id, text})\n"
           "    },\n"
           "    'doAA': function(text) {\n"
           "        window.webkit.messageHandlers.AA.postMessage(text)\n"
           "    },\n"
           "}")
{}

QString WebViewManager::createHTMLString(const QString &body, const QFont &font, const QColor &color,
                                         double lineHeight) const
{
    // The font needs its size set in pixels, since QFont::pixelSize() answers -1 for one set in
    // points. The script comes after the body, so `App` is there for a later tap but not for a
    // script that runs inside the body while it is parsed.
    return "<!DOCTYPE html>\n<html lang=\"zh-Hant-TW\">\n<head>\n    " + m_head +
           "\n</head>\n<body style=\"\n    font-family:" + fonts::faceName(font) +
           ";\n    color:" + toHexString(color) + ";\n    font-size: " + decimalText(font.pixelSize()) +
           "px;\n    margin: 0;\n    display: inline-block;\n    margin-top: 0px;\n    margin-left: 0px;\n    "
           "line-height: " +
           decimalText(lineHeight) + "px;\n\">\n    " + body + "\n</body>\n<script type=\"text/javascript\">\n    " +
           m_js + "\n</script>\n</html>";
}

PageScripts WebViewManager::pageScripts(const QStringList &names)
{
    // The script is the same text on each call, so two results are equal exactly when their names
    // are, order included: {"FAQ", "Msg"} differs from {"Msg", "FAQ"}.
    return {names, measuringScript()};
}

WebView *WebViewManager::getWebView(int width, const QStringList &names)
{
    WebView *view = WebEngine::shared().takeView(pageScripts(names));
    // Scrolling and size are set on each call, so that nothing depends on how a pooled view was
    // left by its last owner.
    view->setScrollEnabled(false);
    view->setGeometry(0, 0, width, 0);
    return view;
}

void WebViewManager::recycle(WebView *view)
{
    // Without an engine there is no pool to take the view, so it is deleted here. Either way the
    // caller must not use the pointer again.
    if (WebEngine *engine = WebEngine::ifStarted())
        engine->giveBack(view);
    else
        delete view;
}

std::optional<QString> WebViewManager::jsFilePath()
{
    static const std::optional<QString> path = [] {
        const QString resource = ":/kivra/scripts/kivra.js";
        return QFile::exists(resource) ? std::optional(resource) : std::nullopt;
    }();
    return path;
}

// The view is taken with no handler names, so its pages can post to none. The attribute has to be
// set before show(), or the view would appear on screen.
WebView *measuringWebView(int width)
{
    WebView *view = WebViewManager::getWebView(width);
    // Without being shown it would lay out at width 0; at height 0 the page would not lay out at all.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->setGeometry(0, 0, width, 1);
    view->show();
    return view;
}

}  // namespace kivra
