/*
 * Checks the summed deviation between a computed characteristic and a desired curve against values
 * worked out by hand. A test builds a scheme from text, binds some of its coefficients as
 * parameters, and gives the objective the scheme, a reduced transfer function, the settings and
 * the desired points. Evaluate puts the trial's values in the bound coefficients, computes the
 * curve and adds up the absolute differences at the set points. The failure reason, point count,
 * settings and model are read after Evaluate, since they describe the state it leaves.
 */
#include "analysis/characteristic_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/text_models.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::Model;

// Numbers of frequency kinds, which FrequencySettings casts to FrequencyKind.
constexpr int kAmplitude = 4;
constexpr int kRealPart = 2;

// K / (p + a): the numerator's P0 is parameter 1, the denominator's Q0 parameter 2.
SchemeModel Lag(double k, double a) {
    // Coefficients are listed from the lowest power up, so the closing 1 belongs to p.
    // std::to_string keeps six decimals, so a finer value would reach the scheme rounded.
    return Model("input A0\noutput B0\nblock A0 B0 linear num " + std::to_string(k) + " den " +
                 std::to_string(a) + " 1");
}

IndexedArray<CoefRef, 1, kMaxOptParams> LagParams() {
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    // Columns count from 1: column 1 is the coefficient of p^0, column 2 that of p^1. Evaluate is
    // told how many entries are bound, here 2.
    params[1] = {static_cast<std::int16_t>(NumeratorRow(1)), 1};
    params[2] = {static_cast<std::int16_t>(DenominatorRow(1)), 1};
    return params;
}

EquivalentTF FunctionOf(const SchemeModel& model) {
    TransformResult r = TransformScheme(model);
    // EXPECT does not stop the test, so the function is returned even when the reduction fails;
    // pass only schemes that can be reduced.
    EXPECT_EQ(r.status, TransformStatus::Ok);
    CancelCommonFactorsP(r.tf);
    return r.tf;
}

AnalysisSettings FrequencySettings(int kind, double from, double to) {
    AnalysisSettings s;
    s.FreqKind = static_cast<FrequencyKind>(kind);
    s.FreqStart = from;
    s.FreqFinish = to;
    return s;
}

AnalysisSettings TransientSettings(double time, double step) {
    AnalysisSettings s;
    s.InputKind = InputKind::Step;
    s.SimTime = time;
    s.SimStep = step;
    return s;
}

// Trial points count from 1 like the parameters. The second value may be left out when only one
// parameter is bound.
OptPoint Trial(double p1, double p2 = 0) {
    OptPoint p;
    p[1] = p1;
    p[2] = p2;
    return p;
}

// The amplitude 2 / sqrt(1 + w^2) of 2 / (p + 1) at the 101 points from 0 to 10.
DesiredCurve DesiredAmplitude() {
    DesiredCurve d;
    for (int i = 1; i <= kDesiredPoints; ++i) {
        // Point 1 is w = 0 and point 101 is w = 10, the same grid as a sweep from 0 to 10, so
        // desired and computed points pair up by index.
        const double w = 0.1 * (i - 1);
        d.DesiredX[i] = w;
        d.DesiredY[i] = 2 / std::sqrt(1 + w * w);
    }
    return d;
}

TEST(CharacteristicObjective, FrequencyDeviationAgainstTheClosedForm) {
    const SchemeModel start = Lag(1, 1);
    CharacteristicObjective objective(start, LagParams(), FunctionOf(start),
                                      FrequencySettings(kAmplitude, 0, 10), DesiredAmplitude(),
                                      TargetKind::Frequency);
    // At K = 2 the curve is the desired one; at K = 1 each point is off by 1 / sqrt(1 + w^2).
    EXPECT_NEAR(objective.Evaluate(Trial(2, 1), 2, Reduction::Transform), 0, 1e-9);
    // The deviation is a plain sum, neither squared nor averaged: the first point adds 1, the
    // eleventh (w = 1) adds 1 / sqrt(2), about 0.707.
    double expected = 0;
    for (int i = 1; i <= kDesiredPoints; ++i)
        expected += 1 / std::sqrt(1 + 0.01 * (i - 1) * (i - 1));
    EXPECT_NEAR(objective.Evaluate(Trial(1, 1), 2, Reduction::Transform), expected, 1e-9);
    EXPECT_EQ(objective.Failure(), TrialFailure::None);
    // The model holds the K of the latest trial, 1, and no longer the 2 of the trial before.
    EXPECT_EQ(objective.Model().Coef[1][1], 1);
    EXPECT_EQ(objective.CurvePointCount(), kFrequencyPoints);

    // Without the reduction the function given as the present one is used, whatever the trial.
    EXPECT_NEAR(objective.Evaluate(Trial(2, 1), 2, Reduction::UseCurrent), expected, 1e-9);
    // Only the set points count.
    DesiredCurve two;
    // At K = 2 the amplitude is 2 at w = 0 and sqrt(2) at w = 1, which is point 11. The deviations
    // are |5 - 2| = 3 and |0 - sqrt(2)|, and the 99 points left unset add nothing.
    two.DesiredX[1] = 0;
    two.DesiredY[1] = 5;
    two.DesiredX[11] = 1;
    two.DesiredY[11] = 0;
    CharacteristicObjective sparse(start, LagParams(), FunctionOf(start),
                                   FrequencySettings(kAmplitude, 0, 10), two,
                                   TargetKind::Frequency);
    EXPECT_NEAR(sparse.Evaluate(Trial(2, 1), 2, Reduction::Transform), 3 + std::sqrt(2.0), 1e-9);
}

