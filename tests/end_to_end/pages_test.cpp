#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "content/content_code.h"
#include "support/page_check.h"
#include "ui/web/web_view.h"

#include <QJsonArray>
#include <QWebEngineScript>

namespace kivra::test {
namespace {

/// A sample reply that the chat shows in a page, and the width of the phone that shows it.
struct Shown {
    QString name;
    int width = 375;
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

QList<Shown> everyPageAtThreeWidths()
{
    QList<Shown> all;
    const bank::SampleReplies samples = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    for (const QString &name : samples.names()) {
        if (!showsAPage(samples.named(name)->envelope))
            continue;
        for (const int width : {320, 375, 430})
            all << Shown{name, width};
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
    deliverSample(GetParam().name);
    waitForAnswers();
    const QList<WebView *> views = visibleViews<WebView>(window.get());
    ASSERT_FALSE(views.isEmpty()) << "The reply shows no page";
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
}

INSTANTIATE_TEST_SUITE_P(Replies, PagesAtThreeWidths, testing::ValuesIn(everyPageAtThreeWidths()),
                         [](const testing::TestParamInfo<Shown> &info) {
                             return QString("%1_%2").arg(info.param.name).arg(info.param.width).toStdString();
                         });

}  // namespace
}  // namespace kivra::test
