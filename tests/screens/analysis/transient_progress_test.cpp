// While a long transient runs, the panel beside the graph shows the time the run has reached at
// least every 100 ms of the host's clock, besides the rows as they are stored.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/analysis/screen_parts.h"
#include "screens/screen_context.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

// A host whose clock moves on by a fixed time each time it is read, and that looks at the
// time read-out (546, 260) each time the keyboard is asked.
class MovingClockHost : public HeadlessHost {
  public:
    MovingClockHost(const GraphicsKernel& kernel, double msPerRead)
        : HeadlessHost(kernel), kernel_(kernel), msPerRead_(msPerRead) {}

    double NowMs() override { return now_ += msPerRead_; }

    bool KeyWaiting() override {
        std::vector<int> readOut;
        for (int y = 260; y < 274; ++y) {
            for (int x = 546; x < 626; ++x)
                readOut.push_back(kernel_.PagePixel(0, x, y));
        }
        if (readOut != last_) {
            ++changes;
            longestGapMs = std::max(longestGapMs, now_ - changedAtMs_);
            changedAtMs_ = now_;
            last_ = readOut;
        }
        return HeadlessHost::KeyWaiting();
    }

    int changes = 0;
    double longestGapMs = 0;

  private:
    const GraphicsKernel& kernel_;
    double msPerRead_;
    double now_ = 0;
    double changedAtMs_ = 0;
    std::vector<int> last_;
};

struct ReadOutChanges {
    int changes;
    double longestGapMs;
};

ReadOutChanges CalculateWithClock(double msPerRead) {
    GraphicsKernel gfx;
    OpenGraphics(gfx, 1);
    MovingClockHost host(gfx, msPerRead);
    State state;
    InitialiseState(state);
    ScreenContext ctx{state, gfx, host, {}};
    state.tf = testing::Tf({1}, {1, 1});
    state.settings.InputKind = InputKind::Step;
    state.settings.SimTime = 1000;
    state.settings.SimStep = 0.001;  // a million steps, one row in 9900 stored
    const TransientOutcome outcome = CalculateTransient(ctx);
    EXPECT_EQ(outcome.end, TransientEnd::Finished);
    return {host.changes, host.longestGapMs};
}

TEST(TransientProgress, TheTimeReachedIsShownAtLeastEvery100Ms) {
    // A still clock: the read-out changes with the stored rows only.
    const ReadOutChanges still = CalculateWithClock(0);
    // Ten milliseconds each time the clock is read, once every 16 tests of 128 steps: about
    // 4.9 s in all, so the time is shown about 48 times.
    const ReadOutChanges moving = CalculateWithClock(10);
    EXPECT_GE(moving.changes, still.changes + 45);
    EXPECT_LE(moving.longestGapMs, 101);
}

}  // namespace
}  // namespace vorelin
