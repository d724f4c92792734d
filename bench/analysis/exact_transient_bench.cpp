#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "analysis/exact_transient.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::PolyCoefsWithRoots;

// Lightly damped pairs and real poles, `degree` of them, with `numDegree` real zeros.
EquivalentTF Model(int degree, int numDegree) {
    std::vector<std::complex<double>> poles;
    for (int k = 0; static_cast<int>(poles.size()) + 2 <= degree; ++k) {
        poles.push_back({-0.2 - 0.1 * k, 0.5 + 0.4 * k});
        poles.push_back({-0.2 - 0.1 * k, -0.5 - 0.4 * k});
    }
    while (static_cast<int>(poles.size()) < degree)
        poles.push_back(-1.5);
    std::vector<std::complex<double>> zeros;
    for (int k = 0; k < numDegree; ++k)
        zeros.push_back(-0.7 - 0.3 * k);
    EquivalentTF tf;
    tf.Den = PolyCoefsWithRoots(poles);
    tf.DenDeg = static_cast<std::int16_t>(degree);
    tf.Num = PolyCoefsWithRoots(zeros);
    tf.NumDeg = static_cast<std::int16_t>(numDegree);
    return tf;
}

class Quiet : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
};

// The transient screen's run: 101 rows of a degree-20 model, from the model to the table.
void BM_ExactTransient101RowsDegree20(benchmark::State& state) {
    const EquivalentTF tf = Model(20, 12);
    CurveTable curve;
    Quiet quiet;
    for (auto _ : state) {
        AnalysisSettings settings;
        settings.InputKind = static_cast<std::int16_t>(state.range(0));
        settings.SimTime = 10;
        settings.SimStep = 0.1;
        const TransientOutcome outcome = ComputeExactTransient(tf, settings, curve, quiet);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_ExactTransient101RowsDegree20)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// A long run of a degree-6 model: 10^6 rows.
void BM_ExactSamplesDegree6(benchmark::State& state) {
    const auto response = ExactResponse::Make(Model(6, 3), 1);
    std::vector<double> y(1000000);
    for (auto _ : state) {
        response->Sample(0.001, y);
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(y.size()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExactSamplesDegree6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
