/*
 * Drives the branch form inside a real sheet, once by mouse and once by keyboard, and checks both
 * what its lists offer and what it finally answers. Each test calls `open` first, since the form
 * can be reached only through an open sheet. Later steps build on earlier ones: the chosen city
 * decides the areas, and city and area decide the branches. Finished answers are compared as whole
 * wire messages.
 */
#include "form_fixture.h"
#include "ui/forms/branch/branch_form.h"
#include "ui/forms/drop_down/drop_down_list.h"
#include "ui/kit/button.h"

#include <QApplication>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;
using Field = BranchForm::Field;

class Branch : public FormSheetOf<BranchForm> {
public:
    // A hidden list counts as empty whatever rows it holds, so `IsEmpty()` is met both by a closed
    // list and by an open one without rows.
    QStringList listed() const { return form()->list()->isVisible() ? form()->list()->rowTexts() : QStringList(); }
};

TEST_F(Branch, CityThenAreaNarrowTheBranchesAndANewCityEmptiesTheRest)
{
    open(Kind::SelectQXVBranch, "card_branch");
    click(form()->field(Field::area));
    EXPECT_THAT(listed(), IsEmpty());  // No city yet: no areas.
    click(form()->field(Field::branch));
    EXPECT_THAT(listed(), ElementsAre("信義分行", "世貿分行", "敦南分行", "板橋分行"));
    click(form()->field(Field::branch));  // A second tap closes.
    EXPECT_THAT(listed(), IsEmpty());

    click(form()->field(Field::city));
    click(sheet, "臺北市");
    click(form()->field(Field::area));
    EXPECT_THAT(listed(), ElementsAre("信義區", "大安區"));
    click(sheet, "信義區");
    click(form()->field(Field::branch));
    EXPECT_THAT(listed(), ElementsAre("信義分行", "世貿分行"));
    // Typing filters the open list: of the two branches in 信義區 only 世貿分行 contains the text.
    type("世貿");
    EXPECT_THAT(listed(), ElementsAre("世貿分行"));
    click(sheet, "世貿分行");
    EXPECT_TRUE(sheet->bottomBtn()->isEnabled());

    // Another city makes the earlier area and branch void, so the button enabled above is disabled
    // again.
    click(form()->field(Field::city));
    click(sheet, "新北市");
    EXPECT_EQ(form()->answer().cityAndArea, "");
    EXPECT_EQ(form()->answer().branch, "");
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
}

TEST_F(Branch, TheKeyboardPicksABranchAndTheAnswerCarriesIt)
{
    open(Kind::SelectQXVBranch, "card_branch");
    EXPECT_EQ(QApplication::focusWidget(), form()->field(Field::city));
    press(Qt::Key_Return);
    press(Qt::Key_Return);  // The first city.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    // Inside the open list Tab moves from row to row, here from 信義區 to 大安區.
    press(Qt::Key_Tab);
    press(Qt::Key_Return);  // Its second area.
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    type("敦南");
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    click(sheet->bottomBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"branch":"敦南分行","city":"臺北市",)j"
                          R"j("cityAndArea":"臺北市大安區","intent":"cardPickup","secondBotIntent":"chooseBranch"},)j"
                          R"j("sessionId":"S1","textMessage":"(已選擇取卡分行)","type":"1"})j");
}

TEST_F(Branch, ClosingSaysSoAndTheDropDownLooksWell)
{
    open(Kind::SelectQXVBranch, "card_branch");
    click(form()->field(Field::city));
    click(sheet, "臺北市");
    click(form()->field(Field::area));
    advance(1s);  // The sheet scrolls the box to its top.
    expectWellDrawn(*this, window.get(), "form_card_branch_drop_down");
    click(sheet, "大安區");
    expectWellDrawn(*this, window.get(), "form_card_branch");
    // The city and area chosen by now do not travel with the closing message.
    click(sheet->closeBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"cardPickup","secondBotIntent":"cancelBranch"},)j"
                          R"j("sessionId":"S1","textMessage":"之後再選","type":"1"})j");
}

}  // namespace
}  // namespace kivra::test
