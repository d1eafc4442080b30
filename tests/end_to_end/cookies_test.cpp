#include "end_to_end/chat_fixture.h"

#include "net/cookie_jar.h"

#include <QJsonArray>

#include <ranges>

namespace kivra::test {
namespace {

using Cookies = ChatFixture;

// A bank's front end that sets three new cookies of 1 KB on every reply would, with every cookie kept, make the
// chat's requests larger than a server takes within a minute, and every request after that would be refused.
TEST_F(Cookies, ABankThatSetsNewCookiesOnEveryReplyIsHeardToItsThirtiethMessage)
{
    struct Case {
        const char *bank;
        qsizetype longestHeader;
        bool refusesSome;
    };
    const Case cases[] = {
        {"a bank that takes the 8 KB of a header that common servers take", 8 * 1024, false},
        // It refuses what the chat keeps for it: the cookies that it refused go, and the chat is heard again.
        {"a bank that takes less than the chat keeps for it", 4 * 1024, true},
    };
    open();
    bank->setBot(false);
    bank->setNewCookies(3, 1024);
    constexpr int messages = 30;
    int delivered = 0;
    QStringList shown;
    for (const Case &item : cases) {
        SCOPED_TRACE(item.bank);
        bank->refuseHeadersLongerThan(item.longestHeader);
        const qsizetype earlier = bank->received().size();
        QStringList ids;
        for (int number = 1; number <= messages; ++number) {
            ids << u"m%1"_qs.arg(++delivered);
            shown << u"第 %1 則"_qs.arg(delivered);
            bank->deliver(botText(shown.back()), {.msgId = ids.back()});
        }
        const auto allAcknowledged = [&] {
            const QStringList acknowledged = bank->acknowledged();
            return std::ranges::all_of(ids, [&](const QString &id) { return acknowledged.contains(id); });
        };
        // A poll and its acknowledgement for each message, and room for the requests that are refused.
        for (int tick = 0; tick < 3 * messages && !allAcknowledged(); ++tick) {
            const qsizetype polled = requestsTo("/flow/getMsg");
            polls(1);
            ASSERT_GT(requestsTo("/flow/getMsg"), polled) << "the polls stopped";
        }
        EXPECT_TRUE(allAcknowledged()) << bank->acknowledged().size() << " acknowledged";
        const QList<bank::BankRequest> received = bank->received().mid(earlier);
        EXPECT_EQ(std::ranges::any_of(received,
                                      [&](const bank::BankRequest &request) {
                                          return request.header("Cookie").size() + 8 > item.longestHeader;
                                      }),
                  item.refusesSome);
    }
    const QStringList bubblesShown = bubbles();
    for (const QString &text : shown)
        EXPECT_EQ(bubblesShown.count(text), 1) << text.toStdString();
    for (const bank::BankRequest &request : bank->received())
        EXPECT_LE(request.header("Cookie").size(), CookieJar::bytesPerHost) << request.path.toStdString();
}

}  // namespace
}  // namespace kivra::test
