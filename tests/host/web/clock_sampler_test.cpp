#include "host/web/clock_sampler.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

// Asks `asks` times, each `msPerAsk` after the one before; returns how many read the clock.
int ClockReads(ClockSampler& sampler, double& nowMs, int asks, double msPerAsk) {
    int reads = 0;
    for (int i = 0; i < asks; ++i) {
        nowMs += msPerAsk;
        if (sampler.Due()) {
            sampler.Read(nowMs);
            ++reads;
        }
    }
    return reads;
}

TEST(ClockSamplerTest, QuickAsksReadTheClockEveryStrideAsksUpToTheLargestStride) {
    ClockSampler sampler;
    double now = 0;
    // Strides 1, 2, 4, ... 64 take 127 asks and 7 reads; then one read in 64 asks.
    EXPECT_EQ(ClockReads(sampler, now, 127, 0.001), 7);
    EXPECT_EQ(sampler.Stride(), ClockSampler::kMaxStride);
    EXPECT_EQ(ClockReads(sampler, now, 64 * 100, 0.001), 100);
}

TEST(ClockSamplerTest, SlowAsksHalveTheStrideAndATurnOfTheBrowserStartsAgain) {
    ClockSampler sampler;
    double now = 0;
    ClockReads(sampler, now, 127, 0.001);
    ASSERT_EQ(sampler.Stride(), 64);
    // Asks a millisecond apart: each read comes 64, 32, ... ms after the last one.
    EXPECT_EQ(ClockReads(sampler, now, 64 + 32 + 16 + 8 + 4 + 2 + 1, 1), 7);
    EXPECT_EQ(sampler.Stride(), 1);
    EXPECT_EQ(ClockReads(sampler, now, 10, 1), 10);

    ClockReads(sampler, now, 127, 0.001);
    sampler.Restart(now);
    EXPECT_EQ(sampler.Stride(), 1);
    EXPECT_TRUE(sampler.Due());
}

}  // namespace
}  // namespace vorelin
