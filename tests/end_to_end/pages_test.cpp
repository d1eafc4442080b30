#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "content/content_code.h"
#include "support/page_check.h"
#include "ui/web/web_view.h"

#include <QJsonArray>
#include <QWebEngineScript>

namespace kivra::test {
namespace {

/// A reply that the chat shows in a page, and the width of the phone that shows it.
struct Shown {
    QString name;
    QJsonObject envelope;
    int width = 375;
    std::optional<QString> opensOn;  ///< The text that the customer taps for the page to show.
};

void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << shown.name.toStdString() << " at " << shown.width;
}

/// Whether the reply shows a page at once: a text of HTML, which is a web row, or a page of the bank's in the sheet.
bool showsAPage(const QJsonObject &envelope)
{
    return std::ranges::any_of(envelope.value("content").toArray(), [](const QJsonValue &each) {
        const QJsonObject item = each.toObject();
        const bool isWebRow = item.value("type").toInteger() == ContentCode::text && item.value("useHtml").toBool();
        return isWebRow || item.value("widget").toString() == "doEmbeddedWebpage";
    });
}

/// A note, which shows its page once the customer opens it: none of the samples has one.
Shown note()
{
    const QJsonObject item{{"type", ContentCode::annotation},
                           {"annoTitle", "外幣兌換注意事項"},
                           {"annoText", "<p>單筆兌換超過等值新臺幣 50 萬元須申報，請攜帶身分證件至信義分行辦理。</p>"
                                        "<p>如有疑問請撥客服專線 (02) 2720-0000，服務時間為每日 09:00–17:00。</p>"},
                           {"useHtml", true}};
    return {"note", QJsonObject{{"role", "bot"}, {"content", QJsonArray{item}}}, 375, "外幣兌換注意事項"};
}

/// Every sample that shows a page, and a note.
QList<Shown> everyPageAtThreeWidths()
{
    QList<Shown> shown;
    const bank::SampleReplies samples = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    for (const QString &name : samples.names()) {
        if (showsAPage(samples.named(name)->envelope))
            shown << Shown{name, samples.named(name)->envelope};
    }
    shown << note();
    QList<Shown> all;
    for (const Shown &each : shown) {
        for (const int width : {320, 375, 430}) {
            all << each;
            all.last().width = width;
        }
    }
    return all;
}

/// Whether the page has loaded and shows some text.
const QString &isShowingText()
{
    static const QString script = u"document.readyState === 'complete' && document.body.innerText.trim().length > 0"_qs;
    return script;
}

/// The middle of the page's first button that can be seen, in the view's points; nothing when it has none.
const QString &firstButton()
{
    static const QString script = uR"JS((() => {
    const button = [...document.querySelectorAll('button')].find((each) => each.getClientRects().length);
    if (!button)
        return null;
    const rect = button.getBoundingClientRect();
    return [rect.left + rect.width / 2, rect.top + rect.height / 2];
})())JS"_qs;
    return script;
}

class PagesAtThreeWidths : public ChatFixture, public testing::WithParamInterface<Shown> {
public:
    PagesAtThreeWidths() { allowWarning("No suitable graphics backend found"); }  // Said of the software renderer.

    /// The answer of the script in the page, in its own world.
    static QVariant evaluate(WebView &view, const QString &script)
    {
        std::optional<QVariant> result;
        view.page()->runJavaScript(script, QWebEngineScript::UserWorld, [&](const QVariant &value) { result = value; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(QVariant());
    }

    /// What is wrong with the setting of the page's text, one line a fault.
    static QStringList faultsOf(WebView &view, const QString &when)
    {
        QStringList faults;
        for (const QVariant &fault : evaluate(view, typesettingFaultsScript()).toList())
            faults << when + ": " + fault.toString();
        return faults;
    }
};

TEST_P(PagesAtThreeWidths, NoParagraphEndsInOneCharacterAndNothingThatReadsAsOneIsBroken)
{
    window->resize(GetParam().width, window->height());
    open();
    bank->setBot(false);
    bank->deliver(GetParam().envelope);
    polls(1);
    advance(1s);
    waitForAnswers();
    // A page is shown once it is measured and loaded.
    const auto shows = [&](const std::function<bool()> &shown) {
        return waitUntil([&] {
            advance(100ms);
            return shown();
        });
    };
    if (GetParam().opensOn) {
        ASSERT_TRUE(shows([&] { return findView(window.get(), *GetParam().opensOn) != nullptr; }));
        click(window.get(), *GetParam().opensOn);
    }
    ASSERT_TRUE(shows([&] { return !visibleViews<WebView>(window.get()).isEmpty(); })) << "The reply shows no page";
    const QList<WebView *> views = visibleViews<WebView>(window.get());
    QStringList faults;
    for (WebView *view : views) {
        ASSERT_TRUE(waitUntil([&] { return evaluate(*view, isShowingText()).toBool(); })) << "A page shows no text";
        faults << faultsOf(*view, "as it opens");
        // What the page shows once the customer has sent it, as the bank's form pages do after 送出申請.
        const QVariantList button = evaluate(*view, firstButton()).toList();
        if (button.size() != 2)
            continue;
        const QString before = evaluate(*view, "document.body.innerText").toString();
        click(view, QPoint(qRound(button[0].toDouble()), qRound(button[1].toDouble())));
        EXPECT_TRUE(waitUntil([&] { return evaluate(*view, "document.body.innerText").toString() != before; }))
            << "The page did not answer its button";
        pumpFor(100ms);
        faults << faultsOf(*view, "once sent");
    }
    EXPECT_THAT(faults, IsEmpty()) << faults.join('\n').toStdString();
    pumpFor(200ms);  // For the page to be painted as it now is.
    expectWellDrawn(*this, window.get(), QString("page_%1_%2").arg(GetParam().name).arg(GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(Replies, PagesAtThreeWidths, testing::ValuesIn(everyPageAtThreeWidths()),
                         [](const testing::TestParamInfo<Shown> &info) {
                             return QString("%1_%2").arg(info.param.name).arg(info.param.width).toStdString();
                         });

}  // namespace
}  // namespace kivra::test
