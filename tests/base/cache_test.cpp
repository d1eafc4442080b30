/*
 * Checks when cached entries expire, which one a full cache drops and what survives a trip through
 * JSON, with a clock set by hand where the instant matters.
 */
#include "base/cache.h"

#include "support/fixture.h"

namespace kivra::test {
namespace {

using Heights = Cache<QString, double>;

TEST(Cache, AnEntryExpiresAtTheInstantItsLifetimeEndsUnlessInsertedAgain)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    Heights cache([&] { return now; }, 10s);
    cache.insert(1, "old");
    cache.insert(2, "renewed");
    now = now.addMSecs(9'999);
    EXPECT_EQ(cache.value("old"), 1);
    cache.insert(3, "renewed");
    // Now 10,000 ms have passed: "old" is gone at that very instant, while "renewed", inserted
    // again at 9,999 ms, has 9,999 ms left.
    now = now.addMSecs(1);
    EXPECT_EQ(cache.value("old"), std::nullopt);
    EXPECT_EQ(cache.value("renewed"), 3);
}

TEST(Cache, AFullCacheDropsWhatWasUsedLongestAgo)
{
    Heights cache(&QDateTime::currentDateTimeUtc, 1h, 2);
    cache.insert(1, "a");
    cache.insert(2, "b");
    // Reading counts as use, so "b" becomes the one to drop.
    cache.value("a");
    cache.insert(3, "c");
    EXPECT_EQ(cache.value("a"), 1);
    EXPECT_EQ(cache.value("b"), std::nullopt);
}

TEST(Cache, OnlyLiveEntriesSurviveEncoding)
{
    auto cache = json::decodeBytes<Heights>(R"([{"key":"stale","value":1,"expirationDate":5}])");
    cache.insert(2, "fresh");
    EXPECT_THAT(json::encode(cache).toArray(), SizeIs(1));
    EXPECT_EQ(json::decode<Heights>(json::encode(cache)).value("fresh"), 2);
    // An entry without its expiration date fails the whole decoding.
    EXPECT_FALSE(json::tryDecodeBytes<Heights>(R"([{"key":"k","value":1}])"));
}

}  // namespace
}  // namespace kivra::test
