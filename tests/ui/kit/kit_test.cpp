/*
 * Checks the widgets and text helpers of the kit, from single functions such as the colour parser
 * up to views that download, decode and paint pictures. Many tests compare what a widget draws
 * with a reference made another way: Qt's own GIF reader, a plain QPainter, or the same HTML read
 * whole. Tests that fetch pictures create an ImageServer first and fill its answers before a view
 * asks for them, since the server picks the address and stores it in the settings. Animations are
 * driven by advance, while decoding and network traffic need real time, so those tests also call
 * pumpFor or waitUntil. Speed is judged by processor time, of one thread or of the whole process.
 */
#include "bank/gif/gif_writer.h"
#include "settings/settings.h"
#include "support/paths.h"
#include "support/picture_check.h"
#include "support/window.h"
#include "ui/kit/animation.h"
#include "ui/kit/box.h"
#include "ui/kit/fonts.h"
#include "ui/kit/gif_frames.h"
#include "ui/kit/image_download.h"
#include "ui/kit/image_view.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/palette.h"
#include "ui/kit/rich_text_bounds.h"
#include "ui/kit/stack.h"
#include "ui/kit/text_attributes.h"
#include "ui/kit/text_block.h"
#include "ui/kit/text_field.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethod>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>

#include <ctime>

