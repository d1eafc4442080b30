/*
 * Checks how one message envelope is planned into rows and effects. JSON records are decoded into
 * an envelope, planDispatch makes a DispatchPlan of it, and rowsOf and effectsOf pull out the
 * parts that a test compares. The role, the live flag and a fixed current time are passed in as
 * arguments, so the expected results do not shift with the day on which the tests run.
 */
#include "conversation/dispatch_plan.h"
#include "support/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivra::test {
namespace {

using Kind = RowPlan::Kind;

GenericContent envelope(const QByteArray &records, const QString &role = "bot", const QString &showTime = {})
{
    GenericContent content;
    content.genericContent = json::decodeBytes<QList<DorvelContent>>(records);
    content.genericRole = role;
    content.genericShowTime = showTime;
    return content;
}

const QDateTime now = QDateTime(QDate(2026, 12, 28), QTime(9, 30));

DispatchPlan plan(const QByteArray &records, const QString &role = "bot", bool isLive = true)
{
    return planDispatch(envelope(records, role), true, isLive, now);
}

/// Each row as "kind:text:head/time", which reads well in a failure.
QStringList rowsOf(const DispatchPlan &plan)
{
    // Kinds are printed as the numbers of their enumerators, so adding one in the middle of
    // RowPlan::Kind changes the expected texts.
    QStringList rows;
    for (const RowPlan &row : plan.rows())
        rows << QString("%1:%2:%3%4")
                    .arg(static_cast<int>(row.kind))
                    .arg(row.text)
                    .arg(row.isShowHead ? "H" : "-")
                    .arg(row.isShowTime ? "T" : "-");
    return rows;
}

template <class Effect>
QList<Effect> effectsOf(const DispatchPlan &plan)
{
    QList<Effect> found;
    // Keeps the order of the plan and skips effects of other types; rows count among the effects
    // too, as the user envelope test shows.
    for (const DispatchEffect &step : plan.effects) {
        if (const auto *one = std::get_if<Effect>(&step))
            found << *one;
    }
    return found;
}

TEST(Dispatch, OnlyTheFirstBubbleShowsTheAvatarAndOnlyTheLastTheTime)
{
    EXPECT_THAT(rowsOf(plan(R"([{"type":1,"text":"a"},{"type":1,"text":"b"},{"type":1,"text":"c"}])")),
                ElementsAre("0:a:H-", "0:b:--", "0:c:-T"));
    // A record may ask for the time itself, as b does, and that does not take it from the last
    // bubble.
    EXPECT_THAT(
        rowsOf(plan(R"([{"type":1,"text":"a"},{"type":1,"text":"b","isShowTime":true},{"type":1,"text":"c"}])")),
        ElementsAre("0:a:H-", "0:b:-T", "0:c:-T"));
}

TEST(Dispatch, AUserEnvelopeShowsItsTextsAndNothingElse)
{
    const DispatchPlan shown = planDispatch(
        envelope(R"([{"type":1,"text":"a"},{"type":12,"widget":"doLoading"}])", "new_user", "2026-12-01 8:05:09"),
        false, true, now);
    ASSERT_THAT(shown.rows(), SizeIs(2));
    EXPECT_TRUE(shown.rows()[0].fromUser);
    // The widget record still gives a row, but one without text, and doLoading is not acted on.
    EXPECT_EQ(shown.rows()[1].text, "");
    EXPECT_THAT(shown.effects, SizeIs(2));
    EXPECT_FALSE(shown.scrollsLater);
    EXPECT_FALSE(shown.isFromKivra);  // Left as it was.
    // The hour has a single digit here, 8 and not 08, and must still be read.
    EXPECT_EQ(shown.sentDate, QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9)));
}

TEST(Dispatch, AnAgentAnswersUntilAnEnvelopeWithoutOne)
{
    EXPECT_FALSE(plan(R"([{"type":1,"text":"a"}])", "agent").isFromKivra);
    EXPECT_TRUE(plan(R"([{"type":1,"text":"a"}])", "bot").isFromKivra);
}

