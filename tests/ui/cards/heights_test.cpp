#include "support/fixture.h"
#include "ui/cards/card_heights.h"

namespace kivra::test {
namespace {

TEST(CardHeights, ANoticeUnderTheTextsOfAPictureGetsRoomOfItsOwn)
{
    auto card = json::decodeBytes<DorvelCard>(R"({"cWidth":"card","cTextType":"3","cImageData":{
        "cImageTextType":1,"cImageTexts":[{"cImageTextTitle":"活動期間","cImageText":"即日起至 6/30"}]}})");
    const double withoutNotice = cardAreas(card).top;
    card.cMessage = "需登錄方享回饋";
    EXPECT_EQ(cardAreas(card).top, withoutNotice + topNoticeHeight());
}

}  // namespace
}  // namespace kivra::test
