#include "analysis/root_locus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "analysis/roots.h"
#include "core/text_model.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using testing::DenOfBlock;
using testing::Model;

std::vector<double> SortedRe(const RootLocus& locus, int step) {
    std::vector<double> re;
    for (int j = 1; j <= locus.RootCount[step]; ++j)
        re.push_back(locus.RootLocusTable[step].RootRe[j]);
    std::sort(re.begin(), re.end());
    return re;
}

TEST(RootLocus, OneRootPerStepAtEveryParameterValue) {
    // 1 / (p + q) with q running 0..24: the root is -q at step q + 1.
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1");
    const RootLocusResult r = ComputeRootLocus(model, DenOfBlock(1, 1), 0, 24);
    const RootLocus& locus = r.locus;
    EXPECT_EQ(locus.RootStep, 1);
    EXPECT_EQ(locus.RootParamValue, 0);
    EXPECT_EQ(locus.RootParamStep, 1);
    EXPECT_EQ(locus.RangeMin, 0);
    EXPECT_EQ(locus.RangeMax, 24);
    for (int k = 1; k <= kRootSteps; ++k) {
        ASSERT_EQ(locus.RootCount[k], 1) << k;
        EXPECT_NEAR(locus.RootLocusTable[k].RootRe[1], -(k - 1), 1e-9) << k;
        EXPECT_EQ(locus.RootLocusTable[k].RootIm[1], 0) << k;
    }
    // All roots real: the imaginary range is widened to -1..1.
    EXPECT_NEAR(locus.RootLimits.Xmin, -24, 1e-9);
    EXPECT_NEAR(locus.RootLimits.Xmax, 0, 1e-9);
    EXPECT_EQ(locus.RootLimits.Ymin, -1);
    EXPECT_EQ(locus.RootLimits.Ymax, 1);
    // The last transformation is the one at the last value.
    EXPECT_EQ(r.last.tf.DenDeg, 1);
    EXPECT_NEAR(r.last.tf.Den[2] / r.last.tf.Den[1], 24, 1e-9);
}

TEST(RootLocus, ComplexRootsSetBothLimits) {
    // p^2 + q p + 4: roots -q/2 +- j sqrt(4 - q^2/4); q from 0 to 4.
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 4 0 1");
    const RootLocus locus = ComputeRootLocus(model, DenOfBlock(1, 2), 0, 4).locus;
    for (int k = 1; k <= kRootSteps; ++k) {
        const double q = (k - 1) / 6.0;
        ASSERT_EQ(locus.RootCount[k], 2);
        for (int j = 1; j <= 2; ++j) {
            EXPECT_NEAR(locus.RootLocusTable[k].RootRe[j], -q / 2, 1e-5) << k;
            EXPECT_NEAR(std::fabs(locus.RootLocusTable[k].RootIm[j]),
                        std::sqrt(std::max(0.0, 4 - q * q / 4)), 2e-3)
                << k;
        }
    }
    EXPECT_NEAR(locus.RootLimits.Xmin, -2, 1e-5);
    EXPECT_NEAR(locus.RootLimits.Xmax, 0, 1e-9);
    EXPECT_NEAR(locus.RootLimits.Ymin, -2, 1e-9);
    EXPECT_NEAR(locus.RootLimits.Ymax, 2, 1e-9);
}

TEST(RootLocus, AStructureThatChangesWithTheValueGivesTheRootsOfEachTransformation) {
    // 1/(p + q) beside 1/(p + 2): two roots -q and -2, except at q = 2 where the denominators
    // are equal and the sum 2/(p + 2) has the one root -2.
    const SchemeModel model = Model(
        "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1\n"
        "block A0 A1 linear num 1 den 2 1\nblock A1 B1 shortline\nblock B1 B0 shortline");
    const RootLocus locus = ComputeRootLocus(model, DenOfBlock(1, 1), -10, 14).locus;
    for (int k = 1; k <= kRootSteps; ++k) {
        const double q = -10 + (k - 1);
        SCOPED_TRACE(q);
        const std::vector<double> re = SortedRe(locus, k);
        std::vector<double> expected =
            q == 2 ? std::vector<double>{-2}
                   : std::vector<double>{std::min(-q, -2.0), std::max(-q, -2.0)};
        ASSERT_EQ(re.size(), expected.size());
        for (std::size_t i = 0; i < re.size(); ++i)
            EXPECT_NEAR(re[i], expected[i], 1e-6);
    }
}

