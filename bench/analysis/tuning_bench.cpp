// Evaluations of the tuning a second: each one writes the trial into the scheme, reduces it and
// computes the characteristic and its deviation.

#include <benchmark/benchmark.h>

#include "analysis/characteristic_objective.h"
#include "analysis/optimisation/optimisation.h"
#include "analysis/requirement_objective.h"
#include "core/text_model.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

// A PD controller, a lag and a second-order plant in a loop closed by an inverter and a long
// line: five blocks.
constexpr const char* kFiveBlocks =
    "input A0\noutput D0\n"
    "block A0 B0 linear num 2 1 den 1\n"
    "block B0 C0 linear num 1 den 1 1\n"
    "block C0 D0 linear num 3 den 1 0.5 0.1\n"
    "block D0 D1 inverter\n"
    "block D1 B0 longline\n";

constexpr int kBound = 3;

struct Setup {
    SchemeModel model;
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    EquivalentTF current;
    AnalysisSettings settings;
    DesiredCurve desired;
    OptPoint start;
};

// The controller's two coefficients and the plant's gain bound; every one of the 101 rows has a
// desired value.
Setup MakeSetup(TargetKind target, int kind = 5) {
    Setup s;
    s.model = ParseTextModel(kFiveBlocks).model.value();
    s.params[1] = {static_cast<std::int16_t>(NumeratorRow(1)), 1};
    s.params[2] = {static_cast<std::int16_t>(NumeratorRow(1)), 2};
    s.params[3] = {static_cast<std::int16_t>(NumeratorRow(3)), 1};
    for (int i = 1; i <= kBound; ++i)
        s.start[i] = s.model.Coef[s.params[i].row][s.params[i].index];
    TransformResult r = TransformScheme(s.model);
    CancelCommonFactorsP(r.tf);
    s.current = r.tf;
    if (target == TargetKind::Frequency) {
        s.settings.FreqKind = static_cast<FrequencyKind>(kind);
        s.settings.FreqStart = 0.1;
        s.settings.FreqFinish = 100;
    } else {
        s.settings.InputKind = InputKind::Step;
        s.settings.SimTime = 10;
        s.settings.SimStep = 0.1;
    }
    for (int i = 1; i <= kDesiredPoints; ++i) {
        s.desired.DesiredX[i] = i;
        s.desired.DesiredY[i] = 0.5;
    }
    return s;
}

void Evaluations(benchmark::State& state, TargetKind target, int kind = 5) {
    const Setup s = MakeSetup(target, kind);
    CharacteristicObjective objective(s.model, s.params, s.current, s.settings, s.desired, target);
    OptPoint trial = s.start;
    double sum = 0;
    int k = 0;
    for (auto _ : state) {
        // A different trial every time, as a search makes them.
        trial[1 + k % kBound] = s.start[1 + k % kBound] * (1 + 1e-3 * (k % 7));
        ++k;
        sum += objective.Evaluate(trial, kBound, Reduction::Transform);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The argument is the characteristic's kind, 2..6 (5: the logarithmic amplitude).
void BM_FrequencyEvaluation(benchmark::State& state) {
    Evaluations(state, TargetKind::Frequency, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrequencyEvaluation)->DenseRange(2, 6);

void BM_TransientEvaluation(benchmark::State& state) {
    Evaluations(state, TargetKind::Transient);
}
BENCHMARK(BM_TransientEvaluation);

// A whole search of up to 1000 evaluations (the argument is the method), the search's own work
// included; the log amplitude or the step response.
void Search(benchmark::State& state, TargetKind target) {
    const Setup s = MakeSetup(target);
    OptimisationProblem problem;
    problem.count = kBound;
    problem.method = static_cast<SearchMethod>(state.range(0));
    problem.steps = 1000;
    problem.start = s.start;
    for (int i = 1; i <= kBound; ++i)
        problem.ranges[i] = {0.01, 10, 0.1};
    OptimisationObserver quiet;
    long long evaluations = 0;
    for (auto _ : state) {
        CharacteristicObjective objective(s.model, s.params, s.current, s.settings, s.desired,
                                          target);
        evaluations += RunOptimisation(problem, objective, quiet).evaluations + 1;
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}

void BM_FrequencySearch(benchmark::State& state) {
    Search(state, TargetKind::Frequency);
}
BENCHMARK(BM_FrequencySearch)->DenseRange(1, 4);

void BM_TransientSearch(benchmark::State& state) {
    Search(state, TargetKind::Transient);
}
BENCHMARK(BM_TransientSearch)->DenseRange(1, 4);

// Evaluations of tuning to requirements a second: the trial written, the scheme reduced and
// the figures the bounds name computed. The argument: 0 a phase-margin and a gain-margin bound
// (the crossings of the frequency figures), 1 an overshoot and a settling-time bound (the exact
// step response's figures), 2 both.
void BM_RequirementEvaluation(benchmark::State& state) {
    const Setup s = MakeSetup(TargetKind::Frequency);
    Requirements requirements;
    if (state.range(0) != 1) {
        requirements[Figure::PhaseMargin].atLeast = 45;
        requirements[Figure::GainMarginDb].atLeast = 6;
    }
    if (state.range(0) != 0) {
        requirements[Figure::Overshoot].atMost = 10;
        requirements[Figure::SettlingTime].atMost = 5;
    }
    RequirementObjective objective(s.model, s.params, s.current, requirements);
    OptPoint trial = s.start;
    double sum = 0;
    int k = 0;
    for (auto _ : state) {
        trial[1 + k % kBound] = s.start[1 + k % kBound] * (1 + 1e-3 * (k % 7));
        ++k;
        sum += objective.Evaluate(trial, kBound, Reduction::Transform);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RequirementEvaluation)->DenseRange(0, 2);

}  // namespace
}  // namespace vorelin
