// Recovery of known coefficients: the desired points are the characteristic of a model with
// known coefficients, the search starts elsewhere and must come back to them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/characteristic_objective.h"
#include "analysis/optimisation/optimisation.h"
#include "tests/support/text_models.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::Model;

constexpr double kClose = 1e-3;

struct RecoveryCase {
    const char* name;
    std::string model;               // text model with the known coefficients
    std::vector<CoefRef> params;     // the bound coefficients
    std::vector<double> known;       // their known values
    std::vector<ParamRange> ranges;  // limits and steps
    TargetKind target;
};

constexpr CoefRef P(int block, int power) {
    return {static_cast<std::int16_t>(NumeratorRow(block)), static_cast<std::int16_t>(power + 1)};
}
constexpr CoefRef Q(int block, int power) {
    return {static_cast<std::int16_t>(DenominatorRow(block)), static_cast<std::int16_t>(power + 1)};
}

const char* const kLag = "input A0\noutput B0\nblock A0 B0 linear num 2 den 3 1";
// 2 / (0.5 p^2 + 0.8 p + 1) behind a unit block, in a scheme of two.
const char* const kSecondOrder =
    "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 2 den 1 0.8 0.5";

std::vector<RecoveryCase> Cases() {
    const ParamRange wide{0.05, 10, 0.5};
    return {
        {"frequency, 1", kLag, {P(1, 0)}, {2}, {wide}, TargetKind::Frequency},
        {"frequency, 2", kLag, {P(1, 0), Q(1, 0)}, {2, 3}, {wide, wide}, TargetKind::Frequency},
        {"frequency, 3",
         kSecondOrder,
         {P(2, 0), Q(2, 1), Q(2, 2)},
         {2, 0.8, 0.5},
         {wide, wide, wide},
         TargetKind::Frequency},
        {"transient, 1", kLag, {P(1, 0)}, {2}, {wide}, TargetKind::Transient},
        {"transient, 2", kLag, {P(1, 0), Q(1, 0)}, {2, 3}, {wide, wide}, TargetKind::Transient},
        {"transient, 3",
         kSecondOrder,
         {P(2, 0), Q(2, 1), Q(2, 2)},
         {2, 0.8, 0.5},
         {wide, wide, wide},
         TargetKind::Transient},
    };
}

AnalysisSettings Settings(TargetKind target) {
    AnalysisSettings s;
    if (target == TargetKind::Frequency) {
        s.FreqKind =
            FrequencyKind::RealFrequency;  // real part: the amplitude would not tell K from -K
        s.FreqStart = 0;
        s.FreqFinish = 10;
    } else {
        s.InputKind = InputKind::Step;
        s.SimTime = 10;
        s.SimStep = 0.1;
    }
    return s;
}

EquivalentTF FunctionOf(const SchemeModel& model) {
    TransformResult r = TransformScheme(model);
    CancelCommonFactorsP(r.tf);
    return r.tf;
}

class Quiet final : public OptimisationObserver {};

// The 101 points of the known model's characteristic.
DesiredCurve DesiredOf(const RecoveryCase& c) {
    const SchemeModel model = Model(c.model);
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    for (std::size_t i = 0; i < c.params.size(); ++i)
        params[static_cast<int>(i) + 1] = c.params[i];
    DesiredCurve none;
    CharacteristicObjective objective(model, params, FunctionOf(model), Settings(c.target), none,
                                      c.target);
    OptPoint known;
    for (std::size_t i = 0; i < c.known.size(); ++i)
        known[static_cast<int>(i) + 1] = c.known[i];
    objective.Evaluate(known, static_cast<int>(c.known.size()), Reduction::Transform);
    DesiredCurve desired;
    for (int i = 1; i <= kDesiredPoints; ++i) {
        desired.DesiredX[i] = objective.Curve()[i].X;
        desired.DesiredY[i] = objective.Curve()[i].Y;
    }
    return desired;
}

// The known values scaled by one factor each, cycled over the parameters.
std::vector<double> StartOf(const RecoveryCase& c, int variant) {
    static const double kFactors[] = {0.5, 1.6, 0.7, 2.2, 1.3};
    std::vector<double> start;
    for (std::size_t i = 0; i < c.known.size(); ++i)
        start.push_back(c.known[i] * kFactors[(static_cast<std::size_t>(variant) + i) % 5]);
    return start;
}

struct Outcome {
    bool recovered;
    int evaluations;
};

