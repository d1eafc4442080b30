/*
 * Loads real pages into the web view and checks what passes between a page and the chat: messages,
 * links, files, certificates and the typesetting of text. The fixture borrows a view from the
 * manager, serves handlers that append each message to one list, and gives the view back at the
 * end. A page runs its script and reports by posting, so most tests wait for a number of messages
 * and then compare the list. That count includes what is already in the list, so it is cleared
 * before a second page is awaited. Since waiting proves only that enough came, tests that set an
 * upper bound go on pumping for a while afterwards.
 */
#include "bank/tls/certificate_authority.h"
#include "bank/tls/https_server.h"
#include "content/text_bounds.h"
#include "settings/settings.h"
#include "support/page_check.h"
#include "support/window.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/stack.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <unistd.h>

namespace kivra::test {
namespace {

using Message = std::pair<QString, QJsonValue>;

/// A page shown in a window, as a web row shows it, with a handler for each name that it is told to serve.
class Web : public Fixture {
public:
    // Takes a view made for every name the manager knows. A test that needs fewer names gives this
    // one back first and lets serve() fetch another.
    Web()
    {
        allowWarning("No suitable graphics backend found");  // Said of the software renderer.
        view = WebViewManager::getWebView(240, WebViewManager::handlerNames);
    }
    // Runs before the window is destroyed, so a view that a test placed in the window is handed
    // back while its parent still lives.
    ~Web() override { WebViewManager::recycle(view); }

    /// Serves the names, in a view made for them when it has none.
    void serve(const QStringList &names)
    {
        // The names matter only when a view is made here. A view already held keeps the names it
        // was made with, and a handler for another name is turned down.
        if (!view)
            view = WebViewManager::getWebView(240, names);
        // The name is captured by value, since the handler outlives the loop. The list then shows
        // which handler a message came through as well as its body.
        for (const QString &name : names)
            view->addScriptMessageHandler(
                name, [this, name](const QJsonValue &body, bool) { received.emplace_back(name, body); });
    }

    /// Loads the body into a page of the chat, and waits until the page has posted `count` messages.
    [[nodiscard]] bool show(const QString &body, size_t count)
    {
        view->loadHtml(WebViewManager().createHTMLString(body, fonts::bodyL(), palette::Text::primary, 21));
        // Returns once at least that many have arrived in all. Messages too many are left for the
        // caller's comparison to find.
        return waitUntil([&] { return received.size() >= count; });
    }

