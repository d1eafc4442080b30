/*
 * Dresses a host application and its window in a style, fonts, palettes and style sheets of their
 * own, then checks that the chat leaves all of it alone. The fixture's constructor does the
 * dressing before a chat exists, and one snapshot taken then is the reference for two comparisons,
 * with the chat open and after it has closed. Between them the web engine, a card and a sheet are
 * brought up, so that the code likeliest to touch global look has run.
 */
#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "ui/web/web_engine.h"

#include <QApplication>
#include <QJsonArray>
#include <QStyle>
#include <QStyleFactory>

namespace kivra::test {
namespace {

/// Everything of the host's look that a library could change: the application's and the host window's own.
struct Look {
    QStyle *style = nullptr;
    QString styleName;
    QFont font;
    QPalette palette;
    QString styleSheet;
    QStyle *windowStyle = nullptr;
    QFont windowFont;
    QPalette windowPalette;
    QString windowStyleSheet;

    // Styles compare by address, so a new style of the same class counts as a change; fonts,
    // palettes and sheets compare by value.
    bool operator==(const Look &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Look`.
void PrintTo(const Look &look, std::ostream *out)
{
    // One colour stands for each palette: looks that differ in another role, or in a style's
    // address alone, print the same text yet compare unequal.
    const QStringList parts{look.styleName,
                            look.font.toString(),
                            look.palette.color(QPalette::Window).name(),
                            look.styleSheet,
                            look.windowStyle->metaObject()->className(),
                            look.windowFont.toString(),
                            look.windowPalette.color(QPalette::Base).name(),
                            look.windowStyleSheet};
    *out << parts.join(" | ").toStdString();
}

class HostLook : public ChatFixture {
public:
    /// A host that has dressed itself before it opens the chat.
    HostLook()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Serif", 15, QFont::Bold));
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
        palette.setColor(QPalette::WindowText, QColor(0xf0, 0xe0, 0x10));
        QApplication::setPalette(palette);
        qApp->setStyleSheet("QPushButton { border: 2px solid #aa2244; }");

        window->setStyleSheet("QLabel#balance { color: #336699; }");  // First: it would reset a font set before it.
        window->setFont(QFont("DejaVu Sans Mono", 11));
        QPalette windowPalette = window->palette();
        windowPalette.setColor(QPalette::Base, QColor(0x11, 0x22, 0x33));
        window->setPalette(windowPalette);
    }

    Look look() const
    {
        // The values follow the order of the fields in `Look`; swapping the application's font
        // with the window's would still compile.
        return {QApplication::style(), QApplication::style()->metaObject()->className(),
                QApplication::font(),  QApplication::palette(),
                qApp->styleSheet(),    window->style(),
                window->font(),        window->palette(),
                window->styleSheet()};
    }

    void deliverSample(const QString &name)
    {
        // `name` has to be one of the folder's samples, since the result is dereferenced directly.
        bank->deliver(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(name)->envelope);
        polls(1);
    }
};

TEST_F(HostLook, TheChatLeavesTheHostsStyleFontsAndPaletteAsItFoundThem)
{
    const Look before = look();
    open();
    bank->setBot(false);
    // A page starts the web engine; a strip of cards and a sheet draw with the chat's own fonts and colours.
    bank->deliver({{"role", "bot"},
                   {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", "<p>匯率</p>"}, {"useHtml", true}}}}});
    polls(1);
    // Without this wait the looks could match merely because the engine had not started yet.
    ASSERT_TRUE(waitUntil([] { return WebEngine::ifStarted(); }));
    pumpFor(500ms);
    deliverSample("card_account_balance");
    deliverSample("account_list");
    advance(1s);
    // Shows that the sheet is really on screen, so that the comparison below covers it.
    ASSERT_THAT(visibleTexts(window.get()), Contains("確認轉出帳戶"));
    EXPECT_EQ(look(), before) << "while the chat is open";

    KivraChatBot::shared().closeSDK({});
    advance(1s);
    EXPECT_EQ(look(), before) << "after the chat has closed";
}

}  // namespace
}  // namespace kivra::test
