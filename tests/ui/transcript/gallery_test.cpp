/*
 * Fills a transcript with sample rows, checks the finished screens with expectWellDrawn and saves
 * pictures of them at three times the size. One test has an HtmlMeasurer measure its pages first
 * and appends the rows and the note that come back, so the pages are shown at measured sizes. The
 * other appends a conversation of ready-made rows and looks at it from its end and from its top.
 * Both depend on the order of appending, settling, waiting and only then drawing, since a picture
 * taken earlier would catch a half-finished screen.
 */
#include "support/paths.h"
#include "transcript_support.h"
#include "ui/kit/layout_tables.h"
#include "ui/transcript/anno_message_cell.h"
#include "ui/transcript/html_measurer.h"
#include "ui/transcript/web_message_cell.h"
#include "ui/web/web_view_manager.h"

#include <QSignalSpy>

#include <QDir>
#include <QPainter>

namespace kivra::test {
namespace {

/// Saves the view as it would look on a screen of three device pixels to the point.
void saveAtScale3(QWidget *view, const QString &name)
{
    // The ratio of 3 lets the view paint in points while the image has three pixels to each: a
    // view of 375 by 1400 gives 1125 by 4200 pixels. It has to be set before the view renders.
    QImage picture(view->size() * 3, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(3);
    // A new QImage starts with undefined pixels, which would show wherever the view paints
    // nothing.
    picture.fill(Qt::transparent);
    view->render(&picture);
    // Saving does not create folders, so the folder is made first; mkpath also succeeds when it is
    // there already.
    QDir().mkpath(buildPath("gallery"));
    EXPECT_TRUE(picture.save(buildPath("gallery/" + name + "@3x.png")));
}

class Gallery : public TranscriptFixture {
public:
    void showConversation()
    {
        append(textRow(u"您好，我是您的智能理財助理，請問今天想辦理什麼業務呢？"_qs));
        append(textRow(u"我想查詢我的帳戶餘額"_qs, MockUser::customer()));
        append(textRow(u"好的，您的活期存款帳戶目前可用餘額為新臺幣 128,560 元。若您需要轉帳、繳費或查詢近期交易明細，"
                       u"也可以直接告訴我。"_qs));
        append(rowOf(kinds::AnnotationTwo{{.title = u"以上資料僅供參考，實際金額以本行帳務系統為準。"_qs}},
                     MockUser::assistant(), {false, false}));
        append(rowOf(kinds::Annotation{{.title = u"注意事項"_qs}}, MockUser::assistant(), {false, true}));
        kinds::AnnotationThree notice;
        notice.model.title = u"個人資料蒐集告知事項"_qs;
        append(rowOf(notice, MockUser::assistant(), {false, true}));
        append(rowOf(kinds::Photo{{{ImageType::photo, "placeholder"}, {}, {150, 150}}}));
        append(textRow(u"OK"_qs, MockUser::customer()));

        DorvelContent content;
        content.showText = u"這個回答對您有幫助嗎？"_qs;
        content.replyText = u"謝謝您的回饋，我們會持續改進服務品質！"_qs;
        DorvelLinkList yes, no, unsure;
        yes.lText = u"很有幫助"_qs;
        no.lText = u"沒有幫助"_qs;
        unsure.lText = u"還不確定"_qs;
        content.linkList = QList{yes, no, unsure};
        // The three FAQ rows share one content and differ in their type alone: the question, then
        // the list of choices, then the reply to choice 0.
        const auto faq = [&](FaqReplyOptionType type) {
            return rowOf(kinds::FaqReplyOption{{type, content}}, MockUser::assistant(), {true, false});
        };
        append(faq({FaqReplyOptionType::showText}));
        append(faq({FaqReplyOptionType::showList}));
        append(faq({FaqReplyOptionType::showReply, 0}));
        append(textRow(u"謝謝"_qs, MockUser::customer()));
        // The indicator is set apart from the appended rows and gets no id of theirs. Unlike
        // append, this call is not followed by a settle of its own, hence the one below.
        transcript->setTypingIndicator(rowOf(kinds::TypingIndicator{}, MockUser::assistant(), {false, true}));
        settle();
    }
};

TEST_F(Gallery, WebRowsAndAnOpenNoteShowTheirMeasuredPages)
{
    allowWarning("No suitable graphics backend found");
    const WebViewManager pages;
    const auto page = [&](const QString &body, const QFont &font, const QColor &color) {
        return pages.createHTMLString(body, font, color, 21);
    };
    HtmlMeasurer measurer;
    // Results arrive through signals while waitUntil runs, so they are gathered here and looked at
    // after both kinds are complete.
    std::vector<MockMessage> rows;
    QObject::connect(&measurer, &HtmlMeasurer::messageMeasured,
                     [&](const MockMessage &row, qint64, const QString &) { rows.push_back(row); });
    std::optional<AnnoModel> note;
    QObject::connect(&measurer, &HtmlMeasurer::annotationMeasured,
                     [&](const measuring::AnnotationResult &result) { note = result.model; });
    const auto body = [&](const QString &text) { return page(text, fonts::bodyL(), palette::Text::primary); };
    measurer.measureMessage(body(u"您好！"_qs), {"a", MockUser::assistant(), {}, {true, true}, 0});
    measurer.measureMessage(body(u"本月信用卡帳單金額為 <b>NT$ 12,345</b>，繳款截止日為 3 月 25 日。"
                                 u"<br><a href=\"https://bank.example/pay.html\">立即繳款</a>"_qs),
                            {"b", MockUser::assistant(), {}, {true, true}, 1});
    DorvelContent content;
    content.annoTitle = u"注意事項"_qs;
    measurer.measureAnnotation(page(u"1. 匯率僅供參考，實際以交易當時為準。<br>2. 每日轉帳限額為新臺幣 300 萬元。"_qs,
                                    AnnotationLayout::Font::content(), palette::Annotation::content),
                               {content, {}, {}, 2});
    ASSERT_TRUE(waitUntil([&] { return rows.size() == 2 && note; }));
    // Pages finish in no fixed order. Sorting by measured height puts the one-line greeting before
    // the bill, whose line break makes it taller, so the picture has the same order in each run.
    std::ranges::sort(rows, {}, [](const MockMessage &row) { return row.kind.as<kinds::Web>()->item.size.height(); });

    append(textRow(u"我想知道這個月的帳單"_qs, MockUser::customer()));
    // The measured kind, user and settings are kept, but the time is a fixed one, so that the
    // picture does not change with the clock.
    for (const MockMessage &row : rows)
        append({row.messageId, QDateTime(QDate(2026, 3, 7), QTime(15, 5)), row.kind, row.user, row.settings});
    // The measurer hands the note over closed, and a closed note shows no page.
    note->isOpen = true;
    const RowId noteRow = append(rowOf(kinds::Annotation{*note}, MockUser::assistant(), {false, true}));
    // The cells are looked up anew on each try. The count of two guards against all_of, which is
    // also true of an empty list.
    ASSERT_TRUE(waitUntil([&] {
        const auto cells = visibleViews<WebMessageCell>(transcript);
        auto *open = cellOf<AnnoMessageCell>(noteRow);
        return cells.size() == 2 && std::ranges::all_of(cells, &WebMessageCell::isShowingPage) && open &&
               open->annoContentWebView() && open->annoContentWebView()->isVisible();
    }));
    // The condition cannot come true, so waitUntil runs for its full 300 ms and returns false,
    // which is the expected result here.
    EXPECT_FALSE(waitUntil([] { return false; }, 300ms));  // Time for the pages to be painted.
    expectWellDrawn(*this, transcript, "transcript-web");
    saveAtScale3(transcript, "transcript-web");
}

TEST_F(Gallery, AConversationOfEveryKindOfRowIsWellDrawn)
{
    // The window is made much taller than a phone so that one picture holds many rows.
    window->resize(375, 1400);
    showConversation();
    transcript->scrollToBottom();
    advance(300ms);
    expectWellDrawn(*this, transcript, "transcript");
    saveAtScale3(transcript, "transcript");

    // The same conversation is checked again from its first row, which may lie above the part seen
    // from the bottom.
    transcript->list().scrollTo(0);
    settle();
    expectWellDrawn(*this, transcript, "transcript-top");
}

}  // namespace
}  // namespace kivra::test
