#include "analysis/stability_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analysis/boundary_trace.h"
#include "analysis/routh.h"
#include "core/text_model.h"
#include "tests/support/polynomial_builders.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using testing::DenOfBlock;
using testing::Model;
using testing::ToPolyCoefs;

TEST(BilinearCharPoly, ReproducesABilinearPolynomialEverywhere) {
    // Den(p1, p2) = [1, p1, p2 + 2 p1 p2, 3 - p1].
    auto at = [](double p1, double p2) { return ToPolyCoefs({1, p1, p2 + 2 * p1 * p2, 3 - p1}); };
    const BilinearCharPoly form =
        BilinearFromCorners(at(-1, -1), at(1, -1), at(-1, 1), at(1, 1), 3);
    for (double p1 : {-3.0, 0.0, 0.5, 7.0}) {
        for (double p2 : {-2.0, 0.25, 4.0}) {
            PolyCoefs den;
            CharPolyAt(form, p1, p2, den);
            const PolyCoefs expected = at(p1, p2);
            for (int i = 1; i <= 4; ++i)
                EXPECT_NEAR(den[i], expected[i], 1e-12) << p1 << ' ' << p2 << ' ' << i;
        }
    }
}

TEST(SamePolynomialUpToScale, ComparesShapesNotScales) {
    const struct {
        std::vector<double> a, b;
        bool same;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {10, 20, 30}, true},
        {{1, 2, 3}, {-0.1, -0.2, -0.3}, true},
        {{1, 2, 3}, {1, 2, 3 + 1e-6}, false},
        {{1, 2, 3}, {1, 2, 3 + 1e-12}, true},
        {{1, 2, 3}, {1, 2}, false},  // another degree
        {{0, 0}, {0, 0}, true},
        {{0, 1}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
        EXPECT_EQ(SamePolynomialUpToScale(ToPolyCoefs(c.a), static_cast<int>(c.a.size()) - 1,
                                          ToPolyCoefs(c.b), static_cast<int>(c.b.size()) - 1),
                  c.same);
    }
}

// One block 1 / (p^3 + a p^2 + b p + 1): stable exactly when a > 0, b > 0 and ab > 1.
TEST(StabilityEvaluator, TheKnownThirdOrderRegion) {
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1 1 1");
    const ParamRectangle rect{-1, 3, -1, 3, 0.1};
    StabilityEvaluator evaluator(model, DenOfBlock(1, 3), DenOfBlock(1, 2), rect);
    EXPECT_TRUE(evaluator.UsesBilinearForm());
    for (double a = -1; a <= 3; a += 0.37) {
        for (double b = -1; b <= 3; b += 0.29) {
            EXPECT_EQ(evaluator.Stable(a, b), a > 0 && b > 0 && a * b > 1) << a << ' ' << b;
        }
    }
    EXPECT_EQ(evaluator.LastDegree(), 3);
}

// 1/(p + q1) beside 1/(p + q2): the roots are -q1 and -q2, but where q1 = q2 the denominators
// are equal and the degree drops, so the bilinear form does not hold and every point is
// transformed.
TEST(StabilityEvaluator, AStructureThatChangesWithTheValuesIsTransformedAtEveryPoint) {
    const SchemeModel model = Model(
        "input A0\noutput B0\nblock A0 B0 linear num 1 den 5 1\n"
        "block A0 A1 linear num 1 den 7 1\nblock A1 B1 shortline\nblock B1 B0 shortline");
    const ParamRectangle rect{-2, 2, -2, 2, 0.5};
    StabilityEvaluator evaluator(model, DenOfBlock(1, 1), DenOfBlock(2, 1), rect);
    EXPECT_FALSE(evaluator.UsesBilinearForm());
    for (double q1 : {-1.5, -1.0, 0.5, 1.0, 2.0}) {
        for (double q2 : {-1.0, 0.5, 1.0, 1.5}) {
            EXPECT_EQ(evaluator.Stable(q1, q2), q1 > 0 && q2 > 0) << q1 << ' ' << q2;
            EXPECT_EQ(evaluator.LastDegree(), q1 == q2 ? 1 : 2) << q1 << ' ' << q2;
        }
    }
}

