/*
 * Generates a square wave sample by sample, easing tones in and out. SetTone only records the
 * wanted frequency; NextSample fades the level and AdvancePhase swaps the frequency at an edge.
 * The phase counts in hertz up to the sample rate, so at 44100 a 441 Hz tone repeats every 100
 * samples with no rounding drift.
 */
#include "host/square_wave.h"

#include <algorithm>

namespace vorelin {

namespace {
constexpr float kFadeMs = 1.0f;
}

SquareWave::SquareWave(int sampleRate, float amplitude)
    : sampleRate_(std::max(sampleRate, 1)),
      amplitude_(amplitude),
      envelopeStep_(std::min(1.0f, 1000.0f / (kFadeMs * static_cast<float>(sampleRate_)))) {}

void SquareWave::SetTone(int hertz) {
    // Above half the sample rate the wave cannot be represented; keep it at the limit.
    targetHertz_ = std::clamp(hertz, 0, sampleRate_ / 2);
}

bool SquareWave::InLowHalf(std::int64_t phase) const {
    return 2 * phase >= sampleRate_;
}

void SquareWave::AdvancePhase() {
    const std::int64_t before = phase_;
    phase_ += playingHertz_;
    const bool crossedMiddle = !InLowHalf(before) && InLowHalf(phase_);
    const bool crossedEnd = phase_ >= sampleRate_;
    // One subtraction is enough, because SetTone caps the frequency at half the sample rate.
    if (crossedEnd)
        phase_ -= sampleRate_;
    // A new frequency takes over at an edge, where the wave jumps anyway.
    if ((crossedMiddle || crossedEnd) && targetHertz_ > 0 && targetHertz_ != playingHertz_) {
        playingHertz_ = targetHertz_;
        // Rounding up lands on the first phase of the low half: 5513 for a rate of 11025.
        phase_ = crossedEnd ? 0 : (sampleRate_ + 1) / 2;
    }
}

float SquareWave::NextSample() {
    if (playingHertz_ == 0) {
        if (targetHertz_ == 0)
            return 0.0f;
        playingHertz_ = targetHertz_;
        phase_ = 0;
    }
    const float goal = targetHertz_ > 0 ? 1.0f : 0.0f;
    if (envelope_ < goal)
        envelope_ = std::min(goal, envelope_ + envelopeStep_);
    if (envelope_ > goal)
        envelope_ = std::max(goal, envelope_ - envelopeStep_);

    const float sample = envelope_ * amplitude_ * (InLowHalf(phase_) ? -1.0f : 1.0f);
    if (envelope_ == 0.0f && targetHertz_ == 0) {
        playingHertz_ = 0;  // faded out
    } else {
        AdvancePhase();
    }
    return sample;
}

}  // namespace vorelin
