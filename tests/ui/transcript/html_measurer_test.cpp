/*
 * Drives an HtmlMeasurer whose page measurers are fakes, so that the test decides when a page
 * answers and with what height. The measurer asks the fixture's factory for a fake, the fake puts
 * its request into pending, and answer takes it out and runs its callback. The tests then read the
 * measurer's signals through spies, its counters, and the number of fakes destroyed so far. A page
 * that is left unanswered stands for one that hangs, and advancing by the measurer's patience ends
 * the wait for it.
 */
#include "support/fixture.h"
#include "ui/kit/form_layout_tables.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/text_block.h"
#include "ui/transcript/calculators.h"
#include "ui/transcript/html_measurer.h"
#include "ui/web/web_view_manager.h"

#include <QSignalSpy>

namespace kivra::test {
namespace {

/// Pages that answer when the test says so.
class Pages : public Fixture {
public:
    struct Pending {
        QString page;
        double width = 0;
        std::function<void(std::optional<double>)> answer;
    };

    // The callback goes to the fixture and does not stay in the fake. A test can therefore still
    // run it after the measurer has destroyed the fake, as a page that answers too late would.
    class Fake : public PageMeasurer {
    public:
        explicit Fake(Pages &pages) : m_pages(pages) {}
        ~Fake() override { ++m_pages.released; }
        void measure(const QString &page, double width, std::function<void(std::optional<double>)> answer) override
        {
            m_pages.pending.push_back({page, width, std::move(answer)});
        }

    private:
        Pages &m_pages;
    };

    void answer(const QString &page, std::optional<double> height)
    {
        // Requests are found by their page text, so pages that wait together need different texts;
        // of two equal ones the first would be answered.
        const auto found = std::ranges::find(pending, page, &Pending::page);
        ASSERT_NE(found, pending.end()) << page;
        // The callback is copied and its entry erased before it runs. It may lead the measurer to
        // start another page, which adds to pending and would leave the iterator invalid.
        const auto run = found->answer;
        pending.erase(found);
        run(height);
        settle();
    }

    // The index goes in twice, as itself and in the id, so message(6) comes back from
    // messageMeasured with 6 and "c6".
    measuring::Message message(qint64 index)
    {
        return {"c" + QString::number(index), MockUser::assistant(), {}, {}, index};
    }

    // The list and the counter stand before the measurer because members are destroyed in reverse:
    // fakes that it still holds at the end write to the counter in their destructors.
    std::vector<Pending> pending;
    int released = 0;
    HtmlMeasurer measurer{[this] { return std::make_unique<Fake>(*this); }};
    QSignalSpy rows{&measurer, &HtmlMeasurer::messageMeasured};
    QSignalSpy batches{&measurer, &HtmlMeasurer::rowsMeasured};
};

TEST_F(Pages, FiveRowsAreMeasuredAtOnceAndTheSixthWaitsForAScroll)
{
    for (int index = 1; index <= 6; ++index)
        measurer.measureMessage("<p>" + QString::number(index) + "</p>", message(index));
    // Five rows are with fakes at once; the sixth is held in the queue.
    EXPECT_EQ(pending.size(), 5u);
    EXPECT_EQ(measurer.queuedRows(), 1);

    for (int index = 1; index <= 5; ++index)
        answer("<p>" + QString::number(index) + "</p>", 21);
    EXPECT_EQ(rows.size(), 5);
    // Five results make five messageMeasured signals but one rowsMeasured, sent for the batch as a
    // whole.
    EXPECT_EQ(batches.size(), 1);
    EXPECT_EQ(released, 5);
    EXPECT_TRUE(pending.empty()) << "the sixth must wait";

    // Free places do not start a queued row by themselves; this call does.
    measurer.loadQueued();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front().width, 240);
    answer("<p>6</p>", 42);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.last()[1].toLongLong(), 6);
    EXPECT_EQ(rows.last()[2].toString(), "c6");
}

TEST_F(Pages, AFailedOrEndlessMeasurementStillGivesARowAndLaterRowsGoOn)
{
    allowWarning("could not be measured");
    measurer.measureMessage("<p>lost</p>", message(1));
    measurer.measureMessage("<p>slow</p>", message(2));
    // An answer without a height is a failure reported at once, while the slow page fails by
    // running out of time. Both still give a row, and together they end one batch.
    answer("<p>lost</p>", std::nullopt);
    advance(HtmlMeasurer::patience);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(batches.size(), 1);
    for (const QList<QVariant> &row : rows) {
        const MockMessage message = row[0].value<MockMessage>();
        const auto *web = message.kind.as<kinds::Web>();
        ASSERT_TRUE(web);
        // A row without a usable measurement is still at least one line of 21 high, so its bubble
        // does not collapse.
        EXPECT_GE(web->item.size.height(), 21);
    }
    EXPECT_EQ(measurer.measuringRows(), 0);

    // The slow page answers at last, after its time was up: it is not reported twice.
    answer("<p>slow</p>", 30);
    // The late callback was still in pending, and running it must change nothing.
    EXPECT_EQ(rows.size(), 2);

    // Neither failure may keep a place taken, or the next page would not reach a fake.
    measurer.measureMessage("<p>next</p>", message(3));
    EXPECT_EQ(pending.back().page, "<p>next</p>");
}

