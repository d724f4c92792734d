// Drawing a graph: the scale with its labels, exponents and axes and a 101-point curve, on
// the real kernel, with and without the plot field under it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/graph/graph.h"
#include "screens/screen_context.h"

namespace vorelin {
namespace {

struct Session {
    Session() : host(gfx), ctx{state, gfx, host, {}} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        // |W(jw)| of a lightly damped second-order system from 0 to 5: a resonance peak and
        // a long tail, so the polyline has steep and flat parts.
        for (int i = 1; i <= kFrequencyPoints; ++i) {
            const double w = 0.05 * (i - 1);
            const std::complex<double> s(0, w);
            state.results.curve[i].X = w;
            state.results.curve[i].Y = std::abs(1.0 / (s * s + 0.2 * s + 1.0));
        }
    }
    void PresetLimits() {
        state.results.limits = {kLimitPreset, -kLimitPreset, kLimitPreset, -kLimitPreset};
    }

    State state;
    GraphicsKernel gfx;
    HeadlessHost host;
    ScreenContext ctx;
};

void BM_PlotCurveWithScale(benchmark::State& bench) {
    Session s;
    for (auto _ : bench) {
        s.PresetLimits();
        PlotCurve(s.ctx, GraphKindOf(FrequencyKind::AmplitudeFrequency), kFrequencyPoints);
        benchmark::DoNotOptimize(s.gfx.Revision());
    }
}
BENCHMARK(BM_PlotCurveWithScale)->Unit(benchmark::kMicrosecond);

void BM_PlotFieldAndCurve(benchmark::State& bench) {
    Session s;
    for (auto _ : bench) {
        PlotField(s.ctx);
        s.PresetLimits();
        PlotCurve(s.ctx, GraphKindOf(FrequencyKind::AmplitudeFrequency), kFrequencyPoints);
        benchmark::DoNotOptimize(s.gfx.Revision());
    }
}
BENCHMARK(BM_PlotFieldAndCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorelin
