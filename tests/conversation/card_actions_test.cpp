/*
 * Checks two decisions about cards as plain results: the plan that a tap leads to on the web
 * channel, and the list that comes back when a note is opened or closed.
 */
#include "conversation/card_actions.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

class CardActions : public Fixture {};

TEST_F(CardActions, OnTheWebChannelALinkGoesAsItsPartsAndATapOutsideTheListDoesNothing)
{
    DorvelCLink link;
    link.clAlt = "查匯率";
    link.clIntent = "fx";
    link.clParameter.edit().currencyCode = "USD";
    DorvelCard card;
    card.cLinkList = QList<DorvelCLink>{link};

    const std::optional<CardTapPlan> plan = planCardTap(card, {.cardBtnIndexPath = 0}, NetworkEnvironment::web, {});
    ASSERT_TRUE(plan && plan->web);
    EXPECT_EQ(plan->web->message, "查匯率");
    EXPECT_EQ(plan->web->parameter, R"({"currencyCode":"USD"})");
    EXPECT_FALSE(plan->transfer);
    // The list holds one link, so index 1 is past its end and gives no plan; neither does a tap
    // without an index.
    EXPECT_FALSE(planCardTap(card, {.cardBtnIndexPath = 1}, NetworkEnvironment::web, {}));
    EXPECT_FALSE(planCardTap(card, {}, NetworkEnvironment::web, {}));
}

TEST_F(CardActions, TwoTapsOnANoteBringItBack)
{
    DorvelCard card;
    card.annoModel = AnnoModel{.title = "注意事項", .content = "內容"};
    const QList<DorvelCard> once = *toggledNote({card}, 0);
    EXPECT_TRUE(once[0].annoModel->isOpen);
    // The second toggle has to start from the list that the first one returned.
    EXPECT_FALSE((*toggledNote(once, 0))[0].annoModel->isOpen);
    EXPECT_FALSE(toggledNote(once, 1));
}

}  // namespace
}  // namespace kivra::test
