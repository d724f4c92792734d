#pragma once

// The speaker of the desktop host: square-wave tones through SDL audio. Each change is stamped
// with the host's clock and played by the audio callback at that moment plus a fixed delay, so a
// 10 ms click lasts 10 ms whatever the size of the audio buffer. Without an audio device the
// speaker is silent and nothing fails.

#include <SDL_audio.h>

#include <chrono>
#include <optional>

#include "host/square_wave.h"
#include "host/tone_queue.h"

namespace vorelin {

class Speaker {
  public:
    // Tone changes are timed in milliseconds since `epoch`, the host's start.
    explicit Speaker(std::chrono::steady_clock::time_point epoch);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool Available() const { return device_ != 0; }
    void SetTone(int hertz);
    // Lets the audio device rest after a while of silence, so an idle program costs nothing.
    void Rest();

  private:
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(float* samples, int count);

    double NowMs() const;

    const std::chrono::steady_clock::time_point epoch_;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    bool audioStarted_ = false;
    bool deviceRunning_ = false;
    int lastHertz_ = 0;
    double lastChangeMs_ = 0;
    ToneQueue queue_;
    std::optional<SquareWave> wave_;  // touched by the audio thread only, once opened
    double streamMs_ = 0;             // the host time the next sample stands for
    bool streamTimed_ = false;
};

}  // namespace vorelin
