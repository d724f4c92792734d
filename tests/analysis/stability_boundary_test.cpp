// The exact stability boundary against closed forms and against the roots themselves: every
// point is a root of D(jW; x, y) evaluated here, consecutive points are close, known curves are
// found where they are, wherever the number of unstable roots (from companion eigenvalues)
// changes between neighbouring points of a fine grid a curve passes between them, and each
// region's count is that of its roots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "analysis/boundary_regions.h"
#include "analysis/routh.h"
#include "tests/analysis/companion_eigenvalues.h"

namespace vorelin {
namespace {

using testing::CompanionEigenvalues;

// Descending coefficients of D = c0 + x c1 + y c2 + x y c12, all of the same length.
struct Form {
    std::vector<double> c0, c1, c2, c12;
};

BilinearCharPoly ToBilinear(const Form& f) {
    BilinearCharPoly form;
    form.degree = static_cast<int>(f.c0.size()) - 1;
    for (std::size_t i = 0; i < f.c0.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        form.c0[k] = f.c0[i];
        form.c1[k] = i < f.c1.size() ? f.c1[i] : 0;
        form.c2[k] = i < f.c2.size() ? f.c2[i] : 0;
        form.c12[k] = i < f.c12.size() ? f.c12[i] : 0;
    }
    return form;
}

// The coefficients at (x, y), descending, leading zeros dropped.
std::vector<double> CoefficientsAt(const Form& f, double x, double y) {
    std::vector<double> c;
    for (std::size_t i = 0; i < f.c0.size(); ++i) {
        const double v = f.c0[i] + x * f.c1[i] + y * f.c2[i] + x * y * f.c12[i];
        if (!c.empty() || v != 0)
            c.push_back(v);
    }
    return c;
}

// |D(jW)| over the sum of the magnitudes of all its terms.
double RelativeValueAtAxis(const Form& f, double w, double x, double y) {
    std::complex<double> value = 0;
    double size = 0;
    const std::size_t n = f.c0.size() - 1;
    for (std::size_t i = 0; i <= n; ++i) {
        const double power = std::pow(w, static_cast<double>(n - i));
        const std::complex<double> jw =
            std::pow(std::complex<double>(0, w), static_cast<int>(n - i));
        value += (f.c0[i] + x * f.c1[i] + y * f.c2[i] + x * y * f.c12[i]) * jw;
        size += (std::fabs(f.c0[i]) + std::fabs(x * f.c1[i]) + std::fabs(y * f.c2[i]) +
                 std::fabs(x * y * f.c12[i])) *
                power;
    }
    return size > 0 ? std::abs(value) / size : std::abs(value);
}

// The leading coefficient at (x, y) over the magnitudes of its terms.
double RelativeLeading(const Form& f, double x, double y) {
    std::size_t i = 0;
    while (f.c0[i] == 0 && f.c1[i] == 0 && f.c2[i] == 0 && f.c12[i] == 0)
        ++i;
    const double v = f.c0[i] + x * f.c1[i] + y * f.c2[i] + x * y * f.c12[i];
    const double size = std::fabs(f.c0[i]) + std::fabs(x * f.c1[i]) + std::fabs(y * f.c2[i]) +
                        std::fabs(x * y * f.c12[i]);
    return size > 0 ? std::fabs(v) / size : std::fabs(v);
}

int RightHalfPlaneRoots(const Form& f, double x, double y) {
    std::vector<double> c = CoefficientsAt(f, x, y);
    int count = 0;
    while (!c.empty() && c.back() == 0)
        c.pop_back();
    if (c.size() < 2)
        return 0;
    for (const auto& r : CompanionEigenvalues(c))
        count += r.real() > 0 ? 1 : 0;
    return count;
}

struct Case {
    std::string name;
    Form form;
    ParamRectangle rect;
    int complexBranches;  // -1: not counted
    int realBranches;
    int infiniteBranches;
    // The closed form each point of a kind satisfies, as a distance to zero relative to the
    // rectangle (nullptr: none known).
    std::function<double(BoundaryKind, const BoundaryPoint&)> onCurve;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

double Near(double a, double b, double scale) {
    return std::fabs(a - b) / scale;
}

std::vector<Case> Cases() {
    return {
        // K / (p (p + 1) (p + a)) in unit feedback, x = K and y = a:
        // D = p^3 + (1 + a) p^2 + a p + K; the Routh condition turns at K = a (1 + a), where the
        // roots +-j sqrt(a) cross; K = 0 puts a root at 0.
        {"ThirdOrderGainAndPole",
         {{1, 1, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 0}, {0, 0, 0, 0}},
         {-10, 60, 0.5, 10, 0},
         1,
         1,
         0,
         [](BoundaryKind kind, const BoundaryPoint& p) {
             if (kind == BoundaryKind::Real)
                 return Near(p.x, 0, 70);
             return std::max(Near(p.x, p.y * (1 + p.y), 70), Near(p.omega * p.omega, p.y, 9.5));
         }},
        // Two lags 1 / (p + 1) and 1 / (p + 2) with gains x and y in a positive loop:
        // D = p^2 + 3 p + 2 - x y, a real root through 0 on the hyperbola x y = 2.
        {"SecondOrderHyperbola",
         {{1, 3, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, -1}},
         {-4, 4, -4, 4, 0},
         0,
         2,
         0,
         [](BoundaryKind, const BoundaryPoint& p) { return Near(p.x * p.y, 2, 8); }},
        // 1 / (p + a) before 2 / (p + b) closed by a unit loop around the second:
        // D = (p + a)(p + b + 2), whose constant vanishes on two lines. Near their crossing the
        // equations of W > 0 are nearly one, and give no points of their own.
        {"ProductOfTwoLines",
         {{1, 2, 0}, {0, 1, 2}, {0, 1, 0}, {0, 0, 1}},
         {-1, 3, -4, 2, 0},
         0,
         2,
         0,
         [](BoundaryKind, const BoundaryPoint& p) {
             return std::min(Near(p.x, 0, 4), Near(p.y, -2, 6));
         }},
        // D = x p^2 + p + y: the leading coefficient vanishes on x = 0, a root at 0 on y = 0.
        {"LeadingCoefficientAndConstant",
         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}},
         {-1, 2, -1, 3, 0},
         0,
         1,
         1,
         [](BoundaryKind kind, const BoundaryPoint& p) {
             return kind == BoundaryKind::Infinite ? Near(p.x, 0, 3) : Near(p.y, 0, 4);
         }},
        // D = (p^2 + 1)(1 + x) + y p: at y = 0 the roots +-j stay whatever x is; only W = 1
        // carries that line, where the two equations are one.
        {"LineAtOneFrequency",
         {{1, 0, 1}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}},
         {-3, 2, -2, 2, 0},
         -1,
         -1,
         1,
         nullptr},
        // A fourth-order loop with gains in both the damping and the product, whose curves turn
        // where the two solutions meet.
        {"FourthOrderWithTurns",
         {{1, 2, 3, 1, 0.5}, {0, 0, 1, 0, 1}, {0, 1, 0, 0.5, 0}, {0, 0, 0, 1, 0.2}},
         {-6, 6, -6, 6, 0},
         -1,
         -1,
         -1,
         nullptr},
        // Degree 7 with every term present.
        {"SeventhOrderDense",
         {{1, 4, 9, 12, 10, 6, 2, 0.5},
          {0, 0, 0.5, 1, 0.2, 1, 0.3, 1},
          {0, 0.3, 0, 1, 1, 0.4, 2, 0.1},
          {0, 0, 0, 0.1, 0, 0.2, 0, 0.05}},
         {-8, 8, -8, 8, 0},
         -1,
         -1,
         -1,
         nullptr},
    };
}

