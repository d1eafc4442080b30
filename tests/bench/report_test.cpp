#include "bench/report.h"

#include "support/fixture.h"

namespace kivra::test {
namespace {

using bench::Figure;
using bench::figureOf;
using bench::Growth;
using bench::reaches;

struct Judging {
    std::vector<double> samples;  ///< As the runs wrote them: -1 for one that failed.
    double target;
    double median;
    qsizetype count;
    bool reached;
};

TEST(BenchReport, AFigureIsTheMedianOfTheRunsThatMeasuredAndEveryRunMustHaveMeasured)
{
    const std::vector<Judging> cases{
        {{95, 400, 90}, 100, 95, 3, true},         // one slow run does not move the median past the target
        {{90, 120, 130}, 100, 120, 3, false},      // the mean would be under 120 too, but the median is judged
        {{140, 60, 70, 150}, 100, 105, 4, false},  // an even count takes the middle two
        {{60, 70, 80, 90}, 75, 75, 4, true},       // and a median on the target reaches it
        {{60, -1, 70}, 100, 65, 2, false},         // a run that never painted is a miss, not a fast run
        {{-1, -1}, 100, -1, 0, false},             // nothing measured
        {{}, 100, -1, 0, false},                   // nothing run
    };
    for (const Judging &each : cases) {
        const Figure figure = figureOf(each.samples);
        SCOPED_TRACE(testing::PrintToString(each.samples));
        EXPECT_DOUBLE_EQ(figure.median, each.median);
        EXPECT_EQ(figure.count, each.count);
        EXPECT_EQ(figure.failed, std::ssize(each.samples) - each.count);
        EXPECT_EQ(reaches(figure, each.target), each.reached);
    }
    EXPECT_EQ(bench::describe(figureOf({60, -1, 70})), "65.0 ms ×3 (1 failed)");
    EXPECT_EQ(bench::describe(figureOf({-1, -1}), "MB"), "failed ×2");
}

TEST(BenchReport, GrowthIsJudgedFromTheMediansAtEachCountAndAFailedCountBreaksTheChain)
{
    const Growth restore{.counts = {100, 1000, 10000},
                         .figures = {figureOf({22, 21, 90}), figureOf({49, 50, 48}), figureOf({304, 310, 290})}};
    ASSERT_EQ(restore.ratios().size(), 2U);
    EXPECT_NEAR(restore.ratios()[0].value(), 49.0 / 22, 1e-9);
    EXPECT_NEAR(restore.ratios()[1].value(), 304.0 / 49, 1e-9);
    EXPECT_EQ(bench::describeRatios(restore), "22.0 → 49.0 → 304.0 ms (2.23 ×, 6.20 ×)");
    EXPECT_EQ(bench::countsOf(restore), "100 / 1,000 / 10,000");

    const Growth memory{.counts = {100, 1000, 10000},
                        .figures = {figureOf({50.5}), figureOf({60.04, 59.96}), figureOf({155.8, -1})}};
    const auto slopes = memory.perThousand();
    EXPECT_NEAR(slopes[0].value(), (60.0 - 50.5) * 1000 / 900, 1e-9);
    EXPECT_FALSE(slopes[1].has_value());  // 10,000 failed once, so no slope is claimed for it
    EXPECT_EQ(bench::describeSlopes(memory), "10.6 and failed");
    EXPECT_FALSE(memory.at(10000).isWhole());
    EXPECT_EQ(memory.at(5).count, 0);
}

}  // namespace
}  // namespace kivra::test