TEST(RootLocus, AConstantDenominatorHasNoRootsAndAUnitScale) {
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 3");
    const RootLocus locus = ComputeRootLocus(model, DenOfBlock(1, 1), 1, 5).locus;
    for (int k = 1; k <= kRootSteps; ++k)
        EXPECT_EQ(locus.RootCount[k], 0);
    EXPECT_EQ(locus.RootLimits.Xmin, -1);
    EXPECT_EQ(locus.RootLimits.Xmax, 1);
    EXPECT_EQ(locus.RootLimits.Ymin, -1);
    EXPECT_EQ(locus.RootLimits.Ymax, 1);
}

TEST(RootLocus, StepValuesAreExactWhereTheIntervalMakesThemSo) {
    const struct {
        double pmin, pmax;
        int step;
        double value;
    } cases[] = {
        {0, 24, 8, 7},      {-3, 21, 4, 0},      {-1, 1, 13, 0},          {-0.3, 0.3, 13, 0},
        {0.1, 0.7, 1, 0.1}, {0.1, 0.7, 25, 0.7}, {-1e10, 1e11, 25, 1e11}, {1, 2, 7, 1.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RootStepValue(c.pmin, c.pmax, c.step), c.value)
            << c.pmin << ' ' << c.pmax << ' ' << c.step;
    }
}

// q p^2 + 2p + 5 with the leading q running -1..1: the middle step is q = 0 itself, with the one
// root -2.5, and the others' roots (-1 +- sqrt(1 - 5q)) / q keep the common scale within the
// range they span (about -26..21), not out at a spurious root of a leading coefficient 1e-16.
TEST(RootLocus, ALeadingCoefficientThroughZeroDropsTheDegreeAtZero) {
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 5 2 1");
    const RootLocus locus = ComputeRootLocus(model, DenOfBlock(1, 3), -1, 1).locus;
    ASSERT_EQ(locus.RootCount[13], 1);
    EXPECT_NEAR(locus.RootLocusTable[13].RootRe[1], -2.5, 1e-9);
    double lowest = 0;
    double highest = 0;
    for (int k = 1; k <= kRootSteps; ++k) {
        if (k == 13)
            continue;
        const double q = -1 + (k - 1) / 12.0;
        ASSERT_EQ(locus.RootCount[k], 2) << k;
        const std::complex<double> d = std::sqrt(std::complex<double>(1 - 5 * q));
        for (const std::complex<double> root : {(-1.0 + d) / q, (-1.0 - d) / q}) {
            lowest = std::min(lowest, root.real());
            highest = std::max(highest, root.real());
        }
    }
    EXPECT_NEAR(locus.RootLimits.Xmin, lowest, 1e-6);
    EXPECT_NEAR(locus.RootLimits.Xmax, highest, 1e-6);
    EXPECT_LT(locus.RootLimits.Xmin, -20);
    EXPECT_GT(locus.RootLimits.Xmin, -30);
}

TEST(RootLocus, ReportsEveryStepBeforeComputingIt) {
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1");
    std::vector<int> steps;
    ComputeRootLocus(model, DenOfBlock(1, 1), 0, 1, [&](int k) { steps.push_back(k); });
    ASSERT_EQ(steps.size(), 25u);
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(steps[static_cast<std::size_t>(k - 1)], k);
}

// ---- Schemes only the node equations reduce ---------------------------------------------------

std::vector<std::complex<double>> SortedRoots(const RootSet& set, int count) {
    std::vector<std::complex<double>> roots;
    for (int j = 1; j <= count; ++j)
        roots.emplace_back(set.RootRe[j], set.RootIm[j]);
    std::sort(roots.begin(), roots.end(), [](auto a, auto b) {
        return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
    });
    return roots;
}