TEST(Dispatch, EachKindBecomesItsRowOrAction)
{
    // Twelve records give six rows and the five actions checked below, and elsewhere yields no
    // host call. The same useHtml flag gives kind 2 alone and kind 1 once a page text and its size
    // come with it.
    const DispatchPlan shown = plan(R"([
        {"type":1,"text":"<b>x</b>","useHtml":true},
        {"type":1,"text":"y","useHtml":true,"htmlHeight":40,"htmlWidth":200,"htmlString":"<p>y</p>"},
        {"type":4,"linkList":[{"lText":"選項"}]},
        {"type":5,"imageUrl":"ban ner.GIF","isOutUrl":true},
        {"type":7},
        {"type":12,"widget":"doInitNotify"},
        {"type":12,"widget":"doUnknown"},
        {"type":12,"widget":"x doSecLogin y"},
        {"type":12,"widget":"doCheckCode"},
        {"type":12,"widget":"doLocateCheck"},
        {"type":200,"txType":"reloadFXBalance"},
        {"type":200,"txType":"elsewhere"}
    ])");
    // The time goes to the picture, not to the notes about unhandled types after it, and the
    // avatar shows again at doInitNotify.
    EXPECT_THAT(rowsOf(shown),
                ElementsAre("2:<b>x</b>:H-", "1:y:--", "6::-T", "0:type7還沒處理喔:--",
                            "0:widget: doInitNotify, 還沒處理喔:H-", "0:widget: doUnknown, 還沒處理喔:--"));
    // The space is taken out of the address, and GIF in capitals does not count as animated, so
    // the type is url and not gifUrl.
    EXPECT_EQ(shown.rows()[2].picture, (PictureSource{PictureSource::Type::url, "banner.GIF"}));
    EXPECT_THAT(effectsOf<effect::ShowMenu>(shown), SizeIs(1));
    // doSecLogin is found inside a longer text, unlike the widgets of the exact-text test below.
    EXPECT_THAT(effectsOf<effect::WebLogin>(shown), SizeIs(1));
    ASSERT_THAT(effectsOf<effect::OpenForm>(shown), SizeIs(1));
    EXPECT_EQ(effectsOf<effect::OpenForm>(shown)[0].form, FormKind::Transaction);
    EXPECT_THAT(effectsOf<effect::LocationCheck>(shown), SizeIs(1));
    ASSERT_THAT(effectsOf<effect::HostCall>(shown), SizeIs(1));
    EXPECT_THAT(effectsOf<effect::HostCall>(shown)[0].arguments, ElementsAre("", "", "1", "", "", ""));
    EXPECT_EQ(shown.rowCount, 6);
    EXPECT_TRUE(shown.scrollsLater);
}

/// Records of one widget each, in this order.
QByteArray widgetRecords(const QStringList &widgets)
{
    QJsonArray records;
    for (const QString &widget : widgets)
        records.append(QJsonObject{{"type", 12}, {"widget", widget}});
    return QJsonDocument(records).toJson();
}

TEST(Dispatch, AWidgetIsKnownByItsExactText)
{
    // doNotice begins doNoticeboard, so a match on a part of the text could open the wrong form. A
    // change of case or one trailing space makes a widget unknown, and it ends as a text row.
    const DispatchPlan shown = plan(widgetRecords({"doNotice", "doNoticeboard", "doMultipleNoticeboard",
                                                   "doRegular52Query", "doPrizeDraw", "DoNotice", "doNotice "}));
    const QList<effect::ConfigNotice> notices = effectsOf<effect::ConfigNotice>(shown);
    ASSERT_THAT(notices, SizeIs(3));
    EXPECT_EQ(notices[0].form, FormKind::Notice);
    EXPECT_EQ(notices[1].form, FormKind::NoticeBoard);
    EXPECT_EQ(notices[2].form, FormKind::MultipleNoticeboard);
    EXPECT_EQ(notices[0].opening, FormOpening::afterMeasuring);
    EXPECT_EQ(notices[2].opening, FormOpening::afterMeasuringEach) << "A board measures each of its notices";
    ASSERT_THAT(effectsOf<effect::OpenForm>(shown), SizeIs(1));
    EXPECT_EQ(effectsOf<effect::OpenForm>(shown)[0].form, FormKind::PopularStock);
    EXPECT_THAT(effectsOf<effect::PrizePage>(shown), SizeIs(1));
    EXPECT_THAT(rowsOf(shown), ElementsAre("0:widget: DoNotice, 還沒處理喔:--", "0:widget: doNotice , 還沒處理喔:--"));
}

TEST(Dispatch, PicturesAreAnimatedOnlyWhenTheirAddressEndsInGif)
{
    using Type = PictureSource::Type;
    EXPECT_EQ(pictureSource("dots.gif", false), (PictureSource{Type::gif, "dots.gif"}));
    EXPECT_EQ(pictureSource("https://a.example/x.gif", true), (PictureSource{Type::gifUrl, "https://a.example/x.gif"}));
    EXPECT_EQ(pictureSource("card37-01", false), (PictureSource{Type::photo, "card37-01"}));
}

TEST(Dispatch, OnlyALiveReplyReportsToAnalytics)
{
    const QByteArray records = R"([{"type":1,"text":"歡迎<br/>使用<b>奇芙</b>","AT":true},
                                   {"type":2,"cards":[{"cName":"AT","cTexts":[{"cLabel":"結束"}]}]}])";
    const QList<effect::TrackState> live = effectsOf<effect::TrackState>(plan(records));
    ASSERT_THAT(live, SizeIs(2));
    EXPECT_EQ(live[0].name, "app.pxw.kv.banner.start.dialog");
    // The br tag becomes a line feed, and the b tags vanish while the text between them is kept.
    EXPECT_EQ(live[0].data.value("app.pxw.kv.process"), "歡迎\n使用奇芙");
    // For cards, the reported text is the label in the card named AT.
    EXPECT_EQ(live[1].data.value("app.pxw.kv.process"), "結束");
    EXPECT_THAT(effectsOf<effect::TrackState>(plan(records, "bot", false)), IsEmpty());
}

}  // namespace
}  // namespace kivra::test