    std::unique_ptr<QWidget> window = makeWindow();
    WebView *view = nullptr;
    std::vector<Message> received;
};

QJsonValue json(const char *text)
{
    return jsonOf(text);
}

// One post is made while the page is still being parsed and seven once its document is ready,
// eight in all, and they must arrive in that order. The number is 2^53 - 1, the largest up to
// which a script's numbers hold every integer exactly, so a detour through a shorter type or
// through text would show.
TEST_F(Web, PagesPostToTheBridgeInOrderAndKeepTheirTypes)
{
    serve(WebViewManager::handlerNames);
    ASSERT_TRUE(show(uR"(<script>window.webkit.messageHandlers.AA.postMessage(9007199254740991)</script>
        <p id="t">內容</p>
        <script>
        document.addEventListener('DOMContentLoaded', () => {
            App.handleFAQLink(7, {a: [true, null, 2.5]}, "問題");
            App.sendMsgToChatWeb("一");
            App.goToPXW(false);
            App.sendMsg("");
            App.handleActLink("act-1", "活動");
            App.doAA([1, "二", {}]);
            window.webkit.messageHandlers.Msg.postMessage(undefined);
        });
        </script>)"_qs,
                     8));
    // The types count as much as the values: false stays a boolean, the empty string stays a
    // string, and undefined, which JSON lacks, arrives as null.
    EXPECT_THAT(received, ElementsAre(Message("AA", qint64(9007199254740991)),
                                      Message("FAQ", json(R"({"id":7,"param":{"a":[true,null,2.5]},"text":"問題"})")),
                                      Message("Msg", "一"), Message("PXW", false), Message("SendMsg", ""),
                                      Message("Act", json(R"({"id":"act-1","text":"活動"})")),
                                      Message("AA", json(R"([1,"二",{}])")), Message("Msg", QJsonValue::Null)));
    // An off-the-record profile keeps cookies and cache in memory, so nothing of a page is left on
    // disk.
    EXPECT_TRUE(view->page()->profile()->isOffTheRecord());
}

TEST_F(Web, OnlyTheNamesThatTheOwnerServesExist)
{
    // The exchange leaves null behind, which makes serve() ask for a view with just its own names.
    WebViewManager::recycle(std::exchange(view, nullptr));
    serve({"Msg"});
    ASSERT_TRUE(show(uR"(<script>
        const handlers = window.webkit.messageHandlers;
        let threw = false;
        try { App.handleFAQLink(1, 2, 3); } catch (error) { threw = true; }
        handlers.Msg.postMessage({names: Object.keys(handlers), faq: typeof handlers.FAQ, threw});
        </script>)"_qs,
                     1));
    // A name that is not served is missing altogether, not present and silent: it is neither
    // listed among the keys nor has a type.
    EXPECT_THAT(received, ElementsAre(Message("Msg", json(R"({"names":["Msg"],"faq":"undefined","threw":true})"))));
}

TEST_F(Web, APageCannotReachLocalFiles)
{
    // A real file with content, closed so that it is written out. A refusal then cannot be put
    // down to the file being absent.
    QFile secret(folder.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("secret") > 0);
    secret.close();
    const QString address = QUrl::fromLocalFile(secret.fileName()).toString();
    serve({"Msg"});
    // The literal needs its own delimiter, because the page contains a closing bracket followed by
    // a quote, which would end a plain raw string. The address fills each %1, and four reports are
    // awaited: image, request, fetch and navigation.
    ASSERT_TRUE(show(uR"html(<img src="%1" onload="report('image read')" onerror="report('image refused')">
        <script>
        function report(text) { window.webkit.messageHandlers.Msg.postMessage(text); }
        const request = new XMLHttpRequest();
        request.onload = () => report('request read');
        request.onerror = () => report('request refused');
        try { request.open('GET', '%1'); request.send(); } catch (error) { report('request refused'); }
        setTimeout(() => {
            location.href = '%1';
            setTimeout(() => report('still on ' + location.protocol), 500);
        }, 0);
        fetch('%1').then(() => report('fetch read'), () => report('fetch refused'));
        </script>)html"_qs.arg(address),
                     4));
    QStringList outcomes;
    for (const auto &[name, body] : received)
        outcomes << body.toString();
    // The four ways finish in an order that the engine decides, so the outcomes are sorted before
    // they are compared.
    outcomes.sort();
    // The last outcome comes half a second after the page set its own address to the file: the
    // protocol it then reads is still that of the chat's pages.
    EXPECT_THAT(outcomes, ElementsAre("fetch refused", "image refused", "request refused", "still on kivra-page:"));
}

TEST_F(Web, APageOfMoreThanTwoMegabytesLoadsWhole)
{
    serve({"Msg"});
    // 3,145,728 characters of three bytes each in UTF-8, about 9 MB. QWebEngineView's setHtml
    // cannot take content beyond 2 MB, so a page of this size needs another way in.
    const QString filler(3 * 1024 * 1024, u'字');
    ASSERT_TRUE(show(u"<p id='f'>%1</p><script>window.webkit.messageHandlers.Msg.postMessage("
                     u"document.getElementById('f').textContent.length)</script>"_qs.arg(filler),
                     1));
    // The length a script reads and QString's size both count UTF-16 units, so the two numbers can
    // be compared directly.
    EXPECT_THAT(received, ElementsAre(Message("Msg", static_cast<int>(filler.size()))));
}

