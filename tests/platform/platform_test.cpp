/*
 * Checks the parts that touch the system outside: timers, the opener for addresses and the device
 * names. The timer test installs the real scheduler, since it is about the event loop's own
 * timing. The opener test passes accepted and refused addresses through the same call, then
 * compares what was opened and how many refusals were logged. The device test walks a table and
 * sets the simulator's environment variable for each row.
 */
#include "platform/device.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

using Outside = Fixture;

TEST_F(Outside, RealTimersRepeatStopAndDieWithTheirOwner)
{
    platform().scheduler = std::make_shared<SystemScheduler>();
    int strays = 0;
    // The owner is a temporary that dies at the end of this statement, before any event is
    // processed, so the callback must never run.
    after(1ms, std::make_unique<QObject>().get(), [&] { ++strays; });
    Timer replaced;
    replaced.start(1ms, [&] { ++strays; });
    // Starting again replaces the pending call. The hour is far beyond the test's end, so a stray
    // here can come only from the first start.
    replaced.start(1h, [&] { ++strays; });

    int ticks = 0;
    auto timer = std::make_unique<Timer>();
    timer->startRepeating(2ms, [&] {
        // The third tick destroys the timer from inside its own callback, which the timer has to
        // survive.
        if (++ticks == 3)
            timer.reset();
    });
    ASSERT_TRUE(waitUntil([&] { return !timer; }));
    // Waits for something that must not happen: 20 ms would be enough for several more ticks of 2
    // ms, or for a stray.
    EXPECT_FALSE(waitUntil([&] { return ticks > 3 || strays > 0; }, 20ms));
}

TEST_F(Outside, TheOpenerTakesOnlyWebAddressesTelephoneNumbersAndPlainMail)
{
    // The names of mail fields count in either case, as "BCC" shows. An encoded line break passes
    // in a body, where it is just text, but the lists below refuse it in a subject, an address or
    // a copy field.
    const QStringList opened{"https://bank.example/a?b=1",
                             "http://bank.example/",
                             "tel:0212345678",
                             "tel:+886-2-1234-5678",
                             "mailto:service@bank.example?subject=%E5%95%8F&body=x&cc=a@b.c&BCC=d@e.f",
                             "mailto:service@bank.example",
                             "mailto:service@bank.example?body=%E7%AC%AC%E4%B8%80%E8%A1%8C%0A%E7%AC%AC%E4%BA%8C",
                             "tel:123"};
    const QStringList refused{
        // What reaches local files or runs code.
        "FILE:///etc/passwd", " qrc:/a", "data:,x", "JavaScript:alert(1)", "/etc/passwd", "run.desktop", "C:/a.exe", "",
        // What a desktop's handlers mount, connect to, run or attach.
        "smb://host/share/run.desktop", "sftp://host/x", "ssh://host", "ftp://host/x", "vscode://file/etc/passwd",
        "jar:file:///tmp/a.jar!/x", "view-source:file:///etc/passwd", "search-ms:query=x", "trash:/",
        "x-anything://run?cmd=id", "mailto:x@y?attach=~/.ssh/id_rsa", "mailto:x@y?subject=a&attachment=/etc/passwd",
        "mailto:x@y?to=z@w", "mailto:x@y#a", "tel:0212345678?x=1", "tel:run", "https:///no-host", "https://",
        // A line break or another control, which a handler may take for the end of the number or a new header.
        "tel:123%0A", "tel:123%0D%0A", "tel:12%093", "tel:%0A123", "tel:123%7F", "tel:123%C2%85",
        "mailto:x@y.example%0Abcc:z@w.example", "mailto:x@y.example?subject=a%0D%0ABcc:z@w.example",
        "mailto:x@y.example?cc=z@w.example%0A"};
    for (const QString &address : opened + refused)
        platform().opener->open(address);
    QStringList expected;
    // The opener is expected to hand on the fully encoded form, in the order in which the
    // addresses came.
    for (const QString &address : opened)
        expected << QUrl(address).toString(QUrl::FullyEncoded);
    EXPECT_EQ(opener->opened, expected);
    // Each refusal logs one line, the empty address included, so none is dropped silently.
    EXPECT_EQ(std::ranges::count_if(consoleLog, [](const QString &line) { return line.contains("was not opened"); }),
              refused.size());
}

TEST(Device, IdentifiersMapToNamesAndScreenKinds)
{
    // A name that is not known comes back unchanged and counts as full height: "iphone9,1" in
    // lower case is not taken for "iPhone9,1". On a simulator the name comes from the environment
    // variable, or is "iOS" without one.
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
        // A row without a model clears the variable, so it does not inherit the one an earlier row
        // set.
        each.simulated ? qputenv("SIMULATOR_MODEL_IDENTIFIER", each.simulated)
                       : qunsetenv("SIMULATOR_MODEL_IDENTIFIER");
        EXPECT_EQ(device::mapToDevice(each.identifier), each.name);
        EXPECT_EQ(device::hasFullHeightScreen(each.name), each.isFullHeight) << each.name;
    }
}

}  // namespace
}  // namespace kivra::test
