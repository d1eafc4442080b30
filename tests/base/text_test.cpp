/*
 * Runs the text and web address helpers on literal inputs and compares exact results, so a change
 * of one character in what they write shows up here. The tests share no state and can run in any
 * order. Many inputs sit just beside valid ones, such as a good number followed by a line feed.
 */
#include "base/text.h"

#include "base/address.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

TEST(Text, ValidatorsMatchTheWholeText)
{
    EXPECT_TRUE(isValidNumber("007"));
    // The digits must be ASCII and fill the text: full-width １２ fails, and so does 12 before a
    // line feed, which a pattern ending in $ could let through.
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

TEST(Text, TagsStayOnlyInTheFlagsWrittenWithThemAndATextWithNothingHiddenIsNotCopied)
{
    const auto tags = [](const char *letters) {
        QString text;
        // Adding 0xE0000 moves an ASCII letter into the tag block, so g, 0x67, becomes U+E0067.
        for (const char *letter = letters; *letter; ++letter)
            text += QString::fromUcs4(std::array{char32_t(0xE0000 + *letter)}.data(), 1);
        return text + QString::fromUcs4(U"\U000E007F");
    };
    const QString flag = QString::fromUcs4(U"\U0001F3F4");
    const struct {
        QString text;
        QString kept;
    } cases[] = {
        {flag + tags("gbwls"), flag + tags("gbwls")},  // Wales.
        {flag + tags("usca"), flag},                   // No such flag: its letters would be unseen.
        {u"好"_qs + tags("gbeng"), u"好"_qs},          // Not after a flag.
        {flag + tags("gbengpay"), flag},               // Words hidden after a real one.
        {u"a"_qs + QChar(0xDB40) + u"b\u200B\u200D\uFE0F"_qs,
         u"a"_qs + QChar(0xDB40) + u"b\u200D\uFE0F"_qs},  // Joiners stay.
    };
    for (const auto &[text, kept] : cases)
        EXPECT_EQ(withoutHiddenCharacters(text), kept) << text.toStdString();

    const QString plain = QString::fromUtf8("餘額 1,500.00 元");
    // isSharedWith needs one common buffer, so an equal but newly built string would fail.
    EXPECT_TRUE(withoutHiddenCharacters(plain).isSharedWith(plain));
}

TEST(Address, OnlyHttpAndHttpsCountAndNothingIsEncodedTwice)
{
    // %E5%8C%97 must not become %25E5%258C%2597, while the raw 台 does get encoded.
    EXPECT_EQ(webAddress("HTTPS://a.example/台%20北?q=%E5%8C%97")->toEncoded(),
              "https://a.example/%E5%8F%B0%20%E5%8C%97?q=%E5%8C%97");
    for (const char *text : {"", "file:///etc/passwd", "/etc/passwd", "httpx://a.example", "http:///path", "qrc:/a"})
        EXPECT_FALSE(webAddress(text)) << text;
}

}  // namespace
}  // namespace kivra::test
