// "Субплекс" on the recovery of known coefficients: the desired points are the characteristic
// of the model with the known coefficients, the search starts elsewhere and must converge to
// them, ending by its own test of the relative change before the budget. It must also come
// within 1e-6 of them in fewer evaluations than Octave's fminsearch does on the same objective
// (the sum of absolute differences at the same 101 points, the same Euler steps for the
// transient) from the same start: the evaluation after which fminsearch's best point stays
// within 1e-6, run with TolX = TolFun = 1e-10 so that its own stop comes later
// (tests/analysis/reference/fminsearch_recovery.m measures them).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/characteristic_objective.h"
#include "analysis/optimisation/optimisation.h"
#include "tests/support/text_models.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::Model;

constexpr double kRelative = 1e-6;
constexpr int kBudget = 2000;

constexpr CoefRef Num(int block, int power) {
    return {static_cast<std::int16_t>(NumeratorRow(block)), static_cast<std::int16_t>(power + 1)};
}
constexpr CoefRef Den(int block, int power) {
    return {static_cast<std::int16_t>(DenominatorRow(block)), static_cast<std::int16_t>(power + 1)};
}

// K / (p + a) with K = 2, a = 3.
const char* const kLag = "input A0\noutput B0\nblock A0 B0 linear num 2 den 3 1";
// K / (Q2 p^2 + Q1 p + 1) with K = 2, Q1 = 0.8, Q2 = 0.5, behind a unit block.
const char* const kSecondOrder =
    "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 2 den 1 0.8 0.5";

struct Target {
    TargetKind kind;
    FrequencyKind freqKind;  // the real part, or the amplitude on a linear grid
};
constexpr Target kReal{TargetKind::Frequency, FrequencyKind::RealFrequency};
constexpr Target kAmplitude{TargetKind::Frequency, FrequencyKind::AmplitudeFrequency};
constexpr Target kStep{TargetKind::Transient, FrequencyKind::AmplitudePhase};

struct RecoveryCase {
    const char* name;
    const char* model;
    std::vector<CoefRef> params;
    std::vector<double> known;
    std::vector<double> start;
    Target target;
    int fminsearchEvaluations;
};

AnalysisSettings SettingsOf(Target target) {
    AnalysisSettings s;
    if (target.kind == TargetKind::Frequency) {
        s.FreqKind = target.freqKind;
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

IndexedArray<CoefRef, 1, kMaxOptParams> Bindings(const RecoveryCase& c) {
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    for (std::size_t i = 0; i < c.params.size(); ++i)
        params[static_cast<int>(i) + 1] = c.params[i];
    return params;
}

// All 101 rows of the known model's characteristic are desired points.
DesiredCurve DesiredOf(const RecoveryCase& c) {
    const SchemeModel model = Model(c.model);
    CharacteristicObjective known(model, Bindings(c), FunctionOf(model), SettingsOf(c.target), {},
                                  c.target.kind);
    OptPoint point;
    for (std::size_t i = 0; i < c.known.size(); ++i)
        point[static_cast<int>(i) + 1] = c.known[i];
    known.Evaluate(point, static_cast<int>(c.known.size()), Reduction::Transform);
    DesiredCurve desired;
    for (int i = 1; i <= kDesiredPoints; ++i) {
        desired.DesiredX[i] = known.Curve()[i].X;
        desired.DesiredY[i] = known.Curve()[i].Y;
    }
    return desired;
}

// Counts the evaluations until the best point so far is within kRelative of the known
// coefficients and stays so.
class ReachCounter final : public OptimisationObserver {
  public:
    explicit ReachCounter(const std::vector<double>& known) : known_(known) {}
    void TrialStored(const OptPoint& trial, int /*count*/) override { trial_ = trial; }
    void Evaluated(double deviation, int evaluations) override {
        if (!(deviation < best_))
            return;
        best_ = deviation;
        bool near = true;
        for (std::size_t i = 0; i < known_.size(); ++i) {
            const double known = known_[i];
            near = near && std::fabs(trial_[static_cast<int>(i) + 1] - known) <= kRelative * known;
        }
        reached_ = near ? (reached_ == 0 ? evaluations : reached_) : 0;
    }
    int Reached() const { return reached_; }

  private:
    std::vector<double> known_;
    OptPoint trial_;
    double best_ = kFailedDeviation;
    int reached_ = 0;
};

TEST(SubplexRecovery, EveryCaseConvergesToTheKnownCoefficientsFasterThanFminsearch) {
    const RecoveryCase cases[] = {
        // From 1 rather than 1.2 fminsearch's first vertex, 1 + max(|1|, 1), is K itself.
        {"K, frequency", kLag, {Num(1, 0)}, {2}, {1.2}, kReal, 38},
        {"K, transient", kLag, {Num(1, 0)}, {2}, {4.4}, kStep, 52},
        {"K and a, amplitude", kLag, {Num(1, 0), Den(1, 0)}, {2, 3}, {1, 1}, kAmplitude, 76},
        {"K and a, frequency", kLag, {Num(1, 0), Den(1, 0)}, {2, 3}, {3.2, 2.1}, kReal, 95},
        {"K and a, transient", kLag, {Num(1, 0), Den(1, 0)}, {2, 3}, {3.2, 2.1}, kStep, 344},
        {"K, Q1 and Q2, frequency",
         kSecondOrder,
         {Num(2, 0), Den(2, 1), Den(2, 2)},
         {2, 0.8, 0.5},
         {1, 1.28, 0.35},
         kReal,
         141},
        {"K, Q1 and Q2, transient",
         kSecondOrder,
         {Num(2, 0), Den(2, 1), Den(2, 2)},
         {2, 0.8, 0.5},
         {1.4, 1.76, 0.8},
         kStep,
         187},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeModel model = Model(c.model);
        const int n = static_cast<int>(c.params.size());
        OptimisationProblem problem;
        problem.count = n;
        problem.method = SearchMethod::Subplex;
        problem.steps = kBudget;
        for (int i = 1; i <= n; ++i) {
            const CoefRef ref = c.params[static_cast<std::size_t>(i - 1)];
            problem.start[i] = model.Coef[ref.row][ref.index] =
                c.start[static_cast<std::size_t>(i - 1)];
            problem.ranges[i] = {0.05, 10, 0.5};
        }
        CharacteristicObjective objective(model, Bindings(c), FunctionOf(model),
                                          SettingsOf(c.target), DesiredOf(c), c.target.kind);
        ReachCounter counter(c.known);
        const OptimisationResult r = RunOptimisation(problem, objective, counter);
        EXPECT_LT(r.evaluations, kBudget);
        EXPECT_EQ(r.end, SearchEnd::Converged);
        EXPECT_GT(counter.Reached(), 0);
        EXPECT_LT(counter.Reached(), c.fminsearchEvaluations);
        for (int i = 1; i <= n; ++i) {
            const double known = c.known[static_cast<std::size_t>(i - 1)];
            EXPECT_NEAR(r.best[i], known, kRelative * known) << "coefficient " << i;
        }
    }
}

}  // namespace
}  // namespace vorelin
