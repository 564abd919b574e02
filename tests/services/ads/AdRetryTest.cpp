/*
 * These tests pin down how GlobalAdRetryController counts failed ad loads, stretches the wait
 * between tries and decides when to give up. One table checks the delay of a format at a given
 * failure count by sampling the random jitter many times. The plain tests after it drive the same
 * counts through ShouldRetry, first up to each format's own limit and then up to the total that
 * stops all formats at once. Each test starts with a new controller, so counts don't leak from one
 * test into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/log/Debug.h"
#include "engine/time/Random.h"
#include "services/ads/GlobalAdRetryController.h"

using services::AdType;
using services::GlobalAdRetryController;

namespace {

const char* const kLimit = "[GlobalRetry] Total retry limit exceeded. No more retry allowed.";

struct DelayCase {
    AdType type;
    int count;
    // Inclusive bounds in seconds. Banner waits from 2^count, the other managed formats from
    // 2^(count + 1), plus a jitter of at most 0.5 or 1: Banner after 3 failures gives 8 to 8.5,
    // Interstitial after 2 gives 8 to 9.
    float low, high;
    bool managed = true; ///< the format keeps retry counts
};

// Gives names such as "BannerCount3". GoogleTest needs unique names within a suite, so a type and
// count pair may appear just once in the table.
std::string Name(const ::testing::TestParamInfo<DelayCase>& info) {
    return std::string(engine::EnumName(info.param.type)) + "Count" + std::to_string(info.param.count);
}

class ServicesAdRetry : public ::testing::TestWithParam<DelayCase> {
protected:
    // A fixed seed keeps the jitter checks below repeatable.
    void SetUp() override { engine::Random::InitState(7); }
    GlobalAdRetryController controller;
};

TEST_P(ServicesAdRetry, DelayDoublesWithTheCountPlusJitter) {
    const DelayCase c = GetParam();
    // The count may pass the format's own limit: Banner is raised to 3 here although its limit is
    // 2, and the delay still doubles.
    for (int i = 0; i < c.count; ++i) controller.IncreaseRetry(c.type, "u");
    EXPECT_EQ(controller.GetRetryCount(c.type, "u"), c.managed ? c.count : 0);
    float lowest = 1e9f, highest = -1e9f;
    for (int draw = 0; draw < 200; ++draw) {
        const float d = controller.GetRetryDelay(c.type, "u");
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_GE(lowest, c.low);
    EXPECT_LE(highest, c.high);
    // The jitter really varies where the format has some.
    if (c.high > c.low) {
        // A constant delay would pass both bounds above, so the spread has to cover more than half
        // the jitter range, for example over 0.25 s for Banner.
        EXPECT_GT(highest - lowest, (c.high - c.low) * 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ServicesAdRetry,
                         ::testing::Values(DelayCase{AdType::Banner, 0, 1, 1.5f}, DelayCase{AdType::Banner, 1, 2, 2.5f},
                                           DelayCase{AdType::Banner, 3, 8, 8.5f},
                                           DelayCase{AdType::Interstitial, 0, 2, 3},
                                           DelayCase{AdType::Interstitial, 2, 8, 9},
                                           DelayCase{AdType::Rewarded, 1, 4, 5}, DelayCase{AdType::Rewarded, 3, 16, 17},
                                           DelayCase{AdType::AppOpen, 2, 8, 8.5f},
                                           DelayCase{AdType::MREC, 2, 1, 1, false},
                                           DelayCase{AdType::Native, 1, 1, 1, false},
                                           DelayCase{AdType::InterstitialOpen, 3, 1, 1, false}),
                         Name);

TEST(ServicesAdRetryCounts, PerFormatLimitsAndResets) {
    struct Case {
        AdType type;
        int maxAttempts;
    };
    for (const Case k : {Case{AdType::Banner, 2}, Case{AdType::Interstitial, 3}, Case{AdType::Rewarded, 4},
                         Case{AdType::AppOpen, 2}}) {
        SCOPED_TRACE(engine::EnumName(k.type));
        GlobalAdRetryController c; // fresh, so the run-wide cap stays out of the way
        EXPECT_TRUE(c.ShouldRetry(k.type, "fresh"));
        // Stops one short of the limit. Rewarded is still allowed after three failures, and the
        // fourth, added below, is the one that refuses it.
        for (int i = 0; i < k.maxAttempts - 1; ++i) c.IncreaseRetry(k.type, "a");
        EXPECT_TRUE(c.ShouldRetry(k.type, "a"));
        c.IncreaseRetry(k.type, "a");
        EXPECT_FALSE(c.ShouldRetry(k.type, "a"));
        EXPECT_TRUE(c.ShouldRetry(k.type, "other")); // counts are per unit name
        c.ResetRetry(k.type, "a");
        EXPECT_EQ(c.GetRetryCount(k.type, "a"), 0);
        EXPECT_TRUE(c.ShouldRetry(k.type, "a"));
    }
}

TEST(ServicesAdRetryCounts, FormatsWithoutManagerNeverCount) {
    GlobalAdRetryController c;
    for (AdType t : {AdType::MREC, AdType::InterstitialOpen, AdType::Native}) {
        c.IncreaseRetry(t, "x");
        EXPECT_EQ(c.GetRetryCount(t, "x"), 0);
        EXPECT_TRUE(c.ShouldRetry(t, "x"));
    }
    EXPECT_EQ(c.TotalRetryCount(), 0);
}

TEST(ServicesAdRetryCounts, TenIncreasesStopEveryFormatWithAWarningEachTime) {
    engine::LogCapture log;
    GlobalAdRetryController c;
    const AdType managed[] = {AdType::Banner, AdType::Interstitial, AdType::Rewarded, AdType::AppOpen};
    // Spread over names so no format reaches its own limit first.
    for (int i = 0; i < 10; ++i) {
        // Native has no count of its own, so a refusal here could come only from the total. The
        // last question is asked with the total at 9 and must still pass.
        EXPECT_TRUE(c.ShouldRetry(AdType::Native, "n"));
        c.IncreaseRetry(managed[i % 4], "u" + std::to_string(i));
    }
    EXPECT_EQ(c.TotalRetryCount(), 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, kLimit), 0);
    int asked = 0;
    // This name has no failures, so the total of 10 alone causes each refusal, even for formats
    // that never add to it.
    for (AdType t : {AdType::Banner, AdType::MREC, AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded,
                     AdType::AppOpen, AdType::Native}) {
        EXPECT_FALSE(c.ShouldRetry(t, "never-failed")) << engine::EnumName(t);
        ++asked;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, kLimit), asked);
}

} // namespace
