#include "analysis/root_locus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text_model.h"
#include "tests/analysis/model_builders.h"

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

TEST(RootLocus, ReportsEveryStepBeforeComputingIt) {
    const SchemeModel model = Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1");
    std::vector<int> steps;
    ComputeRootLocus(model, DenOfBlock(1, 1), 0, 1, [&](int k) { steps.push_back(k); });
    ASSERT_EQ(steps.size(), 25u);
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(steps[static_cast<std::size_t>(k - 1)], k);
}

}  // namespace
}  // namespace vorelin
