#include <benchmark/benchmark.h>

#include <chrono>
#include <complex>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "host/key_poller.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::PolyCoefsWithRoots;

// Stable poles: real ones and lightly damped pairs, `degree` of them in all.
EquivalentTF StableModel(int degree, int numDegree) {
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

void BM_FrequencyResponseDegree20(benchmark::State& state) {
    const EquivalentTF tf = StableModel(20, 12);
    AnalysisSettings settings;
    settings.FreqKind = static_cast<std::int16_t>(state.range(0));
    settings.FreqStart = 0;
    settings.FreqFinish = 30;
    CurveTable curve;
    for (auto _ : state) {
        ComputeFrequencyResponse(tf, settings, curve);
        benchmark::DoNotOptimize(curve);
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrequencyPoints, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrequencyResponseDegree20)->DenseRange(1, 6);

// A host whose keyboard is always empty: what the poller itself costs.
class IdleHost : public Host {
  public:
    int ReadKey() override { return 0; }
    bool KeyWaiting() override { return false; }
    void StartTone(int) override {}
    void StopTone() override {}
    void Pause(int) override {}
    double NowMs() override { return 0; }
    void Present() override {}
};

// Like the desktop host, its test of the keyboard reads the clock every time.
class ClockHost : public IdleHost {
  public:
    bool KeyWaiting() override {
        const auto now = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(now);
        return false;
    }
};

class NoStopObserver : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested() override { return false; }
};

class PollingObserver : public TransientObserver {
  public:
    explicit PollingObserver(Host& host, int interval) : poller_(host, interval) {}
    void PointStored(int, double, double) override {}
    bool StopRequested() override { return poller_.EscPressed(); }

  private:
    KeyPoller poller_;
};

// One million Euler steps of a sixth-order model under the given input.
void RunSteps(benchmark::State& state, TransientObserver& observer, int inputKind) {
    const EquivalentTF tf = StableModel(6, 3);
    CurveTable curve;
    long long steps = 0;
    for (auto _ : state) {
        AnalysisSettings settings;
        settings.InputKind = static_cast<std::int16_t>(inputKind);
        settings.SimTime = 1000;
        settings.SimStep = 0.001;
        const TransientOutcome outcome = ComputeTransient(tf, settings, curve, observer);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(curve);
        steps += 1000001;
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// Argument: the input kind (1 the step, 3 the sine).
void BM_EulerStepsDegree6WithoutEscTest(benchmark::State& state) {
    NoStopObserver observer;
    RunSteps(state, observer, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EulerStepsDegree6WithoutEscTest)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_EulerStepsDegree6WithKeyPoller(benchmark::State& state) {
    IdleHost host;
    PollingObserver observer(host, KeyPoller::kDefaultInterval);
    RunSteps(state, observer, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EulerStepsDegree6WithKeyPoller)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The step input with a host that reads the clock at each test, as the desktop host does,
// asked every step or every 128th (the argument).
void BM_EulerStepsDegree6ClockHost(benchmark::State& state) {
    ClockHost host;
    PollingObserver observer(host, static_cast<int>(state.range(0)));
    RunSteps(state, observer, 1);
}
BENCHMARK(BM_EulerStepsDegree6ClockHost)
    ->Arg(1)
    ->Arg(KeyPoller::kDefaultInterval)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