Outcome Recover(const RecoveryCase& c, const DesiredCurve& desired,
                const std::vector<double>& start, SearchMethod method, int budget) {
    SchemeModel model = Model(c.model);
    const int n = static_cast<int>(c.params.size());
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    OptimisationProblem problem;
    problem.count = n;
    problem.method = method;
    problem.steps = budget;
    for (int i = 1; i <= n; ++i) {
        const CoefRef ref = c.params[static_cast<std::size_t>(i - 1)];
        params[i] = ref;
        model.Coef[ref.row][ref.index] = start[static_cast<std::size_t>(i - 1)];
        problem.start[i] = start[static_cast<std::size_t>(i - 1)];
        problem.ranges[i] = c.ranges[static_cast<std::size_t>(i - 1)];
    }
    CharacteristicObjective objective(model, params, FunctionOf(model), Settings(c.target), desired,
                                      c.target);
    Quiet quiet;
    const OptimisationResult r = RunOptimisation(problem, objective, quiet);
    bool close = true;
    for (int i = 1; i <= n; ++i)
        close = close && std::fabs(r.best[i] - c.known[static_cast<std::size_t>(i - 1)]) <= kClose;
    return {close, r.evaluations};
}

const char* MethodName(SearchMethod m) {
    switch (m) {
        case SearchMethod::Rosenbrock:
            return "Rosenbrock";
        case SearchMethod::Simplex:
            return "Simplex";
        case SearchMethod::Gauss:
            return "Gauss";
        case SearchMethod::Subplex:
            return "Subplex";
    }
    return "";
}

constexpr SearchMethod kMethods[] = {SearchMethod::Rosenbrock, SearchMethod::Simplex,
                                     SearchMethod::Gauss};

// The smallest budget of a doubling series (25, 50, ...) at which the result is within 1e-3,
// or 0 when even the largest does not get there.
int BudgetNeeded(const RecoveryCase& c, const DesiredCurve& desired,
                 const std::vector<double>& start, SearchMethod method, int largest) {
    for (int budget = 25; budget <= largest; budget *= 2) {
        if (Recover(c, desired, start, method, budget).recovered)
            return budget;
    }
    return 0;
}

TEST(TuningRecovery, OneCoefficientComesBackWithEveryMethod) {
    for (const RecoveryCase& c : Cases()) {
        if (c.params.size() != 1)
            continue;
        const DesiredCurve desired = DesiredOf(c);
        for (SearchMethod method : kMethods) {
            for (int variant = 0; variant < 4; ++variant) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << " " << MethodName(method) << " " << variant);
                EXPECT_TRUE(Recover(c, desired, StartOf(c, variant), method, 400).recovered);
            }
        }
    }
}

TEST(TuningRecovery, TwoAndThreeCoefficientsComeBack) {
    // Rosenbrock's turning directions follow the valleys of two and three coefficients;
    // coordinate steps and the simplex's reflections stall in the valley of the static gain
    // K / a of a transient (see the statistics), but every method finds the two coefficients of
    // the frequency target.
    for (const RecoveryCase& c : Cases()) {
        if (c.params.size() == 1)
            continue;
        const DesiredCurve desired = DesiredOf(c);
        for (SearchMethod method : kMethods) {
            if (method != SearchMethod::Rosenbrock && std::string(c.name) != "frequency, 2")
                continue;
            SCOPED_TRACE(::testing::Message() << c.name << " " << MethodName(method));
            EXPECT_TRUE(Recover(c, desired, StartOf(c, 0), method, 800).recovered);
        }
    }
}

// The figures of the closing note: for every case, method and five starts, the budget of a
// doubling series that first brings the result within 1e-3. Run with
// --gtest_also_run_disabled_tests.
TEST(TuningRecovery, DISABLED_Statistics) {
    constexpr int kStarts = 5;
    constexpr int kLargest = 25 * 512;
    for (const RecoveryCase& c : Cases()) {
        const DesiredCurve desired = DesiredOf(c);
        for (SearchMethod method : kMethods) {
            int recovered = 0;
            std::string budgets;
            for (int variant = 0; variant < kStarts; ++variant) {
                const int b = BudgetNeeded(c, desired, StartOf(c, variant), method, kLargest);
                recovered += b != 0;
                budgets += b == 0 ? " -" : " " + std::to_string(b);
            }
            std::printf("%-14s %-10s %d/%d within 1e-3, budgets:%s\n", c.name, MethodName(method),
                        recovered, kStarts, budgets.c_str());
        }
    }
}

}  // namespace
}  // namespace vorelin