TEST_F(Pages, NoticesAreMeasuredApartAndReleasedOnTheirOwnResult)
{
    QSignalSpy notices(&measurer, &HtmlMeasurer::noticeMeasured);
    for (int index = 0; index < 5; ++index)
        measurer.measureNotice("<p>notice" + QString::number(index) + "</p>", {measuring::Notice::notice, {}, {}});
    measurer.measureMessage("<p>row</p>", message(1));
    // Notices take no places from rows: with five of them in progress, the row is still measured
    // at once and not queued.
    EXPECT_EQ(measurer.measuringNotices(), 5);
    EXPECT_EQ(measurer.measuringRows(), 1);
    EXPECT_EQ(measurer.queuedRows(), 0);

    // A sixth notice goes straight to a fake, where a sixth row would wait. Its answer releases
    // its own fake and leaves the five others at work.
    measurer.measureNotice("<p>one of many</p>", {measuring::Notice::multipleNotices, {}, "k1"});
    answer("<p>one of many</p>", 300);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(measurer.measuringNotices(), 5);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].value<measuring::Notice::Form>(), measuring::Notice::multipleNotices);
    const auto notice = notices[0][1].value<NoticesInput>();
    // A notice gets the width of the consent table, not the 240 of a row.
    EXPECT_EQ(notice.info.size, QSizeF(BudgetPlanConsentLayout::Width::table(), 300));
    EXPECT_EQ(notices[0][2].toString(), "k1");
    EXPECT_EQ(batches.size(), 0);
}

/// A row's page as the chat builds it.
QString page(const QString &body)
{
    return WebViewManager().createHTMLString(body, fonts::bodyL(), palette::Text::primary,
                                             MessageLayout::lineHeightOfOthers);
}

TEST_F(Pages, AOneLineRowIsAsNarrowAsItsTextAndANoteTakesItsTitle)
{
    measurer.measureMessage(page("<b>好</b>"), message(1));
    measurer.measureMessage(page("兩行"), message(2));
    // A height of 21 is one line, so the row shrinks to its text. A height of 42 is two lines, so
    // the row keeps the full 240.
    answer(page("<b>好</b>"), 21);
    answer(page("兩行"), 42);
    const auto rowOf = [&](int index) { return rows[index][0].value<MockMessage>(); };
    // The text of the page in its own font, 16 points, and 10 more: the bubble around it is 62 wide.
    EXPECT_NEAR(rowOf(0).kind.as<kinds::Web>()->item.size.width(), 16 + 10, 0.5);
    // The bubble adds 36 to the width of its page: 26 and 36 make 62.
    EXPECT_EQ(qCeil(messageContainerSize(rowOf(0)).width()), 62);
    EXPECT_EQ(rowOf(1).kind.as<kinds::Web>()->item.size, QSizeF(240, 42));
    // Two characters at 32 pixels are about 64 wide and two at the page's own 16 about 32, which
    // leaves a difference just above 30.
    EXPECT_GT(HtmlMeasurer::messageRowWidth(page("<span style=\"font-size:32px\">大字</span>"), 21, 240),
              HtmlMeasurer::messageRowWidth(page("小字"), 21, 240) + 30);  // The page's own sizes count.
    EXPECT_EQ(HtmlMeasurer::messageRowWidth("<p>a</p>", 18, 240), 240);    // Less than a line counts as more.

    QSignalSpy notes(&measurer, &HtmlMeasurer::annotationMeasured);
    DorvelContent content;
    content.annoTitle = u"注意事項"_qs;
    measurer.measureAnnotation("<p>note</p>", {content, {}, {}, 4});
    answer("<p>note</p>", 63);
    ASSERT_EQ(notes.size(), 1);
    const auto note = notes[0][0].value<measuring::AnnotationResult>();
    EXPECT_EQ(note.model.title, u"注意事項"_qs);
    // The note keeps the page that was measured, so that the same page can be shown when the note
    // is opened.
    EXPECT_EQ(note.model.content, "<p>note</p>");
    EXPECT_FALSE(note.model.useHtml || note.model.isOpen || note.isHistory);
    EXPECT_EQ(note.model.size, QSizeF(AnnotationLayout::width(), 63));
    EXPECT_EQ(note.optionIndex, 4);
}

TEST_F(Pages, NothingOfAnOldConversationArrivesAfterItIsCancelled)
{
    measurer.measureMessage("<p>old</p>", message(1));
    measurer.cancelAll();
    // Twice the patience would be enough for a time-out of the cancelled page to be reported, if
    // its timer were still running.
    advance(HtmlMeasurer::patience * 2);
    EXPECT_EQ(rows.size(), 0);
    EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace kivra::test

// The macro specialises a template of Qt's, so these lines must stand outside the namespaces.
Q_DECLARE_METATYPE(kivra::MockMessage)
Q_DECLARE_METATYPE(kivra::NoticesInput)
Q_DECLARE_METATYPE(kivra::measuring::AnnotationResult)
Q_DECLARE_METATYPE(kivra::measuring::Notice::Form)
