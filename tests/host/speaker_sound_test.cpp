#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/square_wave.h"
#include "host/tone_queue.h"

namespace vorelin {
namespace {

constexpr int kRate = 48000;
constexpr float kAmplitude = 0.5f;

std::vector<float> Render(SquareWave& wave, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back(wave.NextSample());
    return out;
}

// Sign changes between full-level samples: two per cycle.
int Edges(const std::vector<float>& samples) {
    int edges = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] > 0) != (samples[i] > 0) && samples[i] != 0 && samples[i - 1] != 0) {
            ++edges;
        }
    }
    return edges;
}

// The largest change of loudness (the wave's edges aside) from one sample to the next.
float LargestLevelStep(const std::vector<float>& samples, float previous) {
    float step = 0;
    for (const float s : samples) {
        step = std::max(step, std::fabs(std::fabs(s) - std::fabs(previous)));
        previous = s;
    }
    return step;
}

TEST(SquareWaveTest, PlaysTheAskedFrequencyAtFullLevel) {
    for (const int hertz : {300, 1300, 50}) {
        SquareWave wave(kRate, kAmplitude);
        wave.SetTone(hertz);
        const auto samples = Render(wave, kRate);  // one second
        EXPECT_NEAR(Edges(samples), 2 * hertz, 2) << hertz;
        EXPECT_FLOAT_EQ(samples[kRate / 2 + 1] * samples[kRate / 2 + 1], kAmplitude * kAmplitude);
    }
}

TEST(SquareWaveTest, StartAndStopFadeInsteadOfClicking) {
    SquareWave wave(kRate, kAmplitude);
    EXPECT_TRUE(wave.Silent());
    EXPECT_EQ(Render(wave, 10), std::vector<float>(10, 0.0f));

    wave.SetTone(300);
    const auto start = Render(wave, kRate / 100);
    // From silence the level rises over about a millisecond, not in one step.
    EXPECT_LT(LargestLevelStep(start, 0.0f), kAmplitude / 10);
    EXPECT_FLOAT_EQ(std::fabs(start.back()), kAmplitude);

    wave.SetTone(0);
    const auto stop = Render(wave, kRate / 100);
    EXPECT_LT(LargestLevelStep(stop, start.back()), kAmplitude / 10);
    EXPECT_EQ(stop.back(), 0.0f);
    EXPECT_TRUE(wave.Silent());
}

TEST(SquareWaveTest, ANewFrequencyTakesOverAtAnEdgeOfTheWave) {
    SquareWave wave(kRate, kAmplitude);
    wave.SetTone(1000);  // 48 samples a cycle, high for the first 24
    Render(wave, 10);
    wave.SetTone(100);
    const auto samples = Render(wave, 2000);
    // The first half cycle ends where the 1000 Hz wave would flip ...
    for (int i = 0; i < 14; ++i)
        EXPECT_GT(samples[i], 0) << i;
    EXPECT_LT(samples[14], 0);
    // ... and from there on the wave runs at 100 Hz: 240 samples to a half cycle.
    for (int i = 14; i < 14 + 240; ++i)
        ASSERT_LT(samples[i], 0) << i;
    EXPECT_GT(samples[14 + 240], 0);
}

TEST(ToneQueueTest, ChangesComeOutInOrderWhenTheirTimeHasCome) {
    ToneQueue queue;
    queue.Push({10, 300});
    queue.Push({20, 0});
    EXPECT_FALSE(queue.PopDue(5));
    const auto first = queue.PopDue(15);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->hertz, 300);
    EXPECT_FALSE(queue.PopDue(15));
    EXPECT_EQ(queue.PopDue(20)->hertz, 0);
    EXPECT_FALSE(queue.PopDue(1e9));
}

TEST(ToneQueueTest, AFullQueueStillEndsOnTheLatestTone) {
    ToneQueue queue;
    for (int i = 1; i <= 2000; ++i)
        queue.Push({static_cast<double>(i), i});
    queue.Push({2001, 0});  // the speaker switched off while nothing was being played
    int last = -1;
    int taken = 0;
    while (const auto change = queue.PopDue(1e9)) {
        last = change->hertz;
        ++taken;
    }
    EXPECT_EQ(last, 0);
    EXPECT_LT(taken, 2001);
}

}  // namespace
}  // namespace vorelin
