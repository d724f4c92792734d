#include <benchmark/benchmark.h>

#include <string>

#include "analysis/boundary_trace.h"
#include "analysis/root_locus.h"
#include "analysis/routh.h"
#include "analysis/stability_region.h"
#include "core/text_model.h"

namespace vorelin {
namespace {

SchemeModel Model(const std::string& text) {
    return ParseTextModel(text).model.value_or(SchemeModel{});
}

// Four lags of degree 5 in series: a characteristic polynomial of degree 20.
SchemeModel DegreeTwentyChain() {
    return Model(
        "input A0\noutput E0\n"
        "block A0 B0 linear num 1 den 1 5 10 10 5 1\n"
        "block B0 C0 linear num 1 den 2 7 9 6 2 0.5\n"
        "block C0 D0 linear num 1 den 3 8 9 5 1.5 0.2\n"
        "block D0 E0 linear num 1 den 1 4 6 4 1 0.1\n");
}

void BM_RootLocusDegree20(benchmark::State& state) {
    const SchemeModel model = DegreeTwentyChain();
    const CoefRef param{static_cast<std::int16_t>(DenominatorRow(1)), 1};
    for (auto _ : state) {
        RootLocusResult r = ComputeRootLocus(model, param, 0.5, 3);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRootSteps);
}
BENCHMARK(BM_RootLocusDegree20)->Unit(benchmark::kMillisecond);

// (p + 1)^10 with a varying constant term, so the tests are not all alike.
void BM_RouthDegree10(benchmark::State& state) {
    PolyCoefs den;
    const double binomial[] = {1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1};
    for (int i = 1; i <= 11; ++i)
        den[i] = binomial[i - 1];
    long stable = 0;
    int turn = 0;
    for (auto _ : state) {
        den[11] = 1 + 0.001 * (turn++ % 1000);
        stable += RouthStable(den, 10) ? 1 : 0;
        benchmark::DoNotOptimize(stable);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RouthDegree10);

class NullSink : public TraceSink {
  public:
    void ShowPoint(double, double) override {}
    void StartBorder(double, double) override {}
    void BorderTo(double, double) override { ++segments; }
    KeyTest StopRequested() override { return KeyTest::NoKey; }
    long segments = 0;
};

// 1 / (p^3 + a p^2 + b p + 1), a and b bound: the border is ab = 1.
struct ThirdOrderRegion {
    SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1 1 1");
    CoefRef a{static_cast<std::int16_t>(DenominatorRow(1)), 3};
    CoefRef b{static_cast<std::int16_t>(DenominatorRow(1)), 2};
};

void RunTrace(benchmark::State& state, const ParamRectangle& rect) {
    const ThirdOrderRegion region;
    long segments = 0;
    for (auto _ : state) {
        StabilityEvaluator evaluator(region.model, region.a, region.b, rect);
        NullSink sink;
        const TraceOutcome outcome = TraceBoundary(
            rect, [&evaluator](double p1, double p2) { return evaluator.Stable(p1, p2); }, sink);
        benchmark::DoNotOptimize(outcome);
        segments = sink.segments;
    }
    state.counters["segments"] = static_cast<double>(segments);
}

// The scan meets the border in the top row; the trace runs along ab = 1 and round the edges.
void BM_ScanAndTrace400(benchmark::State& state) {
    RunTrace(state, {0.01, 4.01, 0.01, 4.01, 0.01});
}
BENCHMARK(BM_ScanAndTrace400)->Unit(benchmark::kMillisecond);

// No border: the scan tests all 400 x 400 points.
void BM_FullScan400(benchmark::State& state) {
    RunTrace(state, {-4, 0, -4, 0, 0.01});
}
BENCHMARK(BM_FullScan400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
