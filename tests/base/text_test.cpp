#include "base/text.h"

#include "base/address.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

TEST(Text, ValidatorsMatchTheWholeText)
{
    EXPECT_TRUE(isValidNumber("007"));
    for (const char *text : {"", "12a", "１２", "12\n", "-1"})
        EXPECT_FALSE(isValidNumber(text)) << text;

    EXPECT_TRUE(isValidEmail("mei.lin+bank@mail.example.tw"));
    for (const char *text : {"", "mei@example", "mei@example.t", "m ei@example.tw", "mei@example.tw\n"})
        EXPECT_FALSE(isValidEmail(text)) << text;
}

TEST(Text, DatesAndNumbersAreWrittenWithoutPadding)
{
    const QDateTime date(QDate(2026, 3, 7), QTime(15, 7));
    EXPECT_EQ(prettyDate(date), "3:07 PM");
    EXPECT_EQ(toMMddString(date), "3/7");
    EXPECT_EQ(decimalText(14), "14.0");
    EXPECT_EQ(decimalText(22.4), "22.4");
}

TEST(Address, OnlyHttpAndHttpsCountAndNothingIsEncodedTwice)
{
    EXPECT_EQ(webAddress("HTTPS://a.example/台%20北?q=%E5%8C%97")->toEncoded(),
              "https://a.example/%E5%8F%B0%20%E5%8C%97?q=%E5%8C%97");
    for (const char *text : {"", "file:///etc/passwd", "/etc/passwd", "httpx://a.example", "http:///path", "qrc:/a"})
        EXPECT_FALSE(webAddress(text)) << text;
}

}  // namespace
}  // namespace kivra::test