// Every step's roots are those of the transformation at the step's value.
void ExpectTheTransformationsRoots(const SchemeModel& model, CoefRef param, double pmin,
                                   double pmax) {
    const RootLocusResult r = ComputeRootLocus(model, param, pmin, pmax);
    SchemeModel at = model;
    for (int k = 1; k <= kRootSteps; ++k) {
        const double p = RootStepValue(pmin, pmax, k);
        SCOPED_TRACE(::testing::Message() << "step " << k << ", value " << p);
        at.Coef[param.row][param.index] = p;
        const TransformResult direct = TransformScheme(at);
        ASSERT_EQ(direct.status, TransformStatus::Ok);
        ASSERT_EQ(r.locus.RootCount[k], direct.tf.DenDeg);
        const auto expected =
            SortedRoots(FindRoots(direct.tf.Den, direct.tf.DenDeg), direct.tf.DenDeg);
        const auto got = SortedRoots(r.locus.RootLocusTable[k], r.locus.RootCount[k]);
        for (std::size_t j = 0; j < got.size(); ++j)
            EXPECT_LE(std::abs(got[j] - expected[j]), 1e-7 * std::max(1.0, std::abs(expected[j])))
                << got[j] << " " << expected[j];
    }
    at.Coef[param.row][param.index] = pmax;
    EXPECT_EQ(r.last.tf.Den, TransformScheme(at).tf.Den);
}

// The p^4 coefficient of the ladder's first gain, a power the gain does not have: on the near
// circle the corners' values differ by far less than their rounding, so the parameter's term has
// no coefficients there, no form is built, and each step is transformed itself.
constexpr CoefRef kFirstGainP4{static_cast<std::int16_t>(NumeratorRow(1)), 5};

TEST(RootLocus, ANodeEquationsSchemeHasTheRootsOfEachTransformation) {
    const SchemeModel ladder = testing::LagLadder(27);
    const CoefRef gain{static_cast<std::int16_t>(NumeratorRow(5)), 1};
    {
        SCOPED_TRACE("a gain");
        ExpectTheTransformationsRoots(ladder, gain, 0.5, 3);
    }
    {
        // Through 0 at step 13, where the lag is a gain again.
        SCOPED_TRACE("the p^1 coefficient that makes a gain a lag");
        ExpectTheTransformationsRoots(ladder, DenOfBlock(4, 2), -1, 1);
    }
    {
        // Through 0 at step 7: the lag is of first order there.
        SCOPED_TRACE("a lag's leading coefficient");
        ExpectTheTransformationsRoots(ladder, DenOfBlock(3, 3), -0.3, 0.9);
    }
    {
        SCOPED_TRACE("a power the first gain does not have");
        ExpectTheTransformationsRoots(ladder, kFirstGainP4, 0.5, 3);
    }
}

TEST(RootLocus, ANodeEquationsSchemeWhoseStructureChangesWithTheValue) {
    // The ladder with 1/(p + q) beside 1/(p + 2) at its end: at q = 2 (step 12) the two are one
    // denominator and the transformation has one root fewer.
    SchemeModel m = testing::LagLadder(12);
    const int end = m.OutputNode;
    const int first = testing::AddBlock(m, end, 50, BlockKind::Linear, {1}, {1, 1});
    testing::AddBlock(m, end, 51, BlockKind::Linear, {1}, {2, 1});
    testing::AddBlock(m, 51, 50, BlockKind::ShortLine, {1}, {1});
    m.OutputNode = 50;
    const RootLocus locus = ComputeRootLocus(m, DenOfBlock(first, 1), -9, 15).locus;
    EXPECT_EQ(locus.RootCount[12] + 1, locus.RootCount[11]);
    ExpectTheTransformationsRoots(m, DenOfBlock(first, 1), -9, 15);
}

// Values far beyond what the sampling of the node equations can hold: the locus ends, each
// step with finite roots or none.
TEST(RootLocus, ANodeEquationsSchemeAtHugeValuesEndsWithFiniteRoots) {
    const SchemeModel ladder = testing::LagLadder(27);
    const CoefRef gain{static_cast<std::int16_t>(NumeratorRow(5)), 1};
    const RootLocus locus = ComputeRootLocus(ladder, gain, 1e30, 1e31).locus;
    for (int k = 1; k <= kRootSteps; ++k) {
        for (int j = 1; j <= locus.RootCount[k]; ++j) {
            EXPECT_TRUE(std::isfinite(locus.RootLocusTable[k].RootRe[j]) &&
                        std::isfinite(locus.RootLocusTable[k].RootIm[j]))
                << "step " << k << " root " << j;
        }
    }
    // Values the transformation still holds.
    ExpectTheTransformationsRoots(ladder, kFirstGainP4, 1e30, 1e31);
}

}  // namespace
}  // namespace vorelin
