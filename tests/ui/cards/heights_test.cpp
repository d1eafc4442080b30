/*
 * Checks the arithmetic of card heights, and the text made of a figure and its unit, without
 * showing a window. Cards are decoded from short JSON, cardAreas() splits the height of each into
 * top, middle and bottom, and modelHeight() must equal their sum.
 */
#include "support/fixture.h"
#include "ui/cards/card_heights.h"
#include "ui/cards/middle_rows.h"

namespace kivra::test {
namespace {

TEST(CardHeights, ANoticeUnderTheTextsOfAPictureGetsRoomOfItsOwn)
{
    // Both cards share this fragment, so the message is their only difference and a change in the
    // top can come from nothing else.
    const QByteArray picture = R"("cWidth":"card","cTextType":"3","cImageData":{
        "cImageTextType":1,"cImageTexts":[{"cImageTextTitle":"活動期間","cImageText":"即日起至 6/30"}]})";
    const auto plain = json::decodeBytes<DorvelCard>("{" + picture + "}");
    const auto noticed = json::decodeBytes<DorvelCard>(R"({"cMessage":"需登錄方享回饋",)" + picture + "}");
    EXPECT_EQ(cardAreas(noticed).top, cardAreas(plain).top + topNoticeHeight());
}

TEST(CardHeights, TheTopIsAShareOfTheWidthAndEachButtonAddsItsRow)
{
    // Two links come to 100 in the first case, 50 a row, so that card is 163.2 + 0 + 100 = 263.2
    // high.
    const struct {
        const char *card = nullptr;
        CardAreas areas;
    } cases[] = {
        {R"({"cWidth":"secard","cTextType":"account","cLinkList":[{},{}],"cTexts":[{"cText":"1,000"}]})",
         {163.2, 0, 100}},
        // A type whose top body is the whole card shows no rows, and leaves no room for them, whatever it carries.
        {R"({"cWidth":"secard","cTextType":"22","cTexts":[{"cText":"1"},{"cText":"2"}]})", {169.6, 0, 0}},
        {R"({"cWidth":"card","cImageData":{}})", {163, 0, 0}},
    };
    for (const auto &each : cases) {
        const auto card = json::decodeBytes<DorvelCard>(each.card);
        const CardAreas areas = cardAreas(card);
        EXPECT_DOUBLE_EQ(areas.top, each.areas.top) << each.card;
        EXPECT_DOUBLE_EQ(areas.middle, each.areas.middle) << each.card;
        EXPECT_DOUBLE_EQ(areas.bottom, each.areas.bottom) << each.card;
        EXPECT_DOUBLE_EQ(modelHeight(card), areas.top + areas.middle + areas.bottom) << each.card;
    }
}

TEST(CardHeights, ACardWithoutAWidthHasNoHeightUntilItGetsOne)
{
    auto card = json::decodeBytes<DorvelCard>(R"({"cTextType":"account","cLinkList":[{}]})");
    // The 0 must not be cached, or the card would keep it after its width is set. With the width
    // it is 0.816 × 250 = 204, plus 50 for its one link: 254.
    EXPECT_EQ(modelHeight(card), 0);
    EXPECT_FALSE(card.cachedHeight());
    card.cWidth = "card";
    EXPECT_DOUBLE_EQ(modelHeight(card), 0.816 * 250 + 50);
}

TEST(CardRows, AUnitWithoutNTStandsOnALineBelowItsFigure)
{
    // In these cases NT$ goes before the figure on the same line, and an empty unit adds no line
    // break.
    const struct {
        const char *text, *unit, *shown;
    } cases[] = {
        {"3", "%", "3\n%"},           {"2.68", "%起", "2.68\n%起"}, {"12", "個月", "12\n個月"},
        {"1,000", "NT$", "NT$1,000"}, {"500", "", "500"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(cTextUnit(QString::fromUtf8(each.text), QString::fromUtf8(each.unit)), QString::fromUtf8(each.shown))
            << each.text << each.unit;
}

}  // namespace
}  // namespace kivra::test
