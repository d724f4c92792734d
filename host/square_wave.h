#pragma once

// The speaker's sound: a square wave whose frequency changes only at an edge of the wave and
// which fades in and out over a millisecond, so switching never clicks.

#include <cstdint>

namespace vorelin {

class SquareWave {
  public:
    SquareWave(int sampleRate, float amplitude);

    // The tone to play from now on; 0 (or less) is silence.
    void SetTone(int hertz);
    float NextSample();
    bool Silent() const { return playingHertz_ == 0; }

  private:
    void AdvancePhase();
    bool InLowHalf(std::int64_t phase) const;

    int sampleRate_;
    float amplitude_;
    float envelopeStep_;
    int targetHertz_ = 0;
    int playingHertz_ = 0;
    // Position in the cycle in units of 1 / (sampleRate x hertz) cycles, 0 <= phase < sampleRate,
    // so edges fall on exact samples; the wave is high in the first half.
    std::int64_t phase_ = 0;
    float envelope_ = 0;
};

}  // namespace vorelin
