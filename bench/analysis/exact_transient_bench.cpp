/*
 * Times the exact transient response in two ways: a short run that goes from transfer function to
 * filled curve table on every iteration, and a long one that prepares the response once, outside
 * the timed loop, and measures only the sampling into a reused buffer.
 */
#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "analysis/exact_transient.h"
#include "bench/analysis/stable_model.h"

namespace vorelin {
namespace {

class Quiet : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
};

// The transient screen's run: 101 rows of a degree-20 model, from the model to the table.
void BM_ExactTransient101RowsDegree20(benchmark::State& state) {
    const EquivalentTF tf = StableModel(20, 12);
    CurveTable curve;
    Quiet quiet;
    for (auto _ : state) {
        // Built afresh on each iteration, so no change a run makes to the settings can reach the
        // next.
        AnalysisSettings settings;
        settings.InputKind = static_cast<InputKind>(state.range(0));
        settings.SimTime = 10;
        // 10 / 0.1 gives 100 steps, and the starting point makes 101 rows.
        settings.SimStep = 0.1;
        const TransientOutcome outcome = ComputeExactTransient(tf, settings, curve, quiet);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_ExactTransient101RowsDegree20)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// A long run of a degree-6 model: 10^6 rows.
void BM_ExactSamplesDegree6(benchmark::State& state) {
    const auto response = ExactResponse::Make(StableModel(6, 3), InputKind::Step);
    std::vector<double> y(1000000);
    for (auto _ : state) {
        response->Sample(0.001, y);
        benchmark::DoNotOptimize(y.data());
    }
    // kIsRate divides this total by the measured time; 5 iterations count as 5000000 rows.
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(y.size()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExactSamplesDegree6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
