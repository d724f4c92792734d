#include <algorithm>
#include <optional>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "core/number_format.h"
#include "host/key_poller.h"
#include "screens/analysis_screen_parts.h"
#include "screens/elements.h"
#include "screens/graph_plot.h"

namespace vorelin {

namespace {

inline constexpr int kReadOutWidth = 10;
inline constexpr int kStepInput = 1;
// The band around the final value in which the process counts as settled.
inline constexpr double kSettledShare = 0.05;

// Empty limits, so that every stored point widens them.
void PresetLimits(PlotLimits& limits) {
    limits.Xmin = kLimitPreset;
    limits.Xmax = -kLimitPreset;
    limits.Ymin = kLimitPreset;
    limits.Ymax = -kLimitPreset;
}

// While integrating, the panel right of the graph shows the time and output of the newest
// stored point; Esc ends the run.
class CalculationReadOut final : public TransientObserver {
  public:
    explicit CalculationReadOut(ScreenContext& ctx) : ctx_(ctx), poller_(ctx.host) {}

    void PointStored(int, double t, double y) override {
        TextAt(ctx_, 546, 260, FormatScientific(t, kReadOutWidth));
        TextAt(ctx_, 546, 275, FormatScientific(y, kReadOutWidth));
        PlotLimits& limits = ctx_.state.results.limits;
        limits.Xmin = std::min(limits.Xmin, t);
        limits.Xmax = std::max(limits.Xmax, t);
        limits.Ymin = std::min(limits.Ymin, y);
        limits.Ymax = std::max(limits.Ymax, y);
    }

    bool StopRequested() override { return poller_.EscPressed(); }

  private:
    ScreenContext& ctx_;
    KeyPoller poller_;
};

struct Band {
    double lo = 0;
    double hi = 0;
};

// The ±5 % band around the static gain of a step response, within the plotted range; none
// when the model has no static gain or the band lies outside the range.
std::optional<Band> SettlingBand(const EquivalentTF& tf, int inputKind, const PlotLimits& limits) {
    const double denConstant = tf.Den[tf.DenDeg + 1];
    if (inputKind != kStepInput || denConstant == 0)
        return std::nullopt;
    const double gain = tf.Num[tf.NumDeg + 1] / denConstant;
    const double edge1 = gain - kSettledShare * gain;
    const double edge2 = gain + kSettledShare * gain;
    // A negative gain turns the edges round.
    const Band band{std::max(std::min(edge1, edge2), limits.Ymin),
                    std::min(std::max(edge1, edge2), limits.Ymax)};
    if (band.lo > band.hi)
        return std::nullopt;
    return band;
}

}  // namespace

bool CalculateFrequencyResponse(ScreenContext& ctx) {
    State& state = ctx.state;
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    if (state.screen.ResultsReady > 0)
        PlotField(ctx);
    PresetLimits(state.results.limits);
    ComputeFrequencyResponse(state.tf, state.settings, state.results.curve);
    PlotCurve(ctx, state.settings.FreqKind, kFrequencyPoints);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 15);
    return true;
}

bool CalculateTransient(ScreenContext& ctx) {
    State& state = ctx.state;
    GraphicsKernel& k = ctx.gfx;
    PlotLimits& limits = state.results.limits;
    SetWriteMode(k, WriteMode::Replace);
    if (state.screen.ResultsReady >= 1)
        PlotField(ctx);
    DrawInfoPanel(ctx, InfoPanel::Calculation);
    SetColor(k, 1);
    PresetLimits(limits);

    CalculationReadOut readOut(ctx);
    const TransientOutcome outcome =
        ComputeTransient(state.tf, state.settings, state.results.curve, readOut);
    state.results.CurvePointCount = outcome.CurvePointCount;

    SetColor(k, 0);
    Rectangle(k, 525, 235, 635, 315, true);
    const bool drawn = outcome.CurvePointCount > 0;
    if (drawn) {
        if (limits.Ymin == limits.Ymax) {
            limits.Ymin -= 1;
            limits.Ymax += 1;
        }
        PlotCurve(ctx, kPlainGraph, outcome.CurvePointCount);
        if (const auto band = SettlingBand(state.tf, state.settings.InputKind, limits)) {
            SetWriteMode(k, WriteMode::Xor);
            SetColor(k, 4);
            Rectangle(k, 55, MapY(state.plotScale, band->lo), 520, MapY(state.plotScale, band->hi),
                      true);
        }
    }
    SetBackground(k, -1);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 15);
    return drawn;
}

}  // namespace vorelin