// ---- Schemes only the node equations reduce ---------------------------------------------------

// The ladder's gain of block 5 and the p^1 coefficient of block 4's denominator, which makes that
// gain a lag (the ladder is stable above a curved border, unstable below).
struct LadderRegion {
    explicit LadderRegion(int last) : model(testing::LagLadder(last)) {}
    SchemeModel model;
    CoefRef gain{static_cast<std::int16_t>(NumeratorRow(5)), 1};
    CoefRef lag{static_cast<std::int16_t>(DenominatorRow(4)), 2};

    // The verdict of the transformation itself, as the evaluator gives it without a form.
    bool DirectlyStable(double p1, double p2) const {
        SchemeModel m = model;
        m.Coef[gain.row][gain.index] = p1;
        m.Coef[lag.row][lag.index] = p2;
        const TransformResult r = TransformScheme(m);
        return Transformed(r) && RouthStable(r.tf.Den, r.tf.DenDeg);
    }
};

TEST(StabilityEvaluator, ANodeEquationsSchemeHasTheTransformationsVerdictEverywhere) {
    const LadderRegion region(27);
    ASSERT_EQ(region.model.BlockCount, 60);
    const ParamRectangle rect{-4.9, 5.1, -4.9, 5.1, 0.025};
    StabilityEvaluator evaluator(region.model, region.gain, region.lag, rect);
    ASSERT_EQ(evaluator.Method(), StabilityMethod::NodeEquationsForm);
    int tested = 0;
    int stable = 0;
    auto expectSame = [&](double p1, double p2) {
        const bool direct = region.DirectlyStable(p1, p2);
        EXPECT_EQ(evaluator.Stable(p1, p2), direct) << p1 << ' ' << p2;
        ++tested;
        stable += direct ? 1 : 0;
    };
    // Anywhere in the rectangle, and on and next to the line where the lag is a gain again.
    std::mt19937 random(3518);
    std::uniform_real_distribution<double> uniform(-4.9, 5.1);
    for (int i = 0; i < 150; ++i)
        expectSame(uniform(random), uniform(random));
    for (const double p1 : {-4.0, 0.0, 3.3}) {
        for (const double p2 : {0.0, 1e-17, -1e-17, 5.6e-15, 1e-25, -1e-30})
            expectSame(p1, p2);
    }
    // Near the border: on vertical lines, the change of stability found by bisection on the
    // evaluator, then points above and below it at shrinking distances.
    int borders = 0;
    for (int line = 0; line < 16; ++line) {
        const double p1 = -4.9 + 10 * (line + 0.5) / 16;
        double low = -4.9;
        double high = 5.1;
        const bool lowStable = evaluator.Stable(p1, low);
        if (lowStable == evaluator.Stable(p1, high))
            continue;
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2;
            (evaluator.Stable(p1, mid) == lowStable ? low : high) = mid;
        }
        ++borders;
        for (const double distance : {1e-2, 1e-4, 1e-6, 1e-8}) {
            expectSame(p1, low - distance);
            expectSame(p1, high + distance);
        }
    }
    EXPECT_GE(borders, 10);
    EXPECT_GT(stable, tested / 5);
    EXPECT_LT(stable, tested * 4 / 5);
    std::printf("verdicts compared with the transformation's: %d (%d stable), %d border lines\n",
                tested, stable, borders);
}

// Records the trace's reports.
class RecordingSink : public TraceSink {
  public:
    void ShowPoint(double p1, double p2) override { events.push_back({0, p1, p2}); }
    void StartBorder(double p1, double p2) override { events.push_back({1, p1, p2}); }
    void BorderTo(double p1, double p2) override { events.push_back({2, p1, p2}); }
    KeyTest StopRequested() override { return KeyTest::NoKey; }
    struct Event {
        int kind;
        double p1, p2;
        friend bool operator==(const Event&, const Event&) = default;
    };
    std::vector<Event> events;
};