class StabilityBoundaryTest : public ::testing::TestWithParam<Case> {};

TEST_P(StabilityBoundaryTest, EveryPointIsARootOnTheAxisAndPointsFollowClosely) {
    const Case& c = GetParam();
    const BilinearCharPoly form = ToBilinear(c.form);
    const auto branches = TraceExactBoundary(form, BoundaryRequest{c.rect});
    const double width = c.rect.max1 - c.rect.min1;
    const double height = c.rect.max2 - c.rect.min2;
    int counts[3] = {0, 0, 0};
    for (const BoundaryBranch& b : branches) {
        ++counts[static_cast<int>(b.kind)];
        ASSERT_FALSE(b.points.empty());
        for (std::size_t i = 0; i < b.points.size(); ++i) {
            const BoundaryPoint& p = b.points[i];
            ASSERT_GE(p.x, c.rect.min1);
            ASSERT_LE(p.x, c.rect.max1);
            ASSERT_GE(p.y, c.rect.min2);
            ASSERT_LE(p.y, c.rect.max2);
            switch (b.kind) {
                case BoundaryKind::Complex:
                    ASSERT_GT(p.omega, 0);
                    ASSERT_LE(RelativeValueAtAxis(c.form, p.omega, p.x, p.y), 1e-9)
                        << "W " << p.omega << " at " << p.x << ", " << p.y;
                    break;
                case BoundaryKind::Real:
                    ASSERT_EQ(p.omega, 0);
                    ASSERT_LE(RelativeValueAtAxis(c.form, 0, p.x, p.y), 1e-9);
                    break;
                case BoundaryKind::Infinite:
                    ASSERT_LE(RelativeLeading(c.form, p.x, p.y), 1e-9);
                    break;
            }
            if (c.onCurve) {
                ASSERT_LE(c.onCurve(b.kind, p), 1e-9) << p.x << ", " << p.y;
            }
            if (i > 0) {
                const BoundaryPoint& q = b.points[i - 1];
                ASSERT_LE(std::fabs(p.x - q.x), width / 400 * (1 + 1e-9)) << p.x << ", " << p.y;
                ASSERT_LE(std::fabs(p.y - q.y), height / 400 * (1 + 1e-9)) << p.x << ", " << p.y;
            }
        }
    }
    if (c.complexBranches >= 0) {
        EXPECT_EQ(counts[0], c.complexBranches);
    }
    if (c.realBranches >= 0) {
        EXPECT_EQ(counts[1], c.realBranches);
    }
    if (c.infiniteBranches >= 0) {
        EXPECT_EQ(counts[2], c.infiniteBranches);
    }
}

