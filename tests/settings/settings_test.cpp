/*
 * Checks where stored settings end up and what is derived from them. Each test calls storeSettings
 * first and then reads back through the platform's stores, a new SDKObjects, the base URL
 * functions or isDev.
 */
#include "settings/settings.h"

#include "settings/network_environment.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

using Settings = Fixture;

TEST_F(Settings, TheTokenGoesToTheCredentialStoreAndNowhereElse)
{
    storeSettings({.appApiUrl = "app", .flowApiUrl = "flow", .loginToken = "planted-token", .customerData = "{}"});
    EXPECT_EQ(platform().settings->text("SDKObjectsAppApiUrl"), "app");
    EXPECT_EQ(platform().settings->text("SDKObjectsflowApiUrl"), "flow");
    EXPECT_EQ(platform().credentials->value("SDKObjectsloginToken"), "planted-token");

    QFile file(platform().settings->directory() + "/settings.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw file, so the token would be found under whatever key it was written.
    EXPECT_THAT(file.readAll(), Not(HasText("planted-token")));

    // The values are read on construction: this object keeps the old token, while one made after
    // the second store sees empty text.
    const SDKObjects before;
    storeSettings({});
    EXPECT_EQ(before.loginToken, "planted-token");
    EXPECT_EQ(SDKObjects().loginToken, "");
    EXPECT_EQ(SDKObjects().customerData, "");
}

TEST_F(Settings, TheAppChannelsRequestsGoToTheTransferAddress)
{
    storeSettings({.appApiUrl = "app", .webApiUrl = "web", .flowApiUrl = "flow"});
    EXPECT_EQ(baseURL(NetworkEnvironment::app), "app");
    // Requests for app go to the flow address although baseURL gives the app address; web keeps
    // its own.
    EXPECT_EQ(requestBaseURL(NetworkEnvironment::app), "flow");
    EXPECT_EQ(requestBaseURL(NetworkEnvironment::web), "web");
    EXPECT_EQ(requestBaseURL(), "flow");
}

TEST_F(Settings, DevelopmentFollowsFromTheAddress)
{
    const struct {
        const char *address, *word;
        bool isDev;
    } cases[] = {
        {"", "", true},
        {"https://chat.bank.example", "", false},
        {"https://chat.uat.example", "uat", true},
        {"https://chat.UAT.example", "uat", false},
        {"https://10.0.0.1:8443", "", true},
        {"https://bank.example/999.2.3.4.5", "", true},
        {"https://1234.5.6.7", "", false},
        {"https://bank.example/v1.2.3.4", "", false},
        {"https://1.2.3.4567", "", false},
        {"https://1.2.3", "", false},
        {"https://host/1.2.3.4_x", "", false},
        {"https://a.b/x-1.22.3.44", "", true},
    };
    for (const auto &each : cases) {
        storeSettings({.flowApiUrl = each.address});
        deployment().developmentDomainWord = each.word;
        EXPECT_EQ(isDev(), each.isDev) << each.address;
    }
}

}  // namespace
}  // namespace kivra::test
