#include "host/home_screen.h"
#include "support/window.h"

namespace kivra::test {
namespace {

class HomeScreen : public Fixture {};

/// The bank app around the chat is what a customer sees first: it must read as well as the chat does, at the
/// narrowest phone as at the usual one.
TEST_F(HomeScreen, ReadsWellFromTheNarrowestPhoneToTheWidest)
{
    for (const int width : {320, 375, 430}) {
        demo::HomeScreen home;
        home.resize(width, 812);
        home.show();
        pumpEvents();
        expectWellDrawn(*this, &home, QString("host_home_%1").arg(width));
    }
}

}  // namespace
}  // namespace kivra::test
