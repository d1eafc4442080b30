/*
 * Types, pastes and sends card data through the card entry form, for a full card number with its
 * expiry and for an expiry with a check code. Each test opens a sheet and then types without
 * clicking a field, relying on the focus to start in the first field and to move on as fields fill
 * up. Results are read back field by field and, where the form is sent, as the wire message.
 */
#include "form_fixture.h"
#include "ui/forms/card_entry/card_entry_form.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

#include <QApplication>
#include <QClipboard>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

class CardEntry : public FormSheetOf<CardEntryForm> {
public:
    // Keeps the order of `fields()`, so the expected lists are positional: four number groups,
    // month, year, or month, year, check code.
    QStringList texts() const
    {
        QStringList found;
        for (const TextField *field : form()->fields())
            found << field->text();
        return found;
    }
};

TEST_F(CardEntry, TheNumberIsTypedGroupByGroupAndTheFocusRunsOn)
{
    open(Kind::OpenCardData, "open_card");
    type("4000a12 3412345678");  // Letters and blanks never reach a field.
    EXPECT_THAT(texts(), ElementsAre("4000", "1234", "1234", "5678", "", ""));
    // A refused digit leaves the field as it was: 2 is dropped, 1 stays, 13 is refused and 12
    // fits.
    type("2");  // No month begins with 2.
    type("1");
    type("3");  // Nor is there a thirteenth.
    type("2");
    type("29");
    EXPECT_THAT(texts(), ElementsAre("4000", "1234", "1234", "5678", "12", "29"));
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());
    // Cuts the year to "2", which is incomplete; the 9 typed next restores "29".
    press(Qt::Key_Backspace);
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    type("9");
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"cardNo":"4000123412345678","intent":"openCard","month":"12",)j"
              R"j("passing":"C-7","secondBotIntent":"cardData","year":"29"},"sessionId":"S1",)j"
              R"j("textMessage":"(已輸入信用卡資訊)","type":"1"})j");
}

TEST_F(CardEntry, AWholeNumberPastedSpreadsOverTheGroupsAndAGroupedOneIsRefused)
{
    open(Kind::OpenCardData, "open_card");
    // Blanks are skipped when typed, but a pasted text that contains them is refused whole.
    QGuiApplication::clipboard()->setText("4000 1234 1234 5678");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(texts(), ElementsAre("", "", "", "", "", ""));
    QGuiApplication::clipboard()->setText("4000123412345678");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(texts(), ElementsAre("4000", "1234", "1234", "5678", "", ""));
    EXPECT_EQ(QApplication::focusWidget(), form()->fields()[4]);
}

TEST_F(CardEntry, TheCheckCodeIsHiddenAndSentWithTheExpiry)
{
    open(Kind::OneCardCVC, "card_cvc");
    type("0827");
    // The check code takes three digits, so the 4 is dropped.
    type("1234");
    EXPECT_THAT(texts(), ElementsAre("08", "27", "123"));
    EXPECT_EQ(form()->fields().last()->echoMode(), QLineEdit::Password);
    click(sheet->bottomBtn());
    EXPECT_EQ(onlyWire(),
              R"j({"channel":"app","parameter":{"CVC":"123","intent":"cardLimit","month":"08","passing":"C-8",)j"
              R"j("secondBotIntent":"cardCheck","year":"27"},"sessionId":"S1","textMessage":"(已輸入卡片資料)",)j"
              R"j("type":"1"})j");
}

TEST_F(CardEntry, LooksWellInTheGallery)
{
    open(Kind::OpenCardData, "open_card");
    // Sixteen digits fill the number and the seventeenth starts the month.
    type("40001234123456781");
    expectWellDrawn(*this, window.get(), "form_open_card");
    sheet->deleteLater();
    open(Kind::OneCardCVC, "card_cvc");
    type("0827");
    expectWellDrawn(*this, window.get(), "form_card_cvc");
}

}  // namespace
}  // namespace kivra::test