// Neighbours on a 50 x 50 grid with different counts of unstable roots have a curve between
// them: some boundary point within the cell around their midpoint.
TEST_P(StabilityBoundaryTest, EveryChangeOfTheUnstableRootsHasACurveBetween) {
    const Case& c = GetParam();
    const auto branches = TraceExactBoundary(ToBilinear(c.form), BoundaryRequest{c.rect});
    constexpr int kGrid = 50;
    const double dx = (c.rect.max1 - c.rect.min1) / kGrid;
    const double dy = (c.rect.max2 - c.rect.min2) / kGrid;
    // Points of the grid, offset by a third of a cell so that no point lies on a straight curve.
    const auto gx = [&](int i) { return c.rect.min1 + (i + 1.0 / 3) * dx; };
    const auto gy = [&](int j) { return c.rect.min2 + (j + 1.0 / 3) * dy; };
    std::vector<std::vector<int>> count(kGrid, std::vector<int>(kGrid));
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j)
            count[i][j] = RightHalfPlaneRoots(c.form, gx(i), gy(j));
    }
    const auto curveBetween = [&](double x0, double y0, double x1, double y1) {
        for (const BoundaryBranch& b : branches) {
            for (const BoundaryPoint& p : b.points) {
                if (p.x >= std::min(x0, x1) - dx && p.x <= std::max(x0, x1) + dx &&
                    p.y >= std::min(y0, y1) - dy && p.y <= std::max(y0, y1) + dy) {
                    return true;
                }
            }
        }
        return false;
    };
    int changes = 0;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            if (i + 1 < kGrid && count[i][j] != count[i + 1][j]) {
                ++changes;
                EXPECT_TRUE(curveBetween(gx(i), gy(j), gx(i + 1), gy(j)))
                    << gx(i) << ".." << gx(i + 1) << ", " << gy(j);
            }
            if (j + 1 < kGrid && count[i][j] != count[i][j + 1]) {
                ++changes;
                EXPECT_TRUE(curveBetween(gx(i), gy(j), gx(i), gy(j + 1)))
                    << gx(i) << ", " << gy(j) << ".." << gy(j + 1);
            }
        }
    }
    EXPECT_GT(changes, 0);
}