TEST(StabilityEvaluator, ANodeEquationsSchemeIsTracedAsTransformationsTraceIt) {
    const LadderRegion region(12);
    const ParamRectangle rect{-5, 5, -5, 5, 0.4};
    StabilityEvaluator evaluator(region.model, region.gain, region.lag, rect);
    ASSERT_EQ(evaluator.Method(), StabilityMethod::NodeEquationsForm);
    RecordingSink byForm;
    const TraceOutcome formOutcome = TraceBoundary(
        rect, [&](double p1, double p2) { return evaluator.Stable(p1, p2); }, byForm);
    RecordingSink byTransformation;
    const TraceOutcome directOutcome = TraceBoundary(
        rect, [&](double p1, double p2) { return region.DirectlyStable(p1, p2); },
        byTransformation);
    EXPECT_EQ(formOutcome.end, TraceEnd::Closed);
    EXPECT_EQ(formOutcome.end, directOutcome.end);
    EXPECT_EQ(formOutcome.traceSteps, directOutcome.traceSteps);
    ASSERT_TRUE(formOutcome.fill && directOutcome.fill);
    EXPECT_EQ(formOutcome.fill->number, directOutcome.fill->number);
    EXPECT_EQ(formOutcome.fill->stable, directOutcome.fill->stable);
    EXPECT_GT(byForm.events.size(), 100u);
    EXPECT_TRUE(byForm.events == byTransformation.events);
}

TEST(StabilityEvaluator, ANodeEquationsSchemeWhoseStructureChangesAcrossTheRectangle) {
    // The ladder with 1/(p + q1) and 1/(p + q2) on two ways at its end: where q1 = q2 the two
    // denominators are one, and the transformation's degree drops. The form keeps them apart,
    // so on that line every point is transformed.
    SchemeModel m = testing::LagLadder(12);
    const int end = m.OutputNode;
    const int first = testing::AddBlock(m, end, 50, BlockKind::Linear, {1}, {1, 1});
    const int second = testing::AddBlock(m, end, 51, BlockKind::Linear, {1}, {2, 1});
    testing::AddBlock(m, 51, 50, BlockKind::ShortLine, {1}, {1});
    m.OutputNode = 50;
    const ParamRectangle rect{-2.1, 1.9, -2.3, 1.7, 0.5};  // no check point on q1 = q2
    StabilityEvaluator evaluator(m, DenOfBlock(first, 1), DenOfBlock(second, 1), rect);
    ASSERT_EQ(evaluator.Method(), StabilityMethod::NodeEquationsForm);
    for (double q1 = -2; q1 <= 1.5; q1 += 0.5) {
        for (double q2 = -2; q2 <= 1.5; q2 += 0.5) {
            SchemeModel at = m;
            at.Coef[DenominatorRow(first)][1] = q1;
            at.Coef[DenominatorRow(second)][1] = q2;
            const TransformResult direct = TransformScheme(at);
            EXPECT_EQ(evaluator.Stable(q1, q2), RouthStable(direct.tf.Den, direct.tf.DenDeg))
                << q1 << ' ' << q2;
            EXPECT_EQ(evaluator.LastDegree(), direct.tf.DenDeg) << q1 << ' ' << q2;
            // The polynomial the screen keeps is the transformation's, power of ten and all.
            double largest = 0;
            for (int i = 1; i <= direct.tf.DenDeg + 1; ++i)
                largest = std::max(largest, std::fabs(direct.tf.Den[i]));
            for (int i = 1; i <= direct.tf.DenDeg + 1; ++i) {
                EXPECT_NEAR(evaluator.LastPolynomial()[i], direct.tf.Den[i], 1e-9 * largest)
                    << q1 << ' ' << q2 << ' ' << i;
            }
        }
    }
}

}  // namespace
}  // namespace vorelin
