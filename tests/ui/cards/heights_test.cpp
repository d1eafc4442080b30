#include "support/fixture.h"
#include "ui/cards/card_heights.h"

namespace kivra::test {
namespace {

TEST(CardHeights, ANoticeUnderTheTextsOfAPictureGetsRoomOfItsOwn)
{
    const QByteArray picture = R"("cWidth":"card","cTextType":"3","cImageData":{
        "cImageTextType":1,"cImageTexts":[{"cImageTextTitle":"活動期間","cImageText":"即日起至 6/30"}]})";
    const auto plain = json::decodeBytes<DorvelCard>("{" + picture + "}");
    const auto noticed = json::decodeBytes<DorvelCard>(R"({"cMessage":"需登錄方享回饋",)" + picture + "}");
    EXPECT_EQ(cardAreas(noticed).top, cardAreas(plain).top + topNoticeHeight());
}

}  // namespace
}  // namespace kivra::test
