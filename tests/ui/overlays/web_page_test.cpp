/*
 * Pushes the web page screen onto the chat's navigation controller, once without an address and
 * once with a page served from this machine. The small server must be up before the screen is
 * given its address, as it picks its own port and stores its address in the settings. Loading and
 * scripts run in real time, so the tests wait for their results instead of advancing the clock.
 */
#include "overlay_fixture.h"
#include "settings/settings.h"
#include "ui/overlays/clicked_web_view_controller.h"
#include "ui/web/web_view.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace kivra::test {
namespace {

/// Serves one tall page over plain HTTP on the loopback.
class PageServer {
public:
    PageServer()
    {
        // With no port given, the system chooses a free one; url() is therefore valid only after
        // this call.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // The request is read and dropped: whatever path is asked for gets the same page.
                socket->readAll();
                const QByteArray page =
                    "<html><head><title>分行公告</title></head>"
                    "<body style='margin:0;font:18px sans-serif;color:#3A3A3A'><div style='height:40px;"
                    "background:#34BC6A'></div><div style='padding:16px;height:3000px'>"
                    "<h3>分行公告</h3><p>三月十五日起，信義分行營業時間調整為上午九點至下午四點。</p></div>"
                    "</body></html>";
                // Content-Length counts bytes, and size() on the byte array gives just that; the
                // Chinese text has fewer characters than bytes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                              "Content-Length: " +
                              QByteArray::number(page.size()) + "\r\n\r\n" + page);
                // Qt closes the connection only after the pending bytes are written, so the page
                // is not cut off.
                socket->disconnectFromHost();
            });
        });
        storeSettings({.flowApiUrl = url().toString()});  // A page of this machine's is the bank's or none.
    }
    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/notice").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};

class WebPage : public OverlayScreen {
public:
    WebPage() { allowWarning("No suitable graphics backend found"); }  // Said of the software renderer.
};

QVariant evaluate(WebView &view, const QString &script)
{
    // runJavaScript answers later through its callback. The optional tells "no answer yet" from a
    // script whose value is itself empty.
    std::optional<QVariant> result;
    view.page()->runJavaScript(script, [&](const QVariant &value) { result = value; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(QVariant());
}

TEST_F(WebPage, WithoutAnAddressThePageStaysWhiteAndEmpty)
{
    auto *page = new ClickedWebViewController;
    controller->push(page);
    advance(1s);
    EXPECT_EQ(page->title(), "");
    EXPECT_EQ(QColor(page->grab().toImage().pixel(page->width() / 2, page->height() / 2)), QColor(palette::white));
}

TEST_F(WebPage, AnAddressIsShownFromALittleBelowItsTopAndTheTitleIsTakenAtAppearance)
{
    PageServer server;
    auto *page = new ClickedWebViewController;
    // The address is set before the push, so that it is there when the screen appears.
    page->openURL = server.url();
    controller->push(page);
    advance(1s);
    EXPECT_EQ(page->title(), "") << "Nothing had loaded when it appeared";
    ASSERT_TRUE(page->webView());
    // Polls until the page has loaded and scrolled by 20. That is possible because the body is
    // 3000 pixels high.
    ASSERT_TRUE(waitUntil([&] { return evaluate(*page->webView(), "window.scrollY").toInt() == 20; }));
    EXPECT_EQ(evaluate(*page->webView(), "document.documentElement.style.paddingTop").toString(), "20px");
    // The document has a title and is loaded by now, but the screen read it at its appearance and
    // does not follow later changes.
    EXPECT_EQ(page->title(), "");
    EXPECT_EQ(page->webView()->geometry(), page->rect());
    pumpFor(300ms);  // For the scrolled page to be painted.
    expectWellDrawn(*this, screen(), "overlay_web_page");
}

}  // namespace
}  // namespace kivra::test