TEST_P(StabilityBoundaryTest, EachRegionCountsTheRootsItHas) {
    const Case& c = GetParam();
    const BilinearCharPoly form = ToBilinear(c.form);
    const StabilityBoundary boundary = ComputeStabilityBoundary(form, BoundaryRequest{c.rect});
    ASSERT_GE(boundary.regions.size(), 2u);
    for (const BoundaryRegion& r : boundary.regions) {
        EXPECT_EQ(r.unstableRoots, RightHalfPlaneRoots(c.form, r.x, r.y)) << r.x << ", " << r.y;
        EXPECT_GE(r.clearance, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StabilityBoundaryTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

TEST(StabilityBoundaryRegionsTest, ThirdOrderLoopHasOneRegionPerCount) {
    // K = 0 and K = a (1 + a) cut [-10, 60] x [0.5, 10] into K < 0 (one root right), the stable
    // middle and the two crossed roots beyond.
    const Case c = Cases()[0];
    const StabilityBoundary boundary =
        ComputeStabilityBoundary(ToBilinear(c.form), BoundaryRequest{c.rect});
    std::vector<int> counts;
    for (const BoundaryRegion& r : boundary.regions)
        counts.push_back(r.unstableRoots);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
}

TEST(StabilityBoundaryRegionsTest, RectangleWithoutExtentGivesNothing) {
    const BilinearCharPoly form = ToBilinear(Cases()[0].form);
    for (const ParamRectangle& rect : {ParamRectangle{1, 1, 0, 1, 0}, ParamRectangle{0, 1, 2, 1, 0},
                                       ParamRectangle{-1e308, 1e308, 0, 1, 0}}) {
        EXPECT_TRUE(TraceExactBoundary(form, BoundaryRequest{rect}).empty());
    }
}

TEST(UnstableRootCountTest, CountsRootsRightOfTheAxis) {
    struct Row {
        std::vector<double> descending;
        int count;
    };
    const std::vector<Row> rows = {
        {{1, 2, 3}, 0},
        {{1, -2, 3}, 2},
        {{-1, -2, -3}, 0},
        {{1, 1, 1, 1}, 0},     // roots -1 and +-j: none to the right
        {{1, 0, -1}, 1},       // +-1
        {{1, 0, 4, 0, 3}, 0},  // +-j, +-j sqrt 3, a row of zeros
        {{1, 0, 0, -1}, 1},    // the cube roots of 1
        {{1, 2, 0, 0}, 0},     // roots 0, 0, -2
        {{0, 0, 1, -3}, 1},    // leading zeros lower the degree
        {{1, 1, 2, 8}, 2},     // -2 and 0.5 +- j 1.94
        {{2e-30, 4e-30, 2e-30}, 0},
    };
    for (const Row& row : rows) {
        PolyCoefs c{};
        for (std::size_t i = 0; i < row.descending.size(); ++i)
            c[static_cast<int>(i) + 1] = row.descending[i];
        EXPECT_EQ(UnstableRootCount(c, static_cast<int>(row.descending.size()) - 1), row.count)
            << ::testing::PrintToString(row.descending);
    }
}

}  // namespace
}  // namespace vorelin