namespace kivra::test {
namespace {

using Kit = Fixture;

// The second registration for the same notification replaces the first, so one signal leaves the
// counts at 0 and 1. Were both kept, they would read 1 and 1, and a widget that registers again
// would have its action run twice.
TEST_F(Kit, AKeyboardActionRegisteredTwiceRunsOnce)
{
    KeyboardObserver observer;
    int first = 0, second = 0;
    observer.addNotification(KeyboardNotification::willHide, [&](const KeyboardChange &) { ++first; });
    observer.addNotification(KeyboardNotification::willHide, [&](const KeyboardChange &change) {
        ++second;
        EXPECT_TRUE(change.keyboardFrame.isNull());
    });
    // The signal is raised by hand, as the platform would raise it. No keyboard has opened, so the
    // change counts as a hide, with a null frame.
    emit QGuiApplication::inputMethod()->keyboardRectangleChanged();
    EXPECT_EQ(std::pair(first, second), std::pair(0, 1));
}

TEST(Palette, AColourFromTheServerIsSixHexDigitsAndAnythingElseIsGrey)
{
    // Surrounding blanks and a leading # are dropped before the six characters are counted.
    // "12345G" has the right length, and the five digits before the G give 0x012345. "FFF" and
    // "red" are too short, and "#FF000080" has eight digits, so these become the grey 0x999999,
    // still with the alpha asked for.
    const struct {
        const char *text;
        QRgb rgb;
    } cases[] = {
        {"#34bc6a", 0x34BC6A}, {" 34BC6A\n", 0x34BC6A}, {"12345G", 0x012345}, {"FFF", 0x999999},
        {"", 0x999999},        {"#FF000080", 0x999999}, {"red", 0x999999},
    };
    for (const auto &each : cases) {
        const QColor color = colorFromHex(each.text, 0.4);
        // QColor::rgb() sets the top byte to full alpha, so it is masked off to compare with the
        // six digits of the case. The alpha is checked on its own below, with a tolerance because
        // QColor keeps it as an integer.
        EXPECT_EQ(color.rgb() & RGB_MASK, each.rgb) << each.text;
        EXPECT_NEAR(color.alphaF(), 0.4, 1e-3) << each.text;
    }
    // The alpha is written last, as two hex digits: 1 becomes ff, and 40% of 255 is 102, which is
    // 66.
    EXPECT_EQ(toHexString(colorFromHex("ABCDEF", 1)), "#abcdefff");
    EXPECT_EQ(toHexString(palette::Other::black40), "#00000066");
}

TEST(StyledText, AnAmountIsSetInTheDigitStyleWithItsPointsAndCommas)
{
    const AttributedText runs = highlightDigit(u"NT$1,200.50 元"_qs, palette::Text::gray1, fonts::body2R(),
                                               palette::Text::primary, fonts::h3());
    // The text splits into "NT$", "1,200.50" and " 元". This has to be an ASSERT, because the
    // checks below index the runs and would read past the end of a shorter list.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(plainText(runs), u"NT$1,200.50 元"_qs);
    EXPECT_EQ(runs[0].text, "NT$");
    EXPECT_EQ(runs[0].textColor, palette::Text::gray1);
    EXPECT_EQ(runs[1].text, "1,200.50");
    EXPECT_EQ(runs[1].font, fonts::h3());
    EXPECT_EQ(runs[2].font, fonts::body2R());
}

/// The processor time that the GUI thread spends on the work.
Duration processorTimeOf(const std::function<void()> &work)
{
    const auto now = [] {
        timespec time{};
        // The clock counts only the time in which this thread runs, so other threads and a busy
        // machine do not push a measurement over its bound. Time spent waiting is not counted
        // either.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
    };
    const qint64 start = now();
    work();
    return Duration(now() - start);
}

/// Every text of the sample replies that holds markup.
QStringList htmlOfTheSampleReplies()
{
    QStringList texts;
    // The lambda calls itself, which needs a named std::function captured by reference. It goes
    // down through arrays and objects to any depth and collects strings that contain a '<', in the
    // order it meets them.
    std::function<void(const QJsonValue &)> walk = [&](const QJsonValue &value) {
        if (value.isString() && value.toString().contains('<'))
            texts << value.toString();
        // A value that is no array gives an empty one here, and likewise for objects below, so a
        // plain string, number or null simply ends the recursion.
        for (const auto &each : value.isArray() ? value.toArray() : QJsonArray())
            walk(each);
        for (const auto &each : value.isObject() ? value.toObject() : QJsonObject())
            walk(each);
    };
    for (const QFileInfo &file : QDir(sourcePath("demo/replies")).entryInfoList({"mock_*.json"})) {
        QFile reply(file.filePath());
        EXPECT_TRUE(reply.open(QIODevice::ReadOnly));
        // The top level of a reply has to be a JSON object. For an array, or for text that does
        // not parse, object() is empty and the file adds nothing.
        walk(QJsonDocument::fromJson(reply.readAll()).object());
    }
    return texts;
}

TEST(RichText, HtmlThatWouldTakeSecondsIsReadAtOnceAndHtmlWithinTheBoundsAsBefore)
{
    // Each turn wraps the last table in a new one and puts a cell with y after it, so the 20
    // levels read as one x followed by twenty y's.
    QString nested = "x";
    for (int level = 0; level < 20; ++level)
        nested = "<table><tr><td>" + nested + "</td><td>y</td></tr></table>";
    // Each case is short to write but large to lay out. A hundred cells with colspan 9999 make
    // 999,900 columns. In the second case &#57; is the digit 9, so the same span appears only once
    // entities are decoded. The grid has 500 cells in its first row and 1,000 rows after it. In
    // the last case, 150 rules of five nested names each are matched against 995 nested elements.
    // Bounding the cost must not lose visible text, which is what the shown field checks.
    const struct {
        const char *what;
        QString html;
        QString shown;  ///< Line breaks left out.
    } costly[] = {
        {"a million columns, spans held to ten",
         "<table><tr>" + QString("<td colspan=9999>7</td>").repeated(100) + "</tr></table>", QString(100, '7')},
        {"a span written as entities",
         "<table><tr>" + QString(R"(<td colspan="&#57;999">7</td>)").repeated(100) + "</table>", QString(100, '7')},
        {"tables in a template, never shown", u"一行<template>"_qs + nested + "</template>", u"一行"_qs},
        {"tables in tables", nested, "x" + QString(20, 'y')},
        {"a grid of half a million cells",
         "<table><tr>" + QString("<td>").repeated(500) + QString("<tr>").repeated(1'000) + "</table>", ""},
        {"5,000 items", "<ol>" + QString("<li>7").repeated(5'000) + "</ol>", QString(5'000, '7')},
        {"5,000 pictures", QString("<img src=a.png>").repeated(1'200) + "7", "7"},
        {"style rules tried up through 1,000 elements",
         "<style>" + QString("div span b i p{color:red}").repeated(150) + "</style>" +
             QString("<div><span><b><i><p>").repeated(199) + "7",
         "7"},
    };
    for (const auto &each : costly) {
        AttributedText runs;
        // The runs are filled inside the timed call, so the text compared below comes from the
        // very reading that was measured. Measuring the width is a second way into the same HTML
        // and has to keep to the bound by itself.
        EXPECT_LT(processorTimeOf([&] { runs = html2AttributedString({each.html}); }), workBound()) << each.what;
        EXPECT_LT(processorTimeOf([&] { htmlTextWidth(each.html, 240); }), workBound()) << each.what;
        // Spaces and line breaks are dropped, because this check is about whether the visible
        // characters survive in order, not how the cells are broken into lines.
        EXPECT_EQ(plainText(runs).remove('\n').remove(' '), each.shown) << each.what;
    }

    // Within the bounds, the engine reads just what it read of the HTML whole.
    const QStringList ordinary =
        htmlOfTheSampleReplies() +
        QStringList{
            R"(<table border=1><tr><td colspan=2>合計</td></tr><tr><td>甲</td><td rowspan='2'>乙</td></tr></table>)",
            R"(<style>p { color: #ff0000; } .x, b { font-weight: bold }</style><p class="x">紅</p>)",
            R"(<p title='他說"好"' style="font-size:20px">引號 &amp; 實體</p><p align=right>右</p>)",
            "<!-- 註解 --><b>粗</b><br/>下一行 a &lt; b",
            "<ol><li>一<li>二</ol><ul><li><i>三</i></ul>",
        };
    // Five samples are written out above, so at least five must come from the replies. If that
    // folder were moved or emptied, the loop would otherwise pass with less tested and nobody
    // told.
    ASSERT_GE(ordinary.size(), 10);
    for (const QString &html : ordinary) {
        QTextDocument whole, bounded;
        whole.setHtml(html);
        // If no bounded text is returned, the document stays empty and the comparison below fails,
        // so a refusal of ordinary HTML cannot go unnoticed. Comparing toHtml() covers formats,
        // lists and table spans as well as the words.
        bounded.setHtml(boundedRichText(html).value_or(QString()));
        EXPECT_EQ(bounded.toHtml(), whole.toHtml()) << html.toStdString();
    }
}

TEST_F(Kit, EveryFontResolvesToAnInstalledFaceAtItsSize)
{
    using enum fonts::KivraFont;
    for (const QFont &font : {fonts::kivraFont(semibold, 15), fonts::kivraFont(medium, 15), fonts::kivraFont(light, 15),
                              fonts::kivraFont(regular, 15), fonts::body2R()}) {
        // QFontInfo describes the face that was really matched, where QFont only repeats the
        // request. The sizes can be compared because these fonts are set in pixels;
        // QFont::pixelSize() is -1 for a font set in points.
        const QFontInfo face(font);
        EXPECT_FALSE(face.family().isEmpty());
        EXPECT_EQ(face.pixelSize(), font.pixelSize());
    }
    QFont missing = fonts::bodyR();
    missing.setFamilies({"A Face That Is Not Installed"});
    EXPECT_FALSE(QFontInfo(missing).family().isEmpty());  // Falls back; nothing stops.
    EXPECT_EQ(fonts::lineHeight(fonts::body2R()), 20);
}

/// Renders the view as a screen of that scale factor shows it.
QImage rendered(QWidget &view, double scale)
{
    // The image has the view's size in device pixels, and the ratio set before painting keeps the
    // painter's coordinates in the view's own points: 24 points at scale 3 fill 72 pixels. The
    // fill is needed because a new QImage holds whatever was in memory.
    QImage picture(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    view.render(&picture);
    return picture;
}

/// Pixels across the middle row that are neither the background nor fully covered.
int blurredPixels(const QImage &picture)
{
    int blurred = 0;
    const int row = picture.height() / 2;
    for (int x = 0; x < picture.width(); ++x) {
        const int alpha = qAlpha(picture.pixel(x, row));
        // The limits are about a tenth and nine tenths of full alpha, so pixels that are nearly
        // empty or nearly solid do not count as blurred.
        blurred += alpha > 25 && alpha < 230;
    }
    return blurred;
}

TEST_F(Kit, ArtworkIsDrawnAfreshForEachScaleFactor)
{
    ImageView view(Image::named("common_checkbox_on"));
    view.resize(24, 24);
    for (const double scale : {1.0, 2.0, 3.0}) {
        const QImage picture = rendered(view, scale);
        // The reference draws the SVG straight into the device pixels. It has no device pixel
        // ratio, so the renderer stretches the drawing over the whole image. A bitmap made for
        // scale 1 and enlarged would smear each edge over several pixels and exceed the
        // reference's count.
        QImage expected(picture.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        QSvgRenderer(u":/kivra/images/common/common_checkbox_on.svg"_qs).render(&painter);
        painter.end();
        EXPECT_EQ(picture.size(), QSize(24, 24) * scale);
        EXPECT_LE(blurredPixels(picture), blurredPixels(expected) + 1) << scale;  // Edges one pixel wide at any scale.
    }
}

TEST_F(Kit, APictureIsCutToTheRoundedCornersOfItsView)
{
    // Red on the left, blue on the right: a picture that lands in the wrong place shows in the colours.
    QImage halves(60, 40, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is used.
    QPainter(&halves).fillRect(30, 0, 30, 40, Qt::blue);
    struct Case {
        ContentMode mode = ContentMode::scaleToFill;
        Corners corners;
        double scale = 1;
    };
    // The picture is 60 by 40 and the view 40 by 40, so the modes lead to different frames:
    // filling by aspect overflows at the sides, fitting by aspect leaves bands above and below,
    // and plain scaling squeezes the width to two thirds. The scale of 1.5 gives a 60 by 60 image,
    // where points and pixels do not line up.
    for (const auto &[mode, corners, scale] :
         {Case{ContentMode::scaleAspectFill, allCorners, 1}, Case{ContentMode::scaleAspectFill, topCorners, 2},
          Case{ContentMode::scaleAspectFit, allCorners, 2}, Case{ContentMode::scaleToFill, bottomCorners, 1.5}}) {
        ImageView view{Image(halves)};
        view.resize(40, 40);
        view.setContentMode(mode);
        view.round(corners, 12);
        QImage picture(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        view.render(&picture, {}, {}, QWidget::DrawChildren);  // Without a window's ground.

        // What filling the view's outline with the picture at its frame draws.
        QImage expected(picture.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(scale);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRect frame = view.imageFrame();
        QBrush brush(halves);
        // The scale acts first and the translation after it, so the 60 by 40 picture is brought to
        // the frame's size and then moved to its corner. For a frame 40 wide the horizontal factor
        // is 40/60.
        brush.setTransform(
            QTransform::fromTranslate(frame.x(), frame.y()).scale(frame.width() / 60.0, frame.height() / 40.0));
        // A texture brush repeats outside its picture. Without this clip, the bands that an aspect
        // fit leaves empty would be filled with copies of the picture.
        painter.setClipRect(frame);
        painter.fillPath(roundedPath(QRectF(view.rect()), 12, corners), brush);
        painter.end();

        int differing = 0, worst = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb got = picture.pixel(x, y), want = expected.pixel(x, y);
                // Green is left out, as neither red nor blue has any. The largest of the three
                // differences counts, so a pixel of the wrong half scores up to 255 and breaks the
                // limit on the worst one at once.
                const int difference = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qBlue(got) - qBlue(want)),
                                                 std::abs(qAlpha(got) - qAlpha(want))});
                worst = std::max(worst, difference);
                differing += difference > 12;
            }
        }
        // Only the smoothing of the corners' edges, and of the line between the colours, may differ a little.
        EXPECT_LE(worst, 80) << scale;
        // The allowance grows with the height, as edges do, and not with the area: at scale 1 it
        // is 80 of 1,600 pixels. A picture shifted by several points would put whole columns on
        // the wrong side of the colour line.
        EXPECT_LE(differing, picture.height() * 2) << scale;
        // The corner pixel lies outside a curve of radius 12, so it has to be fully transparent
        // where that corner is rounded. Where it is not, it must match the reference, which also
        // covers a frame that does not reach the corner.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), corners.testFlag(Corner::topLeft) ? 0 : qAlpha(expected.pixel(0, 0)));
    }
}

TEST_F(Kit, NamedAnimationsPlayWhileShown)
{
    auto window = makeWindow();
    auto *view = new ImageView;
    window->setLayout(column({view}));
    view->loadGif("talk_loading");
    pumpEvents();
    ASSERT_TRUE(view->isPlaying());
    const QImage before = view->grab().toImage();
    // Each frame is decoded on another thread, in its own time.
    EXPECT_TRUE(waitUntil([&] {
        // Two things have to happen: the frame's turn must come, which advance brings on, and its
        // decoding must finish, which takes real time. Advancing inside the polled condition
        // serves both without a fixed wait.
        advance(100ms);
        return view->grab().toImage() != before;
    }));

    view->hide();
    // Hiding stops the playing at once, with no event loop turn in between.
    EXPECT_FALSE(view->isPlaying());
    // An unknown name clears the view. The last frame of the animation before it must not stay
    // behind.
    view->loadGif("no_such_animation");
    EXPECT_TRUE(view->image().isNull());
}

TEST_F(Kit, AnAnimationsCompletionRunsOnceEvenWhenReplaced)
{
    QWidget view;
    view.setGeometry(0, 0, 10, 10);
    QStringList done;
    animateGeometry(&view, {0, 0, 100, 10}, 300ms, [&] { done << "first"; });
    advance(100ms);
    // The replacement starts 100 ms into the first animation. The first one's completion runs
    // within this call, before any time passes, so code that waits for it is not left hanging.
    // Advancing later must not run it again.
    animateGeometry(&view, {0, 0, 50, 10}, 300ms, [&] { done << "second"; });
    EXPECT_THAT(done, ElementsAre("first"));
    advance(1s);
    EXPECT_THAT(done, ElementsAre("first", "second"));
    // The width ends at the second target. A first animation still running underneath would have
    // pulled it towards 100.
    EXPECT_EQ(view.width(), 50);
}

TEST_F(Kit, AnAnimationStartedAheadIsOnItsWayAtOnceAndEndsThatMuchSooner)
{
    Animation animation;
    QList<double> steps;
    bool done = false;
    animation.start(
        100ms, [&](double progress) { steps << progress; }, [&] { done = true; }, QEasingCurve::Linear, 20ms);
    // 20 of 100 ms are already behind it, so on a linear curve the first step is 0.2, and it is
    // reported during start() itself. After 79 ms more it stands at 99, and 2 ms later it has
    // passed 100 and is done. The last step is exactly 1, not 1.01.
    ASSERT_THAT(steps, ElementsAre(0.2));
    advance(79ms);
    EXPECT_FALSE(done);
    advance(2ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(steps.last(), 1);
}

TEST_F(Kit, AnAnimationFinishedEarlyEndsWhereItWasGoingAndCompletesOnce)
{
    Animation animation;
    QList<double> steps;
    int done = 0;
    animation.start(
        100ms, [&](double progress) { steps << progress; }, [&] { ++done; }, QEasingCurve::Linear);
    advance(20ms);
    animation.finish();
    // finish() jumps to the end value and runs the completion before it returns, so callers can
    // rely on the final state straight away.
    EXPECT_EQ(steps.last(), 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(animation.isRunning());
    // The count is kept to show that a finished animation has no tick left over: a second of
    // advancing adds no step and no further completion.
    const qsizetype count = steps.size();
    advance(1s);
    animation.finish();  // Nothing is running: nothing happens.
    EXPECT_EQ(steps.size(), count);
    EXPECT_EQ(done, 1);
}

TEST_F(Kit, ATranslucentFillIsBlendedOnThisThreadAndLeavesNoSeam)
{
    // Linux lists one directory under /proc/self/task for each thread of the process, so a fill
    // handed to newly started worker threads raises this count.
    const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const QColor dim(0, 0, 0, 102);
    QImage banded(375, 812, QImage::Format_ARGB32_Premultiplied);
    banded.fill(Qt::white);
    QImage whole = banded;
    const qsizetype before = threads();
    QPainter painter(&banded);
    // The fill covers rows 3 to 802 of 812, leaving 3 rows above and 9 below white. The comparison
    // at the end therefore also catches a fill that spills over its rectangle, besides a row
    // blended twice or left out.
    fillRect(painter, QRect(0, 3, 375, 800), dim);
    painter.end();
    EXPECT_EQ(threads(), before);

    QPainter reference(&whole);
    for (int y = 3; y < 803; ++y)  // One row at a time, which Qt never shares out.
        reference.fillRect(QRect(0, y, 375, 1), dim);
    reference.end();
    EXPECT_EQ(banded, whole);
}

/// A web server of the test's own, on the loopback address, that answers each path as it is told. It stands for the
/// bank's own server, the only one on a local address that pictures may come from.
class ImageServer : public QTcpServer {
public:
    // The head is the status without the protocol version, followed by any headers, each led by
    // \r\n and with no line break at the end. The rest of the head is added around it when the
    // answer is sent. A path with no entry is answered with 404 and an empty body.
    struct Answer {
        QByteArray head;
        QByteArray body;
        Duration delay{};
        Duration trickle{};  ///< When set, the body follows the head one byte at a time, this long apart.
    };

    ImageServer()
    {
        // Listening comes first because the system chooses the port, and address() reads it. The
        // settings are stored next with that port, so create the server before a view asks for a
        // picture from it.
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        storeSettings({.flowApiUrl = address("/flow")});
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may find several connections waiting, so the loop takes them until none
            // is left. The server is the parent of these sockets and deletes them when it goes.
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
        });
    }

    // The path starts with a slash, just like the keys of answers, since it is looked up as it
    // stands in the request line.
    QString address(const QString &path) const { return u"http://127.0.0.1:%1%2"_qs.arg(serverPort()).arg(path); }

    QHash<QString, Answer> answers;
    // Each request is added in the order it arrives, repeats included, so tests can count attempts
    // and see which paths were not asked for.
    QStringList requested;

private:
    void answer(QTcpSocket &socket)
    {
        const QByteArray request = socket.readAll();
        // The request line reads like "GET /fast.png HTTP/1.1", so the path is the second word.
        // Using value() gives an empty path for a request without one, where an index would run
        // past the end.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        requested << path;
        const Answer answer = answers.value(path, {"404 Not Found"});
        // The socket is the timer's context: if the client hangs up and the socket is deleted
        // during the delay, the call is dropped and the captured reference is not used. The answer
        // is captured as a copy, because the local one is gone by then.
        QTimer::singleShot(answer.delay, &socket, [&socket, answer] {
            // The length given is that of the whole body even when it trickles, so the client
            // keeps waiting for the rest and does not take a part for the end.
            const QByteArray head = "HTTP/1.1 " + answer.head +
                                    "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                                    "\r\nConnection: close\r\n\r\n";
            if (answer.trickle == Duration{}) {
                // disconnectFromHost() closes only once the written bytes have gone out, so the
                // body is not cut off.
                socket.write(head + answer.body);
                socket.disconnectFromHost();
                return;
            }
            socket.write(head);
            auto *drip = new QTimer(&socket);
            // The count of bytes sent lives inside the lambda, which is why it is mutable. The
            // timer belongs to the socket and ends with it. A trickled body needs at least one
            // byte, as the first tick already takes one.
            QObject::connect(drip, &QTimer::timeout, &socket, [&socket, drip, body = answer.body, sent = 0]() mutable {
                socket.write(body.sliced(sent++, 1));
                if (sent == body.size())
                    drip->stop();
            });
            drip->start(answer.trickle);
        });
    }
};

QByteArray png(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes. It need not be opened here, since Qt's image writer
    // opens a closed device itself.
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(Kit, ImagesComeOnlyFromTheWebAndOnlyTheLatestRequestShows)
{
    ImageServer server;
    const QString localFile = folder.filePath("local.png");
    QFile file(localFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png(Qt::red)) > 0);
    file.close();
    server.answers["/slow.png"] = {"200 OK\r\nContent-Type: image/png", png(Qt::blue), 300ms};
    server.answers["/fast.png"] = {"200 OK\r\nContent-Type: image/png", png(Qt::green)};
    // The server is a permitted address, but it redirects to a file on the disk. The target of a
    // redirect has to pass the same test as the link itself.
    server.answers["/away"] = {"302 Found\r\nLocation: " + QUrl::fromLocalFile(localFile).toEncoded()};

    ImageView view;
    const QSignalSpy finished(&view, &ImageView::downloadFinished);
    for (const QString &link : {QUrl::fromLocalFile(localFile).toString(), localFile, u"qrc:/kivra/images/a.png"_qs})
        view.downloaded(link, ContentMode::scaleAspectFit, Image::named("cross"));
    EXPECT_EQ(view.image().name(), "cross");

    view.downloaded(server.address("/away"), ContentMode::scaleAspectFit);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.last().first(), false);
    EXPECT_THAT(server.requested, ElementsAre("/away", "/away"));  // Both attempts, and neither to the file.
    EXPECT_EQ(view.image().name(), "cross");

    view.downloaded(server.address("/slow.png"), ContentMode::scaleAspectFit);
    // Waiting until the server has the slow request makes sure that it is really under way when
    // the next one replaces it. Asked for at once, the first might not have left yet.
    ASSERT_TRUE(waitUntil([&] { return server.requested.contains("/slow.png"); }));
    view.downloaded(server.address("/fast.png"), ContentMode::scaleAspectFit);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    // 600 ms is twice the delay of the slow answer, so a late blue picture would have arrived by
    // now. The replaced download must neither signal nor overwrite the green one.
    EXPECT_FALSE(waitUntil([&] { return finished.size() > 2; }, 600ms));
    EXPECT_EQ(view.image().pixmap({4, 4}, 1).toImage().pixelColor(1, 1), QColor(Qt::green));
}

// At one bit a pixel, 5,000 by 5,000 takes about 3 MB while it is made, where four bytes a pixel
// would take 100 MB. The blank content then compresses to little, so such a picture is refused for
// its dimensions and not for its length.
QByteArray bigPng(QSize size)
{
    QImage image(size, QImage::Format_Mono);  // A few bytes on the line, however many pixels.
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

/// One white pixel in a GIF whose screen is as large as it says.
QByteArray gifOnAScreenOf(quint16 width, quint16 height)
{
    QByteArray bytes("GIF89a");
    // The screen's size follows the signature directly, width before height. For 5,000 the bytes
    // are 136 and then 19, as 19 * 256 + 136 is 5,000.
    for (const quint16 side : {width, height}) {
        bytes += static_cast<char>(side % 256);  // Little-endian.
        bytes += static_cast<char>(side / 256);
    }
    bytes += QByteArray::fromHex("800000ffffff0000002c00000000010001000002024401003b");
    return bytes;
}

/// An animation of `frames` frames on a screen of that size, each of one colour, a tenth of a second apart.
QByteArray oneColourGif(quint16 side, int frames)
{
    QList<bank::gif::Frame> shown;
    // Frames alternate between the two colours, so each differs from the one before it and a
    // change can be seen at any single pixel. The product is taken as qsizetype, because two
    // quint16 multiply as int, which overflows from a side of 46,341.
    for (int frame = 0; frame < frames; ++frame)
        shown.append({QByteArray(qsizetype{side} * side, char(frame % 2)), 10});
    return bank::gif::animation({side, side}, {qRgb(0x2a, 0x9d, 0x8f), qRgb(0xe9, 0xc4, 0x6a)}, shown);
}

/// A view of 134 points in the window that plays the GIF, once the server has served it at `path`.
ImageView *playing(QWidget &window, ImageServer &server, const QString &path, const QByteArray &gif)
{
    // The test has to stay under the download limit, or the animation would be refused for its
    // length and the checks on playing would mean nothing.
    EXPECT_LT(gif.size(), ImageDownload::maximumBytes);
    server.answers[path] = {"200 OK\r\nContent-Type: image/gif", gif};
    auto *view = new ImageView(&window);
    view->setGeometry(0, 0, 134, 134);
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden view does not play.
    view->show();
    const QSignalSpy finished(view, &ImageView::downloadFinished);
    view->downloaded(PhotoType::gifUrl(server.address(path)), ContentMode::scaleAspectFit);
    EXPECT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 20s));
    // The list is tested for being empty first, because after a timeout first() would have nothing
    // to return.
    EXPECT_TRUE(!finished.isEmpty() && finished.first().first().toBool()) << "It arrives";
    return view;
}

TEST_F(Kit, AnAnimationOfTheLargestSizePlaysAtTheSizeShownWithoutHoldingTheWindow)
{
    ImageServer server;
    auto window = makeWindow();
    ImageView *view = playing(*window, server, "/largest.gif", oneColourGif(Image::largestSide, 4));
    ASSERT_TRUE(view->isPlaying());
    // The cache is looked up by the picture's address. The entry must hold the still at the width
    // shown, not at the full side, which would keep a great deal of memory for a small view.
    const std::optional<CachedImage> held = CacheManager::shared().imageCache.value(server.address("/largest.gif"));
    ASSERT_TRUE(held);
    EXPECT_LE(held->still.width(), 134) << "It is held at the size shown";

    // The probe starts only after the download has ended, so what it reports as the longest work
    // belongs to playing the frames and to the grabs below.
    StallProbe probe;
    QList<QRgb> shown;
    // An animation rests after each frame for a few times what decoding it took, which a build that checks every
    // memory access stretches: the frames may take their turns that much more slowly.
    const int ticks = qRound(160 * machineSlowdown());
    // Each tick moves the animation by 50 ms and also gives the decoder 50 ms of real time, so 160
    // ticks last at least 8 seconds on a machine with no slowdown. The loop stops early once four
    // entries are gathered.
    for (int tick = 0; tick < ticks && shown.size() < 4; ++tick) {
        advance(50ms);
        pumpFor(50ms);
        const QRgb middle = view->grab().toImage().pixel(67, 67);
        // Only a change of colour is added. With two colours taking turns, three entries mean that
        // the frame changed twice.
        if (shown.isEmpty() || shown.last() != middle)
            shown << middle;
    }
    EXPECT_GE(shown.size(), 3) << "The frames take turns";
    EXPECT_LT(probe.longestWork(), workBound());
}

/// Indices that differ from each neighbour, so that a pixel drawn one place off, or a row out of turn, shows.
QByteArray pattern(QSize size, int colours, int seed)
{
    QByteArray indices;
    for (int y = 0; y < size.height(); ++y) {
        // Indices run row by row, one byte each, and stay below the number of colours. With 4
        // colours and seed 0, the pixel right of the first has index 3 and the one below it has
        // index 1.
        for (int x = 0; x < size.width(); ++x)
            indices += static_cast<char>((3 * x + 5 * y + seed) % colours);
    }
    return indices;
}

TEST_F(Kit, AnAnimationsFramesLayOverOneAnotherAsTheGifSays)
{
    using bank::gif::Frame;
    // 17 rows do not divide by 8, so the four passes of an interlaced frame hold 3, 2, 4 and 8
    // rows. A reader that assumes equal or full passes puts rows in the wrong place.
    const QSize screen(23, 17);
    const QList<QRgb> colours{qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(30, 60, 200), qRgb(230, 200, 40),
                              qRgb(250, 250, 250)};
    const QRect patch(5, 3, 9, 7);
    // A frame lists its indices, its delay, its area, its see-through index with -1 for none, what
    // happens to its area afterwards (2 clears it, 3 puts back what was there), whether it is
    // interlaced, and its own colours. An empty area means the whole screen. Where index 4 is
    // see-through, a pattern of 4 colours has no holes and one of 5 does. In the last case only 6
    // by 5 pixels of the 12 by 10 frame land on the screen.
    const struct {
        const char *name = "";
        QList<Frame> frames;
    } cases[] = {
        {"whole frames", {{pattern(screen, 5, 0)}, {pattern(screen, 5, 2)}}},
        {"a patch over the last, with holes",
         {{pattern(screen, 4, 0)},
          {pattern(patch.size(), 5, 1), 10, patch, 4},
          {pattern({4, 4}, 5, 3), 10, {1, 1, 4, 4}}}},
        {"a patch that clears itself",  // On a screen that may show through, as the patch's area then does.
         {{pattern(screen, 4, 0), 10, {}, 4},
          {pattern(patch.size(), 5, 1), 10, patch, 4, 2},
          {pattern({4, 4}, 4, 2), 10, {0, 0, 4, 4}}}},
        {"a patch that puts back what it covered",
         {{pattern(screen, 4, 0)},
          {pattern(patch.size(), 4, 1), 10, patch, -1, 3},
          {pattern({6, 5}, 4, 2), 10, {3, 2, 6, 5}}}},
        {"interlaced rows",
         {{pattern(screen, 5, 0), 10, {}, -1, 0, true}, {pattern({9, 13}, 5, 4), 10, {2, 1, 9, 13}, -1, 0, true}}},
        {"a frame of its own colours",
         {{pattern(screen, 5, 0)},
          {pattern(patch.size(), 3, 1), 10, patch, -1, 0, false, {qRgb(1, 2, 3), qRgb(90, 0, 90), qRgb(0, 90, 90)}}}},
        {"a frame past the screen's edge", {{pattern(screen, 5, 0)}, {pattern({12, 10}, 5, 1), 10, {17, 12, 12, 10}}}},
    };
    QList<std::pair<QString, QByteArray>> gifs;
    for (const auto &each : cases)
        gifs.append({each.name, bank::gif::animation(screen, colours, each.frames)});
    for (const QString name : {"talk_loading", "kivra_loading"}) {  // The chat's own, as an artist drew them.
        QFile file(u":/kivra/images/animations/%1.gif"_qs.arg(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        gifs.append({name, file.readAll()});
    }
    for (const auto &[name, gif] : gifs) {
        QBuffer buffer;
        buffer.setData(gif);
        // Qt's own reader composes the same bytes independently and serves as the reference. It
        // gets its own buffer, while GifFrames reads the bytes directly, with an empty size that
        // leaves the frames unscaled.
        QImageReader reference(&buffer, "gif");
        GifFrames frames(gif, {});
        const int count = reference.imageCount();
        ASSERT_GT(count, 1) << name.toStdString();
        // The second loop checks that GifFrames starts again by itself after the last frame. The
        // reference is read through only once, so in that loop only the size and the moving flag
        // are checked.
        for (int loop = 0; loop < 2; ++loop) {
            for (int index = 0; index < count; ++index) {
                QImage expected;
                if (loop == 0) {
                    ASSERT_TRUE(reference.read(&expected)) << name.toStdString();
                }
                const GifFrames::Frame frame = frames.next();
                ASSERT_EQ(frame.image.size(), GifFrames::screenOf(gif)) << name.toStdString();
                EXPECT_TRUE(frame.moves);
                if (loop == 0) {
                    // Both images are brought to one format first, because QImage compares formats
                    // too and equal pixels could otherwise count as different.
                    EXPECT_EQ(frame.image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                              expected.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                        << name.toStdString() << ", frame " << index;
                }
            }
        }
    }
}

Duration processorTime()
{
    // This clock adds up the threads of the whole process. Frames are decoded on another thread,
    // so the clock of the GUI thread alone would miss that work.
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(spent.tv_sec) +
                                                std::chrono::nanoseconds(spent.tv_nsec));
}

TEST_F(Kit, AnAnimationOfManyTinyFramesOnTheLargestScreenCostsWhatItShowsAndNothingOffTheScreen)
{
    ImageServer server;
    const QByteArray gif = bank::gif::fromOnePixel({Image::largestSide, Image::largestSide}, 5'000, 64);
    auto window = makeWindow();
    ImageView *view = playing(*window, server, "/tiny.gif", gif);
    ASSERT_TRUE(view->isPlaying());
    GifFrames frames(gif, {134, 134});
    // The frames are also read directly, without a view, and must come out at the size asked for
    // from the first one on.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(frames.next().image.size(), QSize(134, 134)) << "Whatever the first frame says";

    // Frames that ask for no time at all show for a tenth of a second, as in a browser.
    pumpFor(100ms);
    const QImage first = view->grab().toImage();
    // Half of the tenth of a second has passed, so the picture must be the same even after real
    // time for decoding. A delay of zero taken literally would already have moved on.
    advance(50ms);
    pumpFor(100ms);
    EXPECT_EQ(view->grab().toImage(), first);
    const Duration before = processorTime();
    int changes = 0;
    QImage last = first;
    for (int tick = 0; tick < 30; ++tick) {
        advance(100ms);
        // Each tick brings the next frame's turn, and up to 2 seconds of real time are allowed for
        // decoding it. A frame that comes too late costs one change, and 25 of 30 are enough.
        if (waitUntil([&] { return view->grab().toImage() != last; }, 2s))
            ++changes;
        last = view->grab().toImage();
    }
    EXPECT_GE(changes, 25) << "The frames take turns";
    const Duration playing = processorTime() - before;
    // The bound is 300 ms of processor time for 30 ticks on a machine with no slowdown, and it
    // includes the test's own grabs. Working through the full screen for each tiny frame would go
    // far beyond it.
    EXPECT_LT(playing, 30 * 10ms * machineSlowdown()) << "Each frame costs what it shows";

    // Off the screen, within a window that is still shown, it decodes nothing.
    view->move(0, 2'000);
    pumpFor(100ms);
    const Duration hidden = processorTime();
    for (int tick = 0; tick < 30; ++tick) {
        advance(100ms);
        pumpFor(10ms);
    }
    // The ticks still run the event loop, so the bound is 60 ms for that plus 50 ms of slack,
    // where decoding would need more.
    EXPECT_LT(processorTime() - hidden, 30 * 2ms * machineSlowdown() + 50ms);
}

TEST_F(Kit, APictureLargerThanAPhoneCanShowIsRefusedLikeAFailedOne)
{
    // The picture at the front is complete and would decode. Only the padding takes it over the
    // limit, so it is refused for its length alone.
    const QByteArray tooLong = png(Qt::blue) + QByteArray(ImageDownload::maximumBytes, '\0');  // Past the end.
    // Each case breaks a different limit: the bytes, a single side by one pixel, both sides, and
    // the screen that a GIF claims although it holds one pixel. Downloads refused for their
    // dimensions are asked for twice, like other failures.
    const struct {
        QString path;
        QByteArray body;
        QByteArray type;
        int requests;  // A body too long is not asked for again.
    } cases[] = {
        {"/long.png", tooLong, "image/png", 1},
        {"/wide.png", bigPng({Image::largestSide + 1, 1}), "image/png", 2},
        {"/huge.png", bigPng({5000, 5000}), "image/png", 2},
        {"/huge.gif", gifOnAScreenOf(5000, 5000), "image/gif", 2},
    };
    ImageServer server;
    for (const auto &each : cases)
        server.answers[each.path] = {"200 OK\r\nContent-Type: " + each.type, each.body};
    // What lies within the limits shows.
    server.answers["/fits.png"] = {"200 OK\r\nContent-Type: image/png", bigPng({Image::largestSide, 8})};
    server.answers["/fits.gif"] = {"200 OK\r\nContent-Type: image/gif", gifOnAScreenOf(1, 1)};
    for (const QString path : {"/fits.png", "/fits.gif"}) {
        ImageView view;
        const QSignalSpy finished(&view, &ImageView::downloadFinished);
        view.downloaded(server.address(path), ContentMode::scaleAspectFit);
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); })) << path.toStdString();
        EXPECT_EQ(finished.first().first(), true) << path.toStdString();
    }
    for (const auto &each : cases) {
        ImageView view;
        const QSignalSpy finished(&view, &ImageView::downloadFinished);
        view.downloaded(server.address(each.path), ContentMode::scaleAspectFit);
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); })) << each.path.toStdString();
        EXPECT_EQ(finished.first().first(), false) << each.path.toStdString();
        EXPECT_EQ(view.image().name(), "placeholder") << each.path.toStdString();  // As when a download fails.
        EXPECT_EQ(server.requested.count(each.path), each.requests) << each.path.toStdString();
    }
}

TEST_F(Kit, APictureThatTricklesInIsGivenUpAMinuteAfterEachAttemptBegan)
{
    ImageServer server;
    // At 50 ms a byte, 100,000 bytes would take 5,000 seconds, so the body cannot finish within
    // the test. The attempt has to be ended by its time limit.
    server.answers["/drip.png"] = {"200 OK\r\nContent-Type: image/png", QByteArray(100'000, 'x'), {}, 50ms};
    ImageView view;
    const QSignalSpy finished(&view, &ImageView::downloadFinished);
    view.downloaded(server.address("/drip.png"), ContentMode::scaleAspectFit);
    ASSERT_TRUE(waitUntil([&] { return server.requested.contains("/drip.png"); }));
    // Each byte would restart a limit that counts from the last one.
    for (Duration waited{}; waited < 130s && finished.isEmpty(); waited += 1s) {
        pumpFor(20ms);
        advance(1s);
    }
    ASSERT_THAT(finished, SizeIs(1));
    EXPECT_EQ(finished.first().first(), false);
    EXPECT_THAT(server.requested, ElementsAre("/drip.png", "/drip.png"));
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST_F(Kit, EveryNamedImageDrawsAtEveryScale)
{
    QStringList names;
    // Folder and extension are dropped, as images are looked up by bare name. That is why two
    // files with the same base name in different folders would clash.
    for (QDirIterator files(":/kivra/images", QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        names << files.nextFileInfo().completeBaseName();
    names.sort();
    ASSERT_THAT(names, Contains("placeholder"));
    QStringList distinct = names;
    EXPECT_EQ(distinct.removeDuplicates(), 0) << "Images are found by name: two of one name draw either picture.";

    constexpr int cell = 64;
    for (const double scale : {1.0, 3.0}) {
        // The sheet has eight cells to a row, and adding 7 rounds the number of rows up: 9 names
        // take 2 rows, 8 take 1.
        QImage sheet(QSize(cell * 8, cell * ((names.size() + 7) / 8)) * scale, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(scale);
        sheet.fill(palette::Contents::window);
        QPainter painter(&sheet);
        for (qsizetype index = 0; index < names.size(); ++index) {
            const Image image = Image::named(names[index]);
            QSize size = image.size();
            // Artwork is fitted into a box of at most 56 points that is no larger than the artwork
            // itself, though at least 24 each way. So 300 by 150 becomes 56 by 28, 40 by 20 stays
            // as it is, and 12 by 12 grows to 24 by 24.
            size.scale(QSize(cell - 8, cell - 8).boundedTo(size.expandedTo({24, 24})), Qt::KeepAspectRatio);
            const QPixmap drawn = image.pixmap(size, scale);
            ASSERT_FALSE(drawn.isNull()) << names[index].toStdString();
            const QImage pixels = drawn.toImage();
            QImage blank(pixels.size(), pixels.format());
            // The comparison image is filled with the first pixel's value. Artwork that failed to
            // draw is equal to it, and so would be artwork of one flat colour.
            blank.fill(pixels.pixel(0, 0));
            EXPECT_NE(pixels, blank) << names[index].toStdString() << " is blank";
            // Index 9 falls in column 1 of row 1, so it is drawn at 68, 68. The offset of 4
            // matches the 8 points taken off the cell above.
            painter.drawPixmap(QPoint(index % 8 * cell + 4, index / 8 * cell + 4), drawn);
        }
        painter.end();
        QDir().mkpath(buildPath("gallery"));
        sheet.save(buildPath(u"gallery/artwork@%1x.png"_qs.arg(scale)));
    }
}

/// The room that artwork leaves for text is where the gallery lets text lie on it, so nothing may be drawn there
/// but the artwork's plain ground: a line through it would run through the text.
TEST_F(Kit, TheRoomThatArtworkLeavesForTextHoldsNothingButItsGround)
{
    int checked = 0;
    for (QDirIterator files(":/kivra/images", QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString name = files.nextFileInfo().completeBaseName();
        const Image image = Image::named(name);
        const QImage pixels = image.pixmap(image.size(), 1).toImage().convertToFormat(QImage::Format_ARGB32);
        for (const QRectF &share : image.freeRoom()) {
            // The room is given in fractions of the artwork, so it is scaled to pixels, widened
            // outwards to whole ones and cut to the picture. Across a width of 100, a share from
            // 0.105 to 0.305 covers pixels 10 to 30. Widening means that a line just touching the
            // room's edge is still looked at.
            const QRect room = QRectF(share.x() * pixels.width(), share.y() * pixels.height(),
                                      share.width() * pixels.width(), share.height() * pixels.height())
                                   .toAlignedRect() &
                               pixels.rect();
            QMap<QRgb, int> colours;
            for (int y = room.top(); y <= room.bottom(); ++y) {
                for (int x = room.left(); x <= room.right(); ++x)
                    ++colours[pixels.pixel(x, y)];
            }
            // The ground is taken to be the colour that occurs most often, and this is its count.
            // The room must hold at least one pixel, since an empty map has no largest value.
            const int ground = std::ranges::max(colours.values());
            const int area = room.width() * room.height();
            // A faint shape may reach in, and a rounded corner leaves nothing drawn; a line or an edge may not.
            int marked = 0;
            for (int y = room.top(); y <= room.bottom(); ++y) {
                for (int x = room.left(); x <= room.right(); ++x) {
                    const QRgb pixel = pixels.pixel(x, y);
                    // Pixels less than half opaque are passed over, and the rest count only when
                    // their grey value is more than 24 from the ground's. A soft gradient
                    // therefore passes.
                    marked += qAlpha(pixel) >= 128 && qAbs(qGray(pixel) - qGray(colours.key(ground))) > 24;
                }
            }
            // Fewer than one pixel in 200 may be marked: a room of 100 by 40 allows 19. The
            // division is in whole numbers, so a room needs at least 200 pixels to be able to
            // pass.
            EXPECT_LT(marked, area / 200) << name.toStdString() << " draws in its room for text at " << room.y();
            ++checked;
        }
    }
    // This keeps the test from passing on nothing, should the artwork stop giving any room for
    // text.
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

/// Whether each piece shows whole on one of the lines.
bool keepsWhole(const QStringList &lines, const QStringList &pieces)
{
    return std::ranges::all_of(pieces, [&](const QString &piece) {
        return std::ranges::any_of(lines, [&](const QString &line) { return line.contains(piece); });
    });
}

/// Whether a paragraph ends in a line that holds one ideograph or emoji and no more than punctuation beside it.
bool leavesOneAlone(const QStringList &lines, const QString &text)
{
    // The first line is skipped, as nothing was carried over to it from a line above.
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        // The lines carry no mark of where a paragraph ends, so the line is looked up in the text,
        // at its end or before a line break.
        const bool endsParagraph = text.endsWith(line) || text.contains(line + '\n');
        QString kept = line;
        kept.remove(QRegularExpression(R"([\p{P}\s])"));
        // The characters are counted as code points, since an emoji such as 😊 takes two QChars and
        // would look like two characters. For "途。" the full stop is removed and one remains. A
        // line after a blank one is taken for a short paragraph of its own, with nothing left
        // over.
        if (endsParagraph && kept.toUcs4().size() == 1 && !lines[index - 1].trimmed().isEmpty())
            return true;
    }
    return false;
}

TEST(TextLines, AFigureKeepsItsUnitCurrencyAndSerialAndNoParagraphEndsInOneCharacterAtEveryPhoneWidth)
{
    struct Case {
        QString text;
        QStringList pieces;  ///< What has to stay on one line.
    };
    const QList<Case> cases{
        {"轉帳金額 5,000 元", {"5,000 元"}},
        {"目前等候 1 人，請稍候", {"1 人"}},
        {"新臺幣 500 元。", {"500 元。"}},
        {"折合 3,250.00 USD", {"3,250.00 USD"}},
        {"買進 1,000 股", {"1,000 股"}},
        {"扣款 NT$ 12,345", {"NT$ 12,345"}},
        {"約 USD 980.50", {"USD 980.50"}},
        {"每月繳款 $1,200", {"$1,200"}},
        {"繳款截止日為 3 月 25 日。", {"3 月", "25 日。"}},
        {"台北市信義區松仁路二段 63 號）", {"63 號）"}},
        {"第 12 期、共 24 期", {"12 期", "24 期"}},
        {"位於 5 樓", {"5 樓"}},
        {"交易序號 FX202612301823 05", {"FX202612301823 05"}},
        {"轉入帳號 012-345-678901", {"012-345-678901"}},
        {"\u05D7 轉帳金額 5,000 元", {"5,000 元"}},
    };
    for (const int screen : {320, 375, 430}) {
        // The text of the widest bubble on that screen.
        const int width = std::min(MessageLayout::labelMaxmumWidth, screen - 2 * MessageLayout::avatarInset -
                                                                        MessageLayout::avatarWidth -
                                                                        MessageLayout::avatarAndMessageSpacing) -
                          horizontal(MessageLayout::bubbleIncomingInsets);
        for (const Case &sample : cases) {
            // Every position of the figure along a line: one of them falls at its end.
            for (int filler = 0; filler < 24; ++filler) {
                // Each added character pushes the figure one place along, so over the 24 turns the
                // line end falls at different points before, inside and after it.
                const QString text = QString(filler, u'請') + sample.text;
                const QStringList lines = TextBlock({{text, fonts::bodyL()}}, {.width = width}).lineTexts();
                EXPECT_TRUE(keepsWhole(lines, sample.pieces)) << screen << ": " << lines.join(" | ");
            }
        }
        const QString greeting = u"你好，我是你的智能理財助理 Kivra 😊\n請問今天有什麼可以為你服務的嗎？"_qs;
        for (int filler = 0; filler < 20; ++filler) {
            const QString text = QString(filler, u'請') + greeting;
            const QStringList lines = TextBlock({{text, fonts::bodyL()}}, {.width = width}).lineTexts();
            EXPECT_FALSE(leavesOneAlone(lines, text)) << screen << ": " << lines.join(" | ");
        }
        // A page of terms, each clause a paragraph: each one, not only the page's last, keeps company on its last line.
        QStringList clauses;
        // The clauses hold from 8 to 37 repeated characters, so their last lines come out at many
        // different lengths, some of which would leave one character over if nothing prevented it.
        for (int clause = 0; clause < 30; ++clause)
            clauses << QString("第%1條　").arg(clause + 1) + QString(clause + 8, u'款') + u"用途。"_qs;
        const QString terms = clauses.join('\n');
        const QStringList lines = TextBlock({{terms, fonts::bodyM()}}, {.width = width}).lineTexts();
        EXPECT_FALSE(leavesOneAlone(lines, terms)) << screen << ": " << lines.join(" | ");
    }
}

TEST(TextLines, ANumberTooLongForItsLineLeavesMoreThanItsLastDigitBelow)
{
    for (const QString &code : {u"FX20240520103201"_qs, u"交易序號 TX20261230090632"_qs}) {
        // The widths go up one point at a time, because a lone last digit appears only at the few
        // widths where the number just fails to fit. Widths where it fits on one line have nothing
        // to check.
        for (int width = 40; width < 240; ++width) {
            const QStringList lines = TextBlock({{code, fonts::bodyM()}}, {.width = width}).lineTexts();
            if (lines.size() > 1) {
                EXPECT_GE(lines.last().trimmed().size(), 2) << width << ": " << lines.join(" | ");
            }
        }
    }
}

TEST_F(Kit, AFieldAndALabelShowTheBanksTextInTheOrderItWasWrittenAndGiveItBackAsItWas)
{
    // U+0640 is an Arabic character, written from right to left. The usual reordering of mixed
    // text would swap the groups of digits around it and show a different account number.
    const QString account = u"1111 \u0640 2222 3333"_qs;
    const QString hint = u"\u05D7 12 34"_qs;  // Led by a Hebrew letter, it would be laid out from the right.
    auto window = makeWindow();
    auto *prefilled = new TextField({}, window.get());
    prefilled->setText(account);
    auto *empty = new TextField(hint, window.get());
    const QString words = u"A 1111 \u05D7 2222 3333 轉帳金額 5,000 元"_qs;
    auto *label = new Label(words, fonts::bodyR(), palette::Text::primary, window.get());
    for (QWidget *view : std::initializer_list<QWidget *>{prefilled, empty, label}) {
        view->setFixedWidth(140);
        view->show();
    }
    empty->move(0, 60);
    label->move(0, 120);

    // The drawn lines come back without their spaces, so the expected strings have none either.
    // The three views stand 60 points apart to keep their lines from mixing.
    const QStringList drawn = drawnLines(window.get());
    EXPECT_THAT(drawn, testing::IsSupersetOf({u"1111\u064022223333"_qs, u"\u05D71234"_qs}));
    EXPECT_TRUE(std::ranges::any_of(drawn, [](const QString &line) { return line.startsWith(u"A1111\u05D72222"_qs); }));
    // Whatever is done to hold the order on the screen must not end up in the text, as the field's
    // content is what gets used.
    EXPECT_EQ(prefilled->text(), account);
    // A text cut to its room keeps what it shows and ends in an ellipsis, like any other.
    const QStringList lines = TextBlock({{words, fonts::bodyR()}}, {.width = 140, .lines = 1}).lineTexts();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(u"A 1111 \u05D7 2222"_qs) && lines.first().endsWith(u'\u2026'))
        << lines.first();
}

/// A hint that says how many digits to type is no hint cut short: on the narrowest phone's sheet it is drawn smaller
/// and whole, at the usual width as the field draws its text, and it gives way to what is typed.
TEST_F(Kit, AFieldsHintShowsWholeInANarrowFieldAndGivesWayToWhatIsTyped)
{
    const QString hint = u"請輸入銀行帳號/手機號碼 (10-14位數字)"_qs;
    // This is the hint without its space, in the form in which drawnLines gives it back.
    const QString read = u"請輸入銀行帳號/手機號碼(10-14位數字)"_qs;
    auto window = makeWindow();
    auto *field = new TextField(hint, window.get());
    field->show();
    for (const int width : {272, 327, 382}) {  // The sheet's field at 320, 375 and 430.
        field->setFixedWidth(width);
        pumpEvents();
        EXPECT_THAT(drawnLines(window.get()), Contains(read)) << width;
        if (width > 272) {
            EXPECT_EQ(field->placeholderFont(), field->font()) << width << ": smaller only where it must be";
        }
    }
    field->setFixedWidth(272);
    pumpEvents();
    // The hint may shrink to four fifths of the field's own size and no further: beside text of 15
    // pixels it may be 12.
    EXPECT_GE(QFontInfo(field->placeholderFont()).pixelSize(), QFontInfo(field->font()).pixelSize() * 4 / 5);
    field->setText("0123456789");
    pumpEvents();
    EXPECT_THAT(drawnLines(window.get()), ElementsAre("0123456789"));
}

/// A code or a figure that is too wide for its line is drawn a little smaller and whole, as the exchange's serial on
/// the narrowest phone, where that keeps it whole; text that breaks where text may, and a code that would need more
/// than a fifth less, keep their size.
TEST_F(Kit, ACodeTooWideForItsLineIsDrawnSmallerAndWhole)
{
    auto window = makeWindow();
    auto *label = paragraph("FX20261231103201", fonts::bodyM());
    label->setParent(window.get());
    label->setAlignment(Qt::AlignRight);
    label->show();
    // This width, taken before any width is fixed, is the measure for the cases below: nine tenths
    // needs a reduction within the allowed fifth, seven tenths does not.
    const int natural = label->sizeHint().width();
    struct Case {
        QString text;
        int width;
        QStringList lines;
    };
    const QList<Case> cases{
        {"FX20261231103201", natural * 9 / 10, {"FX20261231103201"}},
        {"FX20261231103201", natural, {"FX20261231103201"}},
        {u"外幣綜合存款 外幣綜合存款"_qs, natural * 9 / 10, {}},
    };
    for (const Case &item : cases) {
        label->setText(item.text);
        label->setFixedWidth(item.width);
        // The height depends on the text and the width, so it is set after both. A height left
        // from the case before could cut off a second line and be reported as a fault.
        label->setFixedHeight(label->heightForWidth(item.width));
        pumpEvents();
        // An empty list means that the text may break wherever it likes. Only the check for
        // drawing faults then applies.
        if (!item.lines.isEmpty()) {
            EXPECT_THAT(drawnLines(window.get()), testing::ElementsAreArray(item.lines)) << item.text.toStdString();
        }
        EXPECT_TRUE(drawingFaults(window.get(), window->grab().toImage()).isEmpty()) << item.text.toStdString();
    }
    // Past four fifths it is broken as before: the check of the gallery says so.
    label->setText("FX20261231103201");
    label->setFixedWidth(natural * 7 / 10);
    label->setFixedHeight(label->heightForWidth(natural * 7 / 10));
    pumpEvents();
    EXPECT_EQ(drawnLines(window.get()).size(), 2);
}

/// The artwork at the top of a card fills the card to its edge: in the chat's own grey, or the card's white, the edge
/// would vanish into the chat around it.
TEST_F(Kit, EveryCardsArtworkShowsTheCardsEdgeAgainstTheChat)
{
    const QDir folder(sourcePath("resources/images/cards"));
    const QStringList files = folder.entryList({"bg_*.svg"}, QDir::Files);
    ASSERT_THAT(files, Contains("bg_desk.svg"));
    for (const QString &file : files) {
        const Image artwork = Image::named(QFileInfo(file).completeBaseName());
        ASSERT_FALSE(artwork.isNull()) << file.toStdString();
        const QImage drawn = artwork.pixmap(artwork.size(), 1).toImage();
        // The two upper corners are read one pixel in from the edge, because the outermost pixels
        // may be partly covered and so blended with what lies behind.
        for (const QPoint corner : {QPoint(1, 1), QPoint(drawn.width() - 2, 1)}) {
            const QColor edge = drawn.pixelColor(corner);
            EXPECT_NE(edge.rgb(), palette::Contents::window.rgb()) << file.toStdString();
            EXPECT_NE(edge.rgb(), QColor(Qt::white).rgb()) << file.toStdString();
        }
    }
}

TEST_F(Kit, TheGalleryCheckSeesAnElidedTextAndATextLeftWithoutRoom)
{
    Box root(palette::white);
    root.resize(200, 120);
    auto *elided =
        new Label(u"本月海外消費滿 NT$10,000 再享 1% 回饋"_qs, fonts::bodyR(), palette::Text::primary, &root);
    // The text is far wider than 90 points, so it is cut with an ellipsis. The next label has no
    // width at all, and the last has plenty of room and shows that a good label is not reported.
    elided->setGeometry(10, 10, 90, 24);
    auto *dropped = new Label(u"手續費"_qs, fonts::bodyR(), palette::Text::primary, &root);
    dropped->setGeometry(10, 50, 0, 24);
    auto *fine = new Label(u"好"_qs, fonts::bodyR(), palette::Text::primary, &root);
    fine->setGeometry(10, 80, 60, 24);
    root.show();
    pumpEvents();
    const QStringList faults = drawingFaults(&root, root.grab().toImage());
    EXPECT_THAT(faults, Contains(HasText("elided: 本月海外消費滿")));
    EXPECT_THAT(faults, Contains(HasText("frame is empty: 手續費")));
    EXPECT_THAT(faults, testing::Each(Not(HasText(": 好"))));
}

/// A label whose text is set in the lines it is given, as a careless typesetter would set it.
class HandSetLabel final : public Label {
public:
    // The base class receives the lines joined into one text, which is what the label says it
    // holds, while the breaks are kept aside for painting. The gallery's check can then compare
    // the whole text with the lines drawn.
    HandSetLabel(const QStringList &lines, QWidget *parent)
        : Label(lines.join(QString()), fonts::bodyR(), palette::Text::primary, parent), m_lines(lines)
    {
        setLines(0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Each line is drawn by itself in a row 24 points high, without the label's own layout,
        // which would mend the bad breaks. The line break character only marks the end of a
        // paragraph in the joined text, so it is taken out before drawing.
        for (qsizetype index = 0; index < m_lines.size(); ++index)
            drawText(painter, QRectF(0, index * 24.0, width(), 24), {QString(m_lines[index]).remove('\n'), font()});
    }

private:
    QStringList m_lines;
};

TEST_F(Kit, TheGalleryCheckSeesAFigurePartedFromItsUnitOrCurrencyASerialInTwoAndAParagraphEndingInOneCharacter)
{
    struct Case {
        QStringList lines;
        const char *fault;  ///< Nullptr for a text set well.
    };
    // Spaces at the ends of lines are kept so that joining gives back the original text. The last
    // two cases must raise nothing: a break between "3 月" and "25 日" parts no figure from its
    // unit, and "好" is a whole paragraph of one character, not the remainder of a longer one.
    const QList<Case> cases{
        {{"繳款截止日為 3 月 25 ", "日。"}, "parts a figure from its unit"},
        {{"台北市松仁路二段 63 ", "號）"}, "parts a figure from its unit"},
        {{"本期扣款 NT$ ", "12,345"}, "parts a currency from its figure"},
        {{"交易序號 FX202612301823 ", "05"}, "breaks the number"},
        {{"轉入帳號 012-345-", "678901"}, "breaks the number"},
        {{"本帳戶限本人使用，不得作為不法用", "途。\n", "第二段說明文字。"}, "one character alone"},
        {{"你好，我是你的理財助理 ", "😊"}, "one character alone"},
        {{"繳款截止日為 3 月 ", "25 日。"}, nullptr},
        {{"第一段說明文字。\n", "好"}, nullptr},
    };
    for (const Case &sample : cases) {
        Box root(palette::white);
        root.resize(320, 120);
        auto *label = new HandSetLabel(sample.lines, &root);
        // The height gives each line the 24 points that its painting uses, so no row falls outside
        // the label and causes a fault other than the one looked for.
        label->setGeometry(10, 10, 300, 24 * static_cast<int>(sample.lines.size()));
        root.show();
        pumpEvents();
        const QStringList faults = drawingFaults(&root, root.grab().toImage());
        if (sample.fault)
            EXPECT_THAT(faults, Contains(HasText(sample.fault))) << sample.lines.join('|').toStdString();
        else
            EXPECT_THAT(faults, testing::IsEmpty()) << sample.lines.join('|').toStdString();
    }
}

}  // namespace
}  // namespace kivra::test
