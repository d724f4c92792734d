#pragma once

// When a busy loop's test of the keyboard reads the browser's clock. A read of the page's clock
// costs more than a hundred Euler steps in the page, and a transient asks every 128 steps, so
// while the asks come quickly the clock is read on every stride-th ask only: the stride doubles
// while reads come less than kCloseMs apart, up to kMaxStride, and starts again at 1 after every
// turn the browser gets, so it is never learned from more than the last moments.

#include <algorithm>

namespace vorelin {

class ClockSampler {
  public:
    static constexpr int kMaxStride = 64;
    static constexpr double kCloseMs = 1;

    // True when this ask reads the clock; then Read follows with what it read.
    bool Due() { return --untilRead_ <= 0; }

    void Read(double nowMs) {
        if (nowMs - lastReadMs_ < kCloseMs)
            stride_ = std::min(2 * stride_, kMaxStride);
        else
            stride_ = std::max(stride_ / 2, 1);
        lastReadMs_ = nowMs;
        untilRead_ = stride_;
    }

    // The browser had its turn (or the program waited for a key) at nowMs.
    void Restart(double nowMs) {
        stride_ = 1;
        untilRead_ = 1;
        lastReadMs_ = nowMs;
    }

    int Stride() const { return stride_; }

  private:
    int stride_ = 1;
    int untilRead_ = 1;
    double lastReadMs_ = 0;
};

}  // namespace vorelin
