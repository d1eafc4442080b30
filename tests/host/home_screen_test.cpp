#include "host/home_screen.h"
#include "support/picture_check.h"
#include "support/window.h"

#include <QLabel>

namespace kivra::test {
namespace {

class HomeScreen : public Fixture {};

/// The bank app around the chat is what a customer sees first: it must read as well as the chat does, at the
/// narrowest phone as at the usual one.
TEST_F(HomeScreen, ReadsWellFromTheNarrowestPhoneToTheWidest)
{
    for (const int width : {320, 375, 430}) {
        demo::HomeScreen home;
        home.setAccount([] { return demo::ShownAccount{"活期儲蓄存款", "0123-456-789012", "NT$ 128,450"}; });
        home.resize(width, 812);
        home.show();
        pumpEvents();
        expectWellDrawn(*this, &home, QString("host_home_%1").arg(width));
        EXPECT_EQ(home.width(), width);  // Nothing in it holds the page wider than the phone.
        EXPECT_THAT(drawnLines(&home), Contains(u"查餘額、看匯率、轉帳都能問"_qs)) << width;
    }
}

/// The app around the chat is of the bank that the chat's own texts name (its microphone notice, its own-bank entry).
TEST_F(HomeScreen, NamesTheBankThatTheChatNames)
{
    demo::HomeScreen home;
    QStringList read{home.windowTitle()};
    for (const QWidget *view : home.findChildren<QWidget *>())
        read << view->accessibleName() << view->accessibleDescription();
    for (const QLabel *label : home.findChildren<QLabel *>())
        read << label->text();
    EXPECT_THAT(read, Contains(HasText("東瑞聯信")));
    EXPECT_THAT(read, testing::Not(Contains(HasText("多維爾"))));
}

}  // namespace
}  // namespace kivra::test