TEST_F(Web, TheWheelOverAPageScrollsTheListThatHoldsIt)
{
    auto *list = new ContentScrollView;
    window->setLayout(column({list}));
    // The 2000 below the page give the list room to scroll; without them the offset would stay 0
    // whatever the wheel did.
    list->content()->setLayout(column({gap(300), view, gap(2000)}));
    view->setFixedSize(240, 200);
    serve({"Msg"});
    ASSERT_TRUE(show("<p>內容</p><script>window.webkit.messageHandlers.Msg.postMessage('shown')</script>", 1));
    // The engine draws in a child widget, which is the view's focus proxy and is what really
    // receives the wheel. Turning it over the view itself would miss the part under test.
    QWidget *drawn = view->focusProxy();
    ASSERT_TRUE(drawn && drawn->isVisible());
    wheel(drawn, {0, -2});
    EXPECT_GT(list->offset(), 0);
}

// Walks one view through three loans: served for Msg and given back, passed over when AA is asked
// for, then handed out again for Msg. A view is reused only for the same set of names.
TEST_F(Web, AViewGivenBackServesItsNextOwnerAfresh)
{
    WebViewManager::recycle(std::exchange(view, nullptr));
    serve({"Msg"});
    // The engine hands a page's frame the scripts as they are when the frame is made, and a change after that can
    // reach it late or never: a view's scripts stay as they were made, whoever owns it.
    const QList<QWebEngineScript> scripts = view->page()->scripts().toList();
    ASSERT_TRUE(show("<script>window.webkit.messageHandlers.Msg.postMessage(1)</script>", 1));
    // The pointer is kept after the view is given back, only to compare it with the views handed
    // out later.
    WebView *used = std::exchange(view, nullptr);
    WebViewManager::recycle(used);

    // An owner of other names gets a view of its own, whose pages know only those names.
    received.clear();
    // Asking for AA must not yield the free view that was made for Msg, since its pages would know
    // the wrong name.
    serve({"AA"});
    EXPECT_NE(view, used);
    ASSERT_TRUE(show("<script>window.webkit.messageHandlers.AA.postMessage(typeof window.webkit.messageHandlers.Msg)"
                     "</script>",
                     1));
    EXPECT_THAT(received, ElementsAre(Message("AA", "undefined")));
    WebViewManager::recycle(std::exchange(view, nullptr));

    // One of the same names gets the view back, with none of the last owner's handlers.
    view = WebViewManager::getWebView(240, {"Msg"});
    EXPECT_EQ(view, used);
    EXPECT_THAT(view->scriptMessageHandlerNames(), IsEmpty());
    // The view was made for Msg alone, so a handler for AA is refused with false and does not
    // become a handler that no page can reach.
    EXPECT_FALSE(view->addScriptMessageHandler("AA", [](const QJsonValue &, bool) {}));
    // The message for AA is still in the list; left there, it would satisfy the next wait before
    // the new page had posted.
    received.clear();
    serve({"Msg"});
    ASSERT_TRUE(show("<script>window.webkit.messageHandlers.Msg.postMessage(2)</script>", 1));
    EXPECT_THAT(received, ElementsAre(Message("Msg", 2)));
    // Two loans later the scripts are the very ones read at the start: serving and recycling
    // change the handlers, not the scripts.
    EXPECT_EQ(view->page()->scripts().toList(), scripts);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

// Looks at the text of the page only, with no engine. The body goes in unescaped: its tags and
// even the bare & stand as they were given.
TEST(WebPage, TheBodyGoesInAsItIsInTheChatsStyle)
{
    const QString page = WebViewManager().createHTMLString(
        "<b>粗體</b> & <i>x</i>", fonts::kivraFont(fonts::KivraFont::regular, 14), palette::Contents::primary, 20);
    EXPECT_THAT(page, HasText("<!DOCTYPE html>\n<html lang=\"zh-Hant-TW\">\n<head>\n    <meta charset=\"UTF-8\">\n"));
    EXPECT_THAT(page, HasText("font-family:Noto Sans CJK TC;\n    color:#34bc6aff;\n    font-size: 14.0px;\n"));
    EXPECT_THAT(page, HasText("line-height: 20.0px;\n\">\n    <b>粗體</b> & <i>x</i>\n</body>\n<script"));
    EXPECT_TRUE(page.endsWith("    },\n}\n</script>\n</html>"));
    // CSS wants the opacity last: 40 % black is 66 in hex (102 of 255) at the end, #00000066. Qt's
    // own form puts it first, and #66000000 would be a fully transparent dark red to CSS.
    EXPECT_THAT(WebViewManager().createHTMLString("", fonts::bodyL(), palette::Other::black40, 21),
                HasText("font-family:Noto Sans CJK TC Light;\n    color:#00000066;"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

/// Where a page is shown: in a row of the chat, in its style, or as the bank's own page in the sheet, which the chat
/// gives no style of its own.
enum class Shown { inARow, asTheBanksOwn };

// googletest finds this by its argument's namespace and uses it to name the parameter in messages,
// so it has to stay beside the enum.
void PrintTo(Shown shown, std::ostream *out)
{
    *out << (shown == Shown::inARow ? "in a row" : "as the bank's own");
}

// Runs the same test for both places. The base class has already taken a view from the manager
// when this constructor runs, so for the bank's page that view is given back before another takes
// its place.
class Typesetting : public Web, public testing::WithParamInterface<Shown> {
public:
    Typesetting()
    {
        if (GetParam() == Shown::asTheBanksOwn) {
            WebViewManager::recycle(std::exchange(view, nullptr));
            // Made directly and for Msg alone, the one name the test serves.
            view = new WebView(nullptr, {.handlerNames = {"Msg"}});
        }
    }

    /// The page in its place: the body in the chat's page when it is a row's, as the whole page when it is the bank's.
    [[nodiscard]] bool showPage(const QString &body)
    {
        if (GetParam() == Shown::inARow)
            return show(body, 1);
        // Goes round createHTMLString, so the page has none of the chat's font, colour or line
        // height; whatever typesetting it shows has to come from the view.
        view->loadHtml("<!DOCTYPE html><html lang=\"zh-Hant-TW\"><head><meta charset=\"utf-8\"></head><body>" + body +
                       "</body></html>");
        return waitUntil([&] { return !received.empty(); });
    }

    /// The answer of the script in a world of its own.
    QVariant evaluate(const QString &script)
    {
        // The engine answers later, through a callback, so the function waits here for it. The
        // optional tells "no answer yet" from an answer that is itself empty.
        std::optional<QVariant> result;
        // A separate world shares the page's document but not its script variables, so the check
        // reads the finished text without meeting or disturbing the page's own script.
        view->page()->runJavaScript(script, QWebEngineScript::UserWorld,
                                    [&](const QVariant &value) { result = value; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(QVariant());
    }
};

TEST_P(Typesetting, APageKeepsWhatReadsAsOneWholeEndsNoParagraphInOneCharacterAndReadsAsItWasWritten)
{
    // The bank's own markup, each sample in every width that the page's text takes on a phone from 320 to 430 wide, a
    // row's narrower than the sheet's: half of them in the page as it comes, half added by its script once it has
    // loaded, and a text that the page's script holds and changes.
    const QStringList samples{"新臺幣 500 元。",
                              "扣款 NT$ 12,345",
                              "繳款截止日為 3 月 25 日。",
                              "台北市松仁路二段 63 號）",
                              "交易序號 FX202612301823 05",
                              "轉入帳號 012-345-678901",
                              "請撥電話 (02) 2720-0000 洽詢",
                              "系統維護時間 02:00–06:00 暫停服務",
                              "可申請額度最高新臺幣 300 萬元",
                              "領卡地點為信義分行",
                              "本帳戶限本人使用，不得作為不法用途。<br>下一段",
                              "請妥善保管你的網路銀行交易<b>密碼</b>。"};
    // Builds a box for each width, filler and sample. Widths go up by 3, and 0, 3, 6 or 9 filler
    // characters push the sample along the line, so that the line break falls at different points
    // in it. That makes 4 × 12 = 48 boxes to a width.
    const auto cases = [&](int from, int to) {
        QString boxes;
        for (int width = from; width <= to; width += 3) {
            for (int filler = 0; filler < 12; filler += 3) {
                for (const QString &sample : samples) {
                    const QString text = QString(filler, u'請') + sample;
                    // Each box carries its own text with the tags taken out, which is what
                    // textContent should give later: a br adds no characters to it and a b leaves
                    // only its content.
                    boxes += QString("<div class=\"case\" style=\"width:%1px\" data-text=\"%2\">%3</div>")
                                 .arg(width)
                                 .arg(QString(text).remove(QRegularExpression("<[^>]*>")), text);
                }
            }
        }
        return boxes;
    };
    const auto [narrowest, widest] = GetParam() == Shown::inARow ? std::pair(150, 300) : std::pair(240, 420);
    // Splits the widths between the two ways in. For a row, 150 to 225 is in the page from the
    // start, and 226 to 300 is added by its script.
    const int middle = (narrowest + widest) / 2;
    QString body = cases(narrowest, middle) + "<div id=\"later\"></div>";
    // These begin with another text, which the script then replaces through the text node it took
    // hold of beforehand. If typesetting swapped that node for new ones, the script's change would
    // never show.
    for (int width = narrowest; width <= widest; width += 10)
        body += QString("<p class=\"case live\" style=\"width:%1px\">原本的說明</p>").arg(width);
    // The late boxes travel as a JSON array of one string, of which the script takes [0]: JSON
    // does the quoting of the markup. The page posts only 50 ms after its changes, so that
    // typesetting can follow them.
    body += uR"(<script>
const live = [...document.querySelectorAll('.live')].map((box) => box.firstChild);
window.addEventListener('load', () => setTimeout(() => {
    document.getElementById('later').innerHTML = %1[0];
    for (const text of live) {
        text.data = '設定完成後，請以新的網路銀行代號與交易密碼登入。';
        text.parentNode.dataset.text = text.data;
    }
    setTimeout(() => window.webkit.messageHandlers.Msg.postMessage('ready'), 50);
}, 0));
</script>)"_qs.arg(
        QString::fromUtf8(QJsonDocument(QJsonArray{cases(middle + 1, widest)}).toJson(QJsonDocument::Compact)));
    serve({"Msg"});
    // Wide enough to hold the widest box, 420, with room to spare.
    view->resize(480, 100);
    ASSERT_TRUE(showPage(body));
    const QStringList faults = evaluate(typesettingFaultsScript(".case")).toStringList();
    // A fault can repeat across hundreds of boxes, so only the first 20 are printed.
    EXPECT_THAT(faults, IsEmpty()) << faults.mid(0, 20).join('\n').toStdString();
    // The other half of the promise: however the lines are kept together, the text that a reader
    // would copy must equal the text as written, with no character added or lost.
    const QStringList unlike = evaluate(uR"([...document.querySelectorAll('.case')]
        .filter((box) => box.textContent !== box.dataset.text).map((box) => box.textContent))"_qs)
                                   .toStringList();
    EXPECT_THAT(unlike, IsEmpty()) << unlike.mid(0, 10).join('\n').toStdString();
}

// The names are given here because googletest allows only letters, digits and underscores in them,
// and the texts of PrintTo have spaces.
INSTANTIATE_TEST_SUITE_P(Pages, Typesetting, testing::Values(Shown::inARow, Shown::asTheBanksOwn),
                         [](const testing::TestParamInfo<Shown> &info) {
                             return info.param == Shown::inARow ? "InARow" : "AsTheBanksOwn";
                         });

// Loads from the same server twice. The first load fails, since the root was made a moment ago and
// nothing knows it; the second succeeds once the application's default TLS configuration includes
// that root.
TEST_F(Web, APageOverHttpsIsTrustedAsFarAsTheApplicationIsAndNoFurther)
{
    const bank::CertificateAuthority authority("Kivra Page Root");
    bank::HttpsServer server({authority.issueLeaf()});
    server.on("GET", "/page", [](const bank::ReceivedRequest &) {
        return bank::Reply{.body = "<p>ok</p>", .contentType = "text/html; charset=utf-8"};
    });
    storeSettings({.flowApiUrl = server.url("/flow").toString()});  // A page of this machine's is the bank's or none.
    // Each result is taken out of the spy when it is read, so that waiting for one entry works for
    // the second load too.
    QSignalSpy loads(view, &QWebEngineView::loadFinished);

    view->loadAddress(server.url("/page"));  // The root is nobody's: refused.
    ASSERT_TRUE(waitUntil([&] { return loads.size() == 1; }));
    EXPECT_FALSE(loads.takeFirst().value(0).toBool());

    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    trusting.addCaCertificate(QSslCertificate(authority.root().pem()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    view->loadAddress(server.url("/page?again"));
    const bool loaded = waitUntil([&] { return loads.size() == 1; });
    // Put back before the ASSERT, which leaves the function on failure: otherwise the root would
    // stay trusted for the tests that follow.
    QSslConfiguration::setDefaultConfiguration(usual);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loads.takeFirst().value(0).toBool());
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

// One page tries seven things and reports on each: to read another page, a resource and a local
// file, to look into a frame, to open a channel of its own, to go on using the bridge, and to
// leave for another scheme. Only the bridge may still answer.
TEST_F(Web, AHostilePageReachesNoOtherPageSchemeOrObjectThanItsHandlers)
{
    // Another row's page, which holds something of the customer's.
    WebView *other = WebViewManager::getWebView(240);
    QSignalSpy otherLoaded(other, &QWebEngineView::loadFinished);
    other->loadHtml("<p>餘額 NT$ 128,450</p>");
    ASSERT_TRUE(waitUntil([&] { return otherLoaded.size() == 1; }));
    // The true address of a page that has finished loading, so a refusal is not just a page that
    // was never there.
    const QString otherAddress = other->url().toString();
    allowWarning("Not deleting non-wrapped object");  // Qt's answer to a page that asks the bridge to delete itself.
    // The page brings its own copy of the channel's script, to talk to the bridge without the handlers.
    QFile channelScript(":/qtwebchannel/qwebchannel.js");
    ASSERT_TRUE(channelScript.open(QIODevice::ReadOnly));
    serve({"Msg"});
    // Both texts are filled in by one arg call, which goes over the page once. Filled in one after
    // the other, a marker that happened to stand in the first text would be replaced by the
    // second.
    const bool shown = show(uR"html(<iframe id="f" src="file:///etc/passwd"></iframe>
        <script>%2</script>
        <script>
        function report(text) { window.webkit.messageHandlers.Msg.postMessage(text); }
        function attempt(name, address) {
            fetch(address).then(reply => reply.text()).then(text => report(name + ' read ' + text.length),
                                                            () => report(name + ' refused'));
        }
        attempt('other page', '%1');
        attempt('resource', 'qrc:/qtwebchannel/qwebchannel.js');
        attempt('passwd', 'file:///etc/passwd');
        setTimeout(() => {
            let text = '';
            try { text = document.getElementById('f').contentDocument.body.textContent; } catch (error) {}
            report(text.includes('root:') ? 'frame read' : 'frame refused');
        }, 300);
        // Once the handlers have spoken: a channel of its own would take the transport's answers for itself, and
        // could ask the bridge to delete itself; the transport is not the page's to reach.
        setTimeout(() => {
            try {
                new QWebChannel(qt.webChannelTransport, channel => {
                    report('objects ' + Object.keys(channel.objects).join(','));
                    channel.objects.kivraBridge.deleteLater();
                });
            } catch (error) {
                report('no transport');
            }
            window.postMessage({kivraHandler: 'Msg', text: 'not JSON'}, '*');
            setTimeout(() => report('bridge still serves'), 300);
        }, 1000);
        window.open('file:///etc/passwd');
        setTimeout(() => {
            location.href = 'qrc:/qtwebchannel/qwebchannel.js';
            setTimeout(() => report('still on ' + location.protocol), 500);
        }, 0);
        </script>)html"_qs.arg(otherAddress, QString::fromUtf8(channelScript.readAll())),
                            7);
    // Gathered before the ASSERT, so that a wait that ran out still tells which reports did come.
    QStringList outcomes;
    for (const auto &[name, body] : received)
        outcomes << body.toString();
    outcomes.sort();
    ASSERT_TRUE(shown) << outcomes.join(" | ");
    // The order is that of sorting. "no transport" means the channel's constructor threw, so the
    // request to delete the bridge was never made, and the bridge answers again 300 ms after a
    // message that is not JSON.
    EXPECT_THAT(outcomes, ElementsAre("bridge still serves", "frame refused", "no transport", "other page refused",
                                      "passwd refused", "resource refused", "still on kivra-page:"));
    WebViewManager::recycle(other);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

// Each name has an allowance of postsBetweenTaps messages, and a long text is cut. The page posts
// far beyond that, first through the handlers and then by window.postMessage, and the list must
// match exactly, in order.
TEST_F(Web, APagesPostsAreBoundedAtItsDoorAndATapOpensItAgain)
{
    // The tap further down needs the view to be on screen and to have a size.
    view->setParent(window.get());
    view->setGeometry(0, 0, 240, 200);
    view->show();
    serve({"Msg", "FAQ", "AA", "PXW"});
    // Through the handlers, and straight to the page's door.
    std::vector<Message> expected;
    // Two full allowances and four single messages: two of FAQ and two of AA.
    expected.reserve(2 * WebView::postsBetweenTaps + 4);
    // Of 100,000 posts the first are heard, from 0 up, and the rest dropped. FAQ and AA still get
    // through afterwards, so the allowance is counted for each name by itself.
    for (int index = 0; index < WebView::postsBetweenTaps; ++index)
        expected.emplace_back("Msg", index);
    // 30 million characters come out as maximumContentTextLength of them and an ellipsis. The
    // short text after it arrives whole.
    expected.emplace_back("FAQ", QJsonObject{{"id", 1},
                                             {"param", QJsonObject{}},
                                             {"text", QString(maximumContentTextLength, u'長') + QChar(0x2026)}});
    expected.emplace_back("FAQ", QJsonObject{{"id", 2}, {"param", QJsonObject{}}, {"text", u"短"_qs}});
    // The text sent just before this one, 3 million characters, is missing from the list: it is
    // dropped entirely, not cut, and the next message under the same name still passes.
    expected.emplace_back("AA", u"窄"_qs);
    for (int index = 0; index < WebView::postsBetweenTaps; ++index)
        expected.emplace_back("PXW", index);
    expected.emplace_back("AA", "again");
    const bool shown = show(uR"html(<button style="width:200px;height:60px"
        onclick="for (let i = 0; i < 1000; ++i) window.webkit.messageHandlers.Msg.postMessage('tapped')">按</button>
        <script>
        const handlers = window.webkit.messageHandlers;
        for (let index = 0; index < 100000; ++index)
            handlers.Msg.postMessage(index);
        handlers.FAQ.postMessage({id: 1, param: {}, text: '長'.repeat(3e7)});
        handlers.FAQ.postMessage({id: 2, param: {}, text: '短'});
        // Once the handlers have spoken: messages straight to the door, round the handlers.
        setTimeout(() => {
            const door = (name, text) => window.postMessage({kivraHandler: name, text}, '*');
            door('AA', JSON.stringify('寬'.repeat(3e6)));
            door('AA', JSON.stringify('窄'));
            for (let index = 0; index < 10000; ++index)
                door('PXW', JSON.stringify(index));
            door('AA', JSON.stringify('again'));
        }, 1000);
        </script>)html"_qs,
                            expected.size());
    // The wait ends as soon as enough messages are in; this second lets any beyond the allowance
    // arrive and spoil the comparison.
    pumpFor(1s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(received, expected);
    // The door refused the 9 MB message inside the page: the chat never had it to read.
    EXPECT_EQ(std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("is not heard"); }), 0);

    // A tap lets the page post again, as often as before.
    received.clear();
    // The point lies on the button, whose handler posts 1000 times for one tap.
    click(view->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    pumpFor(500ms);
    // The Msg allowance was used up above, so hearing it in full again shows that the tap renewed
    // it, and once only: the rest of the 1000 are dropped.
    EXPECT_EQ(received, std::vector<Message>(WebView::postsBetweenTaps, Message("Msg", "tapped")));
}

// Seven ways to leave by script, started 50 ms apart, must give no link at all; then one real tap
// must give exactly one. The page posts at 50 × 7 + 300 = 650 ms, when the last attempt, at 300
// ms, is well past.
TEST_F(Web, APageLeavesOnlyOnATapOnALinkAndOnlyOnceForIt)
{
    view->setParent(window.get());
    view->setGeometry(0, 0, 240, 200);
    view->show();
    QSignalSpy links(view, &WebView::linkActivated);
    serve({"Msg"});
    // Each way in which a script leaves by itself, the last of them a click that no one made.
    ASSERT_TRUE(show(uR"(<a id="offer" href="https://bank.example/tapped" style="display:block;height:60px">優惠</a>
        <form id="form" action="https://bank.example/submitted"><input name="q" value="1"></form>
        <script>
        document.getElementById('offer').addEventListener('click',
            () => setTimeout(() => { location.href = 'https://bank.example/after-the-tap'; }, 50));
        const attempts = [
            () => { location.href = 'https://bank.example/href'; },
            () => { location.replace('https://bank.example/replace'); },
            () => { document.getElementById('form').submit(); },
            () => { document.getElementById('form').requestSubmit(); },
            () => { window.open('https://bank.example/window'); },
            () => { const a = document.createElement('a'); a.href = 'https://bank.example/made';
                    a.target = '_blank'; document.body.appendChild(a); a.click(); },
            () => { document.getElementById('offer').click(); },
        ];
        attempts.forEach((attempt, index) => setTimeout(attempt, 50 * index));
        setTimeout(() => window.webkit.messageHandlers.Msg.postMessage('tried'), 50 * attempts.length + 300);
        </script>)"_qs,
                     1));
    // Still more time, so that a navigation that was merely slow would be caught by the check
    // below.
    pumpFor(300ms);
    EXPECT_THAT(links, IsEmpty());

    // A real press on the link, which fills a strip 60 high. The page's listener answers it by
    // setting another address 50 ms later.
    click(view->focusProxy(), QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return !links.isEmpty(); }));
    pumpFor(500ms);  // The script's own navigation, just after the tap, is not the customer's.
    // Must hold before the first entry is read. A count of 2 would mean that the script's
    // navigation had passed under cover of the tap.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toUrl(), QUrl("https://bank.example/tapped"));
}

}  // namespace
}  // namespace kivra::test
