#include "analysis/stability_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace vorelin
