#pragma once

// The Esc test of a long computation, asked after every step. Asking the host after every step
// would cost more than a step itself, so the host is asked on the first test and then on every
// interval-th one; the host's own pumping of events is coarser still, so nothing is lost.

#include "host/host.h"

namespace vorelin {

class KeyPoller {
  public:
    // At 50 million steps a second 128 steps take under 3 us, so the host is asked often
    // enough for Esc to be answered at once, while its cost shares out to under a nanosecond a
    // step. A step that costs more than ~0.3 ms wants a smaller interval.
    static constexpr int kDefaultInterval = 128;

    explicit KeyPoller(Host& host, int interval = kDefaultInterval)
        : host_(host), interval_(interval < 1 ? 1 : interval) {}

    // True when Esc was pressed; keys other than Esc found on the way are read and discarded.
    // May throw QuitRequest (the host reads a quit request as a key).
    bool EscPressed() {
        if (--countdown_ > 0)
            return false;
        countdown_ = interval_;
        return Poll();
    }

  private:
    bool Poll();

    Host& host_;
    int interval_;
    int countdown_ = 1;  // the first test asks the host
};

}  // namespace vorelin
