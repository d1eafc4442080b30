/*
 * Checks which addresses count as public and which as the bank's own, each from a table of
 * addresses and expected answers. The first question takes a parsed address and needs no settings;
 * the second takes a URL and compares it with the service addresses in the settings, so those must
 * be stored before it is asked.
 */
#include "net/reachable_address.h"
#include "settings/settings.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

TEST(Addresses, OnlyThePublicInternetIsPublicWhateverFormAnAddressTakes)
{
    const struct {
        const char *address;
        bool isPublic;
    } cases[] = {
        {"8.8.8.8", true},
        {"1.1.1.1", true},
        {"172.15.255.255", true},  // Just outside the private 172.16/12.
        {"172.32.0.0", true},
        {"100.128.0.1", true},  // Just outside the shared 100.64/10.
        {"169.253.255.255", true},
        {"223.255.255.255", true},
        {"2001:4860:4860::8888", true},
        {"2606:4700::1111", true},
        {"::ffff:8.8.8.8", true},
        {"2002:808:808::1", true},   // 6to4 towards 8.8.8.8.
        {"64:ff9b::808:808", true},  // Translated towards 8.8.8.8.
        {"0.0.0.0", false},          // Reaches this machine.
        {"0.1.2.3", false},
        {"127.0.0.1", false},
        {"127.255.255.254", false},
        {"10.0.0.1", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"192.168.1.1", false},
        {"169.254.169.254", false},  // The metadata service of cloud machines.
        {"100.64.0.1", false},
        {"192.0.0.8", false},
        {"192.0.2.1", false},
        {"198.18.0.1", false},
        {"198.51.100.7", false},
        {"203.0.113.9", false},
        {"224.0.0.251", false},
        {"239.255.255.250", false},
        {"240.0.0.1", false},
        {"255.255.255.255", false},
        {"::", false},
        {"::1", false},
        {"::127.0.0.1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:192.168.0.1", false},
        {"64:ff9b::7f00:1", false},  // Translated towards 127.0.0.1.
        {"64:ff9b:1::1", false},
        {"2002:c0a8:101::1", false},  // 6to4 towards 192.168.1.1.
        {"2002:7f00:1::1", false},
        {"fc00::1", false},
        {"fdff:ffff::1", false},
        {"fe80::1", false},
        {"febf::1", false},
        {"fec0::1", false},
        {"ff02::1", false},
        {"100::1", false},
        {"2001:db8::1", false},
        {"2001::1", false},  // Tunnelled: where it leads cannot be told.
    };
    for (const auto &each : cases) {
        const QHostAddress address(QString::fromLatin1(each.address));
        // A mistyped address would parse to null, which counts as not public, and a row that
        // expects false would pass for the wrong reason.
        ASSERT_FALSE(address.isNull()) << each.address;
        EXPECT_EQ(isPublicAddress(address), each.isPublic) << each.address;
    }
    EXPECT_FALSE(isPublicAddress(QHostAddress()));
}

using BanksOwn = Fixture;

TEST_F(BanksOwn, TheBanksOwnAddressIsTheHostAndPortOfOneOfItsServices)
{
    // The services are at ports 8443, 80 (the usual one of http) and 4433; the capitals show that
    // case in a host name does not matter.
    storeSettings({.appApiUrl = "https://App.Example-Bank.tw:8443/app",
                   .webApiUrl = "http://10.1.2.3/web",
                   .flowApiUrl = "https://127.0.0.1:4433/flow"});
    const struct {
        const char *address;
        bool isOwn;
    } cases[] = {
        {"https://127.0.0.1:4433/static/branch.png", true},
        {"http://127.0.0.1:4433/static/branch.png", true},  // The port tells the service, whatever the scheme.
        {"https://127.0.0.1:4434/static/branch.png", false},
        {"https://127.0.0.1/static/branch.png", false},
        {"https://localhost:4433/static/branch.png", false},  // Another name, even for the same machine.
        {"https://app.example-bank.tw:8443/a.png", true},
        {"https://app.example-bank.tw/a.png", false},
        {"http://10.1.2.3/a.png", true},
        {"http://10.1.2.3:80/a.png", true},
        {"https://10.1.2.3/a.png", false},  // Its usual port is another.
        {"http://10.1.2.4/a.png", false},
    };
    // The path plays no part: /static/branch.png is the bank's own though the service is at /flow.
    for (const auto &each : cases)
        EXPECT_EQ(isBanksOwnAddress(QUrl(QString::fromLatin1(each.address))), each.isOwn) << each.address;
    // An address that was the bank's own above is so no longer: the answer must follow the
    // settings of the moment.
    storeSettings({});
    EXPECT_FALSE(isBanksOwnAddress(QUrl("https://127.0.0.1:4433/static/branch.png")));
}

}  // namespace
}  // namespace kivra::test