TEST(CharacteristicObjective, TransientDeviationAgainstTheEulerRecurrence) {
    // 1 / (p + a) under a unit step, Euler steps h: y_k = (1 - (1 - a h)^k) / a.
    const double h = 0.0625;
    // Five points are set, ten Euler steps apart. Point i is compared with the output after i - 1
    // steps, so point 1 is the start, where the output is 0.
    DesiredCurve desired;
    for (int i = 1; i <= 41; i += 10) {
        desired.DesiredX[i] = h * (i - 1);
        desired.DesiredY[i] = 0.5;
    }
    const SchemeModel start = Lag(1, 1);
    CharacteristicObjective objective(start, LagParams(), FunctionOf(start),
                                      TransientSettings(6.25, h), desired, TargetKind::Transient);
    // The trial's a differs from the 1 in the scheme, so the sum only fits if the trial reached
    // the function. With a h = 0.1875, point 11 is (1 - 0.8125^10) / 3, about 0.292, and adds
    // about 0.208.
    const double a = 3;
    double expected = 0;
    for (int i = 1; i <= 41; i += 10)
        expected += std::fabs(0.5 - (1 - std::pow(1 - a * h, i - 1)) / a);
    EXPECT_NEAR(objective.Evaluate(Trial(1, a), 2, Reduction::Transform), expected, 1e-12);
    // 6.25 / 0.0625 is 100 steps, and the starting point makes 101.
    EXPECT_EQ(objective.CurvePointCount(), 101);
}

