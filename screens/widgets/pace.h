#pragma once

// Spreads the steps of an animation over a fixed time on the host's clock, so a curtain or a
// sweep runs at a pace a person can follow on the desktop and at once on the virtual clock of
// the headless host. Keys typed meanwhile stay in the host's queue.

#include "host/host.h"

namespace vorelin {

inline constexpr double kCurtainMs = 250;
inline constexpr double kMessageSweepMs = 333;

class AnimationPace {
  public:
    AnimationPace(Host& host, double totalMs, int steps)
        : host_(host), startMs_(host.NowMs()), totalMs_(totalMs), steps_(steps > 0 ? steps : 1) {}

    // Waits until `done` of the steps are due.
    void StepDone(int done) {
        const double dueMs = startMs_ + totalMs_ * done / steps_;
        const double aheadMs = dueMs - host_.NowMs();
        if (aheadMs >= 1)
            host_.Pause(static_cast<int>(aheadMs));
    }

  private:
    Host& host_;
    double startMs_;
    double totalMs_;
    int steps_;
};

}  // namespace vorelin
