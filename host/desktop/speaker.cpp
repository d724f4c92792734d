#include "host/desktop/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

namespace vorelin {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kBufferSamples = 512;
constexpr float kAmplitude = 0.2f;
// How long the device keeps running after the last tone ended.
constexpr double kRestAfterMs = 2000;

// While it lives, what is written to stderr goes nowhere: the sound libraries under SDL print
// their complaints about a machine without a sound device there, and a silent speaker is all
// the person needs to know of it.
class QuietStderr {
  public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~QuietStderr() {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace

Speaker::Speaker(std::chrono::steady_clock::time_point epoch) : epoch_(epoch) {
    // Audio is started on its own: a machine without sound still gets its window.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    audioStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &Speaker::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0)
        return;
    sampleRate_ = obtained.freq;
    wave_.emplace(sampleRate_, kAmplitude);
}

Speaker::~Speaker() {
    const QuietStderr quiet;
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double Speaker::NowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_)
        .count();
}

void Speaker::SetTone(int hertz) {
    if (device_ == 0)
        return;
    lastHertz_ = hertz;
    lastChangeMs_ = NowMs();
    queue_.Push({lastChangeMs_, hertz});
    if (!deviceRunning_ && hertz > 0) {
        SDL_PauseAudioDevice(device_, 0);
        deviceRunning_ = true;
    }
}

void Speaker::Rest() {
    if (!deviceRunning_ || lastHertz_ > 0)
        return;
    if (NowMs() - lastChangeMs_ < kRestAfterMs)
        return;
    SDL_PauseAudioDevice(device_, 1);
    deviceRunning_ = false;
}

void Speaker::Callback(void* self, Uint8* stream, int length) {
    auto* speaker = static_cast<Speaker*>(self);
    speaker->Fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void Speaker::Fill(float* samples, int count) {
    const double sampleMs = 1000.0 / sampleRate_;
    const double bufferMs = count * sampleMs;
    // The buffer stands for host time that has fully passed, so every change in it is known.
    // Run on from the last buffer; start afresh after a rest or when the clocks drifted apart.
    const double wantedStart = NowMs() - 2 * bufferMs;
    if (!streamTimed_ || std::fabs(streamMs_ - wantedStart) > 4 * bufferMs) {
        streamMs_ = wantedStart;
        streamTimed_ = true;
    }
    for (int i = 0; i < count; ++i) {
        const double t = streamMs_ + i * sampleMs;
        while (const auto change = queue_.PopDue(t))
            wave_->SetTone(change->hertz);
        samples[i] = wave_->NextSample();
    }
    streamMs_ += bufferMs;
}

}  // namespace vorelin
