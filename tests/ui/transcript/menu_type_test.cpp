/*
 * Checks the titles that a showcase menu gives for its links, its fixed choices or its
 * suggestions, and how the menu's position decides their order.
 */
#include "conversation/menu_type.h"
#include "support/fixture.h"
#include "support/links.h"

namespace kivra::test {
namespace {

TEST(MenuTitles, AFloatingMenuIsOrderedByLineThenPlaceAndOthersKeepTheirOrder)
{
    const QList links{link("A", 2, 1), link("B", 1, 2), link("C"), link("D", 1, 1), link("E", -1), link("F", 1, 1)};
    using Type = MenuType;
    EXPECT_EQ(Type::showcase(Type::OnFloating{{300, 200}}, Type::Custom{links}).titles(),
              QStringList({"E", "C", "D", "F", "B", "A"}));
    for (const Type::Position &position : {Type::Position(Type::Horizontal{}), Type::Position(Type::Vertical{}),
                                           Type::Position(Type::OnMessageVertical{})})
        EXPECT_EQ(Type::showcase(position, Type::Custom{links}).titles(), QStringList({"A", "B", "C", "D", "E", "F"}));

    // A link without a text keeps its entry as an empty title, so titles and links still match by
    // index.
    DorvelLinkList untitled;
    EXPECT_EQ(Type::showcase(Type::Horizontal{}, Type::Custom{{untitled}}).titles(), QStringList({""}));
    EXPECT_TRUE(Type::grid().titles().isEmpty());
    EXPECT_EQ(Type::showcase(Type::Vertical{}, Type::Modify{}).titles(),
              QStringList({u"轉帳金額"_qs, u"收款人"_qs, u"轉出帳號"_qs, u"不修改"_qs}));
    // The titles are not filtered by the typed text: the second one does not contain it and is
    // still listed.
    EXPECT_EQ(Type::showcase(Type::Vertical{}, Type::AutoComplete{{u"轉帳"_qs, u"匯率"_qs}, 200, u"轉"_qs}).titles(),
              QStringList({u"轉帳"_qs, u"匯率"_qs}));
}

}  // namespace
}  // namespace kivra::test
