#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "core/number_format.h"
#include "host/key_poller.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/graph.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kReadOutWidth = 10;

// Empty limits, so that every stored point widens them.
void PresetLimits(PlotLimits& limits) {
    limits.Xmin = kLimitPreset;
    limits.Xmax = -kLimitPreset;
    limits.Ymin = kLimitPreset;
    limits.Ymax = -kLimitPreset;
}

// While integrating, the panel right of the graph shows the time and output of the newest
// stored point, and the time the run has reached at least every kProgressMs; Esc ends the run.
// The curve's limits are found afterwards by PlotCurve.
class CalculationReadOut final : public TransientObserver {
  public:
    // The loop counts the steps between tests itself, so the poller asks the host every time.
    explicit CalculationReadOut(ScreenContext& ctx)
        : ctx_(ctx), poller_(ctx.host, 1), shownMs_(ctx.host.NowMs()) {}

    void PointStored(int, double t, double y) override {
        TextAt(ctx_, 546, 260, FormatScientific(t, kReadOutWidth));
        TextAt(ctx_, 546, 275, FormatScientific(y, kReadOutWidth));
    }

    bool StopRequested(double reached) override {
        if (poller_.EscPressed())
            return true;
        // In a browser a read of the clock costs as much as a hundred steps, and the progress
        // needs it far less often than Esc is tested.
        if (--untilClockRead_ > 0)
            return false;
        untilClockRead_ = kTestsPerClockRead;
        const double now = ctx_.host.NowMs();
        if (now - shownMs_ >= kProgressMs) {
            TextAt(ctx_, 546, 260, FormatScientific(reached, kReadOutWidth));
            shownMs_ = now;
        }
        return false;
    }

    int StopTestInterval() const override { return KeyPoller::kDefaultInterval; }

  private:
    static constexpr double kProgressMs = 100;
    static constexpr int kTestsPerClockRead = 16;

    ScreenContext& ctx_;
    KeyPoller poller_;
    double shownMs_;
    int untilClockRead_ = kTestsPerClockRead;
};

}  // namespace

void CalculateFrequencyResponse(ScreenContext& ctx) {
    State& state = ctx.state;
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    if (state.ResultsReady)
        PlotField(ctx);
    PresetLimits(state.results.limits);
    ComputeFrequencyResponse(state.tf, state.settings, state.results.curve);
    PlotCurve(ctx, GraphKindOf(state.settings.FreqKind), kFrequencyPoints);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
}

TransientOutcome CalculateTransient(ScreenContext& ctx) {
    State& state = ctx.state;
    GraphicsKernel& k = ctx.gfx;
    PlotLimits& limits = state.results.limits;
    ctx.screen.exactTransient.run = state.settings;
    ctx.screen.exactTransient.shown = false;
    SetWriteMode(k, WriteMode::Replace);
    if (state.ResultsReady)
        PlotField(ctx);
    DrawInfoPanel(ctx, InfoPanel::Calculation);
    SetColor(k, Colour::Blue);
    PresetLimits(limits);

    CalculationReadOut readOut(ctx);
    const TransientOutcome outcome =
        ComputeTransient(state.tf, state.settings, state.results.curve, readOut);
    state.results.CurvePointCount = outcome.CurvePointCount;

    SetColor(k, Colour::Black);
    Rectangle(k, 525, 235, 635, 315, true);
    const bool drawn = outcome.CurvePointCount > 0;
    if (drawn) {
        PlotCurve(ctx, kPlainGraph, outcome.CurvePointCount);
        DrawSettlingBand(ctx);
    }
    SetTransparentBackground(k);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    return outcome;
}

void DrawSettlingBand(ScreenContext& ctx) {
    const State& state = ctx.state;
    GraphicsKernel& k = ctx.gfx;
    if (const auto band = SettlingBand(state.tf, state.settings.InputKind, state.results.limits)) {
        SetWriteMode(k, WriteMode::Xor);
        SetColor(k, Colour::Red);
        Rectangle(k, 55, MapY(ctx.screen.plotScale, band->first), 520,
                  MapY(ctx.screen.plotScale, band->second), true);
    }
}

}  // namespace vorelin