TEST(CharacteristicObjective, TrialsThatCannotBeComputedCountAsWorseThanEveryDeviation) {
    const SchemeModel lag = Lag(1, 1);
    const SchemeModel loop = Model(
        "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1\n"
        "block C0 C1 shortline\nblock C1 B1 shortline\nblock B1 B0 shortline");
    // Five blocks of degree 4 in series, the first one's p^5 coefficient bound.
    std::string chainText = "input A0\noutput F0\n";
    // The text gives a total degree of 5 * 4 = 20. Binding p^5 of the first block to 1 raises it
    // to 21, one above the limit.
    for (const char* link : {"A0 B0", "B0 C0", "C0 D0", "D0 E0", "E0 F0"})
        chainText += std::string("block ") + link + " linear num 1 den 1 1 1 1 1\n";
    const SchemeModel chain = Model(chainText);
    // (p + 1) / (q p + 1): improper when q = 0.
    const SchemeModel lead = Model("input A0\noutput B0\nblock A0 B0 linear num 1 1 den 1 1");

    IndexedArray<CoefRef, 1, kMaxOptParams> numP0;
    numP0[1] = {1, 1};
    // The trial value 1 leaves the gains as the text has them, so the loop's 1 - 1 * 1 is zero and
    // no transfer function exists.
    IndexedArray<CoefRef, 1, kMaxOptParams> loopGain;
    loopGain[1] = {2, 1};
    IndexedArray<CoefRef, 1, kMaxOptParams> firstQ5;
    // Column 6 is the coefficient of p^5, which the text leaves out.
    firstQ5[1] = {static_cast<std::int16_t>(DenominatorRow(1)), 6};
    IndexedArray<CoefRef, 1, kMaxOptParams> leadQ1;
    leadQ1[1] = {static_cast<std::int16_t>(DenominatorRow(1)), 2};

    DesiredCurve atOne;
    atOne.DesiredX[1] = 0;
    atOne.DesiredY[1] = 1;
    // Setting DesiredX marks a point as set. A time of 5 with step 0.1 gives about 51 rows, so
    // point 101 has none to be compared with.
    DesiredCurve atLast = atOne;
    atLast.DesiredX[101] = 0;
    // Each difference, about 1.7e308, still fits a double; only their sum, about 3.4e308,
    // overflows. Both points are therefore needed.
    DesiredCurve huge;
    huge.DesiredX[1] = 0;
    huge.DesiredY[1] = -1.7e308;
    huge.DesiredX[2] = 0;
    huge.DesiredY[2] = -1.7e308;

    const struct {
        const char* what;
        // A reference to one of the models above, which outlive the table.
        const SchemeModel& model;
        IndexedArray<CoefRef, 1, kMaxOptParams> params;
        double value;
        AnalysisSettings settings;
        DesiredCurve desired;
        TargetKind target;
        TrialFailure failure;
    } cases[] = {
        {"a numerator row all zero", lag, numP0, 0, FrequencySettings(kAmplitude, 0, 10), atOne,
         TargetKind::Frequency, TrialFailure::ZeroRow},
        {"a positive loop of gain 1", loop, loopGain, 1, FrequencySettings(kAmplitude, 0, 10),
         atOne, TargetKind::Frequency, TrialFailure::NotReducible},
        {"degree 21", chain, firstQ5, 1, FrequencySettings(kAmplitude, 0, 10), atOne,
         TargetKind::Frequency, TrialFailure::OrderOverflow},
        {"a range the frequency screen refuses", lag, numP0, 1,
         FrequencySettings(kAmplitude, 10, 10), atOne, TargetKind::Frequency,
         TrialFailure::RangeRefused},
        {"a logarithmic range below zero", lag, numP0, 1, FrequencySettings(5, -1, 10), atOne,
         TargetKind::Frequency, TrialFailure::RangeRefused},
        {"a transient time of zero", lag, numP0, 1, TransientSettings(0, 0.1), atOne,
         TargetKind::Transient, TrialFailure::TimeRefused},
        {"a transient step as long as the time", lag, numP0, 1, TransientSettings(1, 1), atOne,
         TargetKind::Transient, TrialFailure::StepRefused},
        {"an improper function under a transient", lead, leadQ1, 0, TransientSettings(5, 0.1),
         atOne, TargetKind::Transient, TrialFailure::NotSimulable},
        {"a desired point beyond the stored rows", lag, numP0, 1, TransientSettings(5, 0.1), atLast,
         TargetKind::Transient, TrialFailure::RowsMissing},
        {"a deviation beyond the reals", lag, numP0, 1, FrequencySettings(kRealPart, 0, 10), huge,
         TargetKind::Frequency, TrialFailure::NotFinite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The function of the plain lag serves as the present one in every case, because the loop
        // has none of its own. Reduction::Transform makes the trial's scheme count instead.
        CharacteristicObjective objective(c.model, c.params, FunctionOf(lag), c.settings, c.desired,
                                          c.target);
        // The comparison is exact: a failed trial returns the constant itself, whatever the cause,
        // and only Failure tells the causes apart.
        EXPECT_EQ(objective.Evaluate(Trial(c.value), 1, Reduction::Transform), kFailedDeviation);
        EXPECT_EQ(objective.Failure(), c.failure);
    }
    EXPECT_EQ(TrialFailureMessage(TrialFailure::ZeroRow), MessageId::WrongBlockCoefficients);
    EXPECT_EQ(TrialFailureMessage(TrialFailure::OrderOverflow), MessageId::TransformedOrderAbove20);
    EXPECT_EQ(TrialFailureMessage(TrialFailure::NotSimulable), MessageId::ModelNotTransformable);
    // This failure has no message of its own.
    EXPECT_EQ(TrialFailureMessage(TrialFailure::RowsMissing), MessageId::None);
}

TEST(CharacteristicObjective, StopDuringTheIntegrationFailsTheTrial) {
    const SchemeModel lag = Lag(1, 1);
    // One set point is enough here, as the trial ends before its deviation matters.
    DesiredCurve desired;
    desired.DesiredX[1] = 0;
    int tests = 0;
    // The callback is true only on its 50th call, far short of the 100000 steps of this run.
    CharacteristicObjective objective(lag, LagParams(), FunctionOf(lag),
                                      TransientSettings(100, 0.001), desired, TargetKind::Transient,
                                      [&tests] { return ++tests == 50; });
    EXPECT_EQ(objective.Evaluate(Trial(1, 1), 2, Reduction::Transform), kFailedDeviation);
    EXPECT_EQ(objective.Failure(), TrialFailure::Stopped);
    // A count still at 50 shows that the callback is not asked again once it has requested the
    // stop.
    EXPECT_EQ(tests, 50);
}

TEST(CharacteristicObjective, TheTransientKeepsTheTimeItRounded) {
    const SchemeModel lag = Lag(1, 1);
    DesiredCurve desired;
    desired.DesiredX[1] = 0;
    CharacteristicObjective objective(lag, LagParams(), FunctionOf(lag),
                                      TransientSettings(124, 0.125), desired,
                                      TargetKind::Transient);
    objective.Evaluate(Trial(1, 1), 2, Reduction::Transform);
    // The 124 passed in is 992 steps of 0.125; the objective's settings afterwards hold 120, which
    // is 960 steps.
    EXPECT_EQ(objective.Settings().SimTime, 120);
    // Far fewer points than steps are kept, so a point's index is not its step number here, unlike
    // in the Euler test above.
    EXPECT_EQ(objective.CurvePointCount(), 107);
}

}  // namespace
}  // namespace vorelin
