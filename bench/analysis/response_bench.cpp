#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "bench/analysis/stable_model.h"
#include "host/key_poller.h"

namespace vorelin {
namespace {

void BM_FrequencyResponseDegree20(benchmark::State& state) {
    const EquivalentTF tf = StableModel(20, 12);
    AnalysisSettings settings;
    settings.FreqKind = static_cast<FrequencyKind>(state.range(0));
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
    void UnreadKeys(std::span<const std::uint8_t>) override {}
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
    bool StopRequested(double) override { return false; }
    int StopTestInterval() const override { return std::numeric_limits<int>::max(); }
};

// As the transient screen asks: the loop counts `interval` steps between tests, and each test
// asks the host for Esc and reads the clock for the progress shown.
class PollingObserver : public TransientObserver {
  public:
    PollingObserver(Host& host, int interval)
        : host_(host), poller_(host, 1), interval_(interval) {}
    void PointStored(int, double, double) override {}
    bool StopRequested(double reached) override {
        if (poller_.EscPressed())
            return true;
        if (const double now = host_.NowMs(); now - shownMs_ >= 100) {
            shownMs_ = now;
            benchmark::DoNotOptimize(reached);
        }
        return false;
    }
    int StopTestInterval() const override { return interval_; }

  private:
    Host& host_;
    KeyPoller poller_;
    int interval_;
    double shownMs_ = 0;
};

// One million Euler steps of a sixth-order model under the given input.
void RunSteps(benchmark::State& state, TransientObserver& observer, int inputKind) {
    const EquivalentTF tf = StableModel(6, 3);
    CurveTable curve;
    long long steps = 0;
    for (auto _ : state) {
        AnalysisSettings settings;
        settings.InputKind = static_cast<InputKind>(inputKind);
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

// The reference: a bare Euler loop of the method's arithmetic on the canonical form of a fixed
// number of coefficients, the input fixed, nothing stored, an atomic flag tested every step.
template <int kN, int kInput>
double BareEulerLoop(const PolyCoefs& den, double h, long long steps,
                     const std::atomic<bool>& stop) {
    std::array<double, kN + 1> y{};
    std::array<double, kN + 1> d{};
    for (int k = 1; k <= kN; ++k)
        d[k] = den[k];
    const double inverseLead = 1 / d[1];
    for (long long k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) * h;
        double u = 0;
        if constexpr (kInput == 1)
            u = 1;
        else if constexpr (kInput == 2)
            u = t;
        else if constexpr (kInput == 3)
            u = std::sin(t);
        else if constexpr (kInput == 4)
            u = std::exp(t);
        double feedback = 0;
        for (int i = 2; i <= kN; ++i)
            feedback += d[i] * y[i];
        y[1] = (u - feedback) * inverseLead;
        for (int i = kN; i >= 2; --i)
            y[i] += h * y[i - 1];
        if (stop.load(std::memory_order_relaxed))
            break;
    }
    return y[kN];
}

using BareLoop = double (*)(const PolyCoefs&, double, long long, const std::atomic<bool>&);

template <int kN>
constexpr std::array<BareLoop, 6> BareLoopsOfOrder() {
    return {nullptr,
            &BareEulerLoop<kN, 1>,
            &BareEulerLoop<kN, 2>,
            &BareEulerLoop<kN, 3>,
            &BareEulerLoop<kN, 4>,
            &BareEulerLoop<kN, 5>};
}

template <std::size_t... kIndex>
constexpr auto BareLoopTable(std::index_sequence<kIndex...>) {
    return std::array<std::array<BareLoop, 6>, sizeof...(kIndex)>{
        BareLoopsOfOrder<static_cast<int>(kIndex) + 1>()...};
}

// Row n - 1: n coefficients, order n - 1.
constexpr auto kBareLoops = BareLoopTable(std::make_index_sequence<kPolyCoefs>());

// Inputs of the step, ramp and impulse stay well inside the double range over these runs; the
// sine and the exponent are run over a time in which exp(t) stays finite.
constexpr double kOrdersStep = 1e-4;
constexpr double kOrdersTime = 100;  // a million steps
constexpr long long kOrdersSteps = 1000001;

// Arguments: the order (1..20) and the input kind (1..5).
void BM_BareEulerLoop(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int input = static_cast<int>(state.range(1));
    const EquivalentTF tf = StableModel(order, order / 2);
    const BareLoop loop =
        kBareLoops[static_cast<std::size_t>(order)][static_cast<std::size_t>(input)];
    std::atomic<bool> stop{false};
    for (auto _ : state)
        benchmark::DoNotOptimize(loop(tf.Den, kOrdersStep, kOrdersSteps, stop));
    state.counters["steps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kOrdersSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareEulerLoop)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 20, 1), benchmark::CreateDenseRange(1, 5, 1)})
    ->Unit(benchmark::kMillisecond);

// The transient computation on the same models, asked for Esc as the screen asks.
void BM_TransientOfOrder(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int input = static_cast<int>(state.range(1));
    const EquivalentTF tf = StableModel(order, order / 2);
    ClockHost host;
    PollingObserver observer(host, KeyPoller::kDefaultInterval);
    CurveTable curve;
    for (auto _ : state) {
        AnalysisSettings settings;
        settings.InputKind = static_cast<InputKind>(input);
        settings.SimTime = kOrdersTime;
        settings.SimStep = kOrdersStep;
        const TransientOutcome outcome = ComputeTransient(tf, settings, curve, observer);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(curve);
    }
    state.counters["steps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kOrdersSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TransientOfOrder)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 20, 1), benchmark::CreateDenseRange(1, 5, 1)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
