// Stability regions and root distributions of a 60-block scheme only the node equations reduce,
// beside the same grids on a small scheme the rules reduce, both of degree 4.

#include <benchmark/benchmark.h>

#include "analysis/boundary_trace.h"
#include "analysis/root_locus.h"
#include "analysis/stability_region.h"
#include "tests/support/scheme_builders.h"

namespace vorelin {
namespace {

using testing::SchemeBuilder;

struct Region {
    SchemeModel model;
    CoefRef gain;  // the horizontal axis
    CoefRef lag;   // the vertical axis
};

// 60 blocks, degree 4: block 5's gain and the p^1 coefficient of block 4's denominator.
Region Ladder() {
    return {testing::LagLadder(27),
            {static_cast<std::int16_t>(NumeratorRow(5)), 1},
            {static_cast<std::int16_t>(DenominatorRow(4)), 2}};
}

// Six blocks, degree 4: a loop of four lags closed by an inverter, the first lag's gain and the
// second's p^1 coefficient bound.
Region SmallLoop() {
    return {SchemeBuilder()
                .Add(1, 2, BlockKind::ShortLine)
                .Add(2, 3, BlockKind::Linear, {1}, {1, 0.55})
                .Add(3, 4, BlockKind::Linear, {1}, {1, 0.3})
                .Add(4, 5, BlockKind::Linear, {1}, {1, 0.95})
                .Add(5, 6, BlockKind::Linear, {1.5}, {1, 1})
                .Add(6, 2, BlockKind::Inverter)
                .Build(1, 6),
            {static_cast<std::int16_t>(NumeratorRow(2)), 1},
            {static_cast<std::int16_t>(DenominatorRow(3)), 2}};
}

// 60 blocks the rules reduce, degree 4: a chain of 54 gains and four lags closed by an inverter,
// the first lag's gain and the second's p^1 coefficient bound.
Region RulesChain() {
    SchemeBuilder b;
    b.Add(1, 2, BlockKind::ShortLine);
    const double lags[] = {0.55, 0.3, 0.95, 1};
    int lag = 0;
    for (int node = 2; node < 60; ++node) {
        if (node % 15 == 2)
            b.Add(node, node + 1, BlockKind::Linear, {1}, {1, lags[lag++]});
        else
            b.Add(node, node + 1, BlockKind::Linear, {1 + (node % 7) / 100.0});
    }
    b.Add(60, 2, BlockKind::Inverter);
    return {b.Build(1, 60),
            {static_cast<std::int16_t>(NumeratorRow(2)), 1},
            {static_cast<std::int16_t>(DenominatorRow(17)), 2}};
}

class CountingSink : public TraceSink {
  public:
    void ShowPoint(double, double) override { ++points; }
    void StartBorder(double, double) override {}
    void BorderTo(double, double) override { ++segments; }
    KeyTest StopRequested() override { return KeyTest::NoKey; }
    long points = 0;
    long segments = 0;
};

// The whole computation of the stability screen: the evaluator (its forms and checks), the
// scan, the trace and the fill test.
void ScanAndTrace(benchmark::State& state, const Region& region, const ParamRectangle& rect) {
    CountingSink last;
    bool form = false;
    TraceEnd end = TraceEnd::NoBorder;
    for (auto _ : state) {
        StabilityEvaluator evaluator(region.model, region.gain, region.lag, rect);
        CountingSink sink;
        const TraceOutcome outcome = TraceBoundary(
            rect, [&evaluator](double p1, double p2) { return evaluator.Stable(p1, p2); }, sink);
        benchmark::DoNotOptimize(outcome);
        last = sink;
        form = evaluator.UsesBilinearForm();
        end = outcome.end;
    }
    state.counters["points"] = static_cast<double>(last.points);
    state.counters["segments"] = static_cast<double>(last.segments);
    state.counters["form"] = form ? 1 : 0;
    state.counters["end"] = static_cast<double>(end);
}

// 400 x 400 points over -4.9..5.1 x -4.9..5.1: the scan runs to the first border, the trace
// follows it.
constexpr ParamRectangle kTraced{-4.9, 5.1, -4.9, 5.1, 0.025};
// 400 x 400 points where every one is unstable: the scan tests them all.
constexpr ParamRectangle kUnstable{0, 4, -5, -1, 0.01};

void BM_NodeEquationsScanAndTrace400(benchmark::State& state) {
    ScanAndTrace(state, Ladder(), kTraced);
}
void BM_SmallSchemeScanAndTrace400(benchmark::State& state) {
    ScanAndTrace(state, SmallLoop(), kTraced);
}
void BM_NodeEquationsFullScan400(benchmark::State& state) {
    ScanAndTrace(state, Ladder(), kUnstable);
}
void BM_SmallSchemeFullScan400(benchmark::State& state) {
    ScanAndTrace(state, SmallLoop(), kUnstable);
}

void Distribution(benchmark::State& state, const Region& region) {
    for (auto _ : state) {
        RootLocusResult r = ComputeRootLocus(region.model, region.gain, 0.5, 3);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRootSteps);
}

void BM_RulesChainFullScan400(benchmark::State& state) {
    ScanAndTrace(state, RulesChain(), kUnstable);
}

void BM_NodeEquationsRootDistribution(benchmark::State& state) {
    Distribution(state, Ladder());
}
void BM_SmallSchemeRootDistribution(benchmark::State& state) {
    Distribution(state, SmallLoop());
}
void BM_RulesChainRootDistribution(benchmark::State& state) {
    Distribution(state, RulesChain());
}

BENCHMARK(BM_NodeEquationsScanAndTrace400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallSchemeScanAndTrace400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeEquationsFullScan400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallSchemeFullScan400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesChainFullScan400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeEquationsRootDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallSchemeRootDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesChainRootDistribution)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
