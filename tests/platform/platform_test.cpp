#include "platform/device.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

using Outside = Fixture;

TEST_F(Outside, RealTimersRepeatStopAndDieWithTheirOwner)
{
    platform().scheduler = std::make_shared<SystemScheduler>();
    int strays = 0;
    after(1ms, std::make_unique<QObject>().get(), [&] { ++strays; });
    Timer replaced;
    replaced.start(1ms, [&] { ++strays; });
    replaced.start(1h, [&] { ++strays; });

    int ticks = 0;
    auto timer = std::make_unique<Timer>();
    timer->startRepeating(2ms, [&] {
        if (++ticks == 3)
            timer.reset();
    });
    ASSERT_TRUE(waitUntil([&] { return !timer; }));
    EXPECT_FALSE(waitUntil([&] { return ticks > 3 || strays > 0; }, 20ms));
}

TEST_F(Outside, TheOpenerRefusesLocalFilesAndCode)
{
    for (const QString address : {"https://bank.example/a", "tel:0212345678", "FILE:///etc/passwd", " qrc:/a",
                                  "data:,x", "JavaScript:alert(1)", "/etc/passwd", "run.desktop", "C:/a.exe", ""})
        platform().opener->open(address);
    EXPECT_THAT(opener->opened, ElementsAre("https://bank.example/a", "tel:0212345678"));
}

TEST(Device, IdentifiersMapToNamesAndScreenKinds)
{
    const struct {
        const char *identifier, *simulated, *name;
        bool isFullHeight;
    } cases[] = {
        {"iPhone10,3", nullptr, "iPhone X", true},      {"iPhone9,1", nullptr, "iPhone 7", false},
        {"iPhone5,1", nullptr, "iPhone 5", true},       {"iphone9,1", nullptr, "iphone9,1", true},
        {"i386", nullptr, "Simulator iOS", true},       {"x86_64", "iPhone8,4", "Simulator iPhone SE", false},
        {"x86_64", "x86_64", "Simulator x86_64", true},
    };
    for (const auto &each : cases) {
        each.simulated ? qputenv("SIMULATOR_MODEL_IDENTIFIER", each.simulated)
                       : qunsetenv("SIMULATOR_MODEL_IDENTIFIER");
        EXPECT_EQ(device::mapToDevice(each.identifier), each.name);
        EXPECT_EQ(device::hasFullHeightScreen(each.name), each.isFullHeight) << each.name;
    }
}

}  // namespace
}  // namespace kivra::test
