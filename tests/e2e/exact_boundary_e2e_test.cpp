// The exact stability boundary on the stability screen, through the real program: after
// "Расчет___" Space draws it over the traced region in its own colour with the regions' counts
// of unstable roots, the locator reads its frequency, and Space again gives the traced picture
// back, also after the limits have changed. K / (p (p + 1)) then 1 / (p + a) in unit feedback, K
// and a bound: the roots +-j sqrt(a) cross at K = a (1 + a), a root passes 0 at K = 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "core/number_format.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountDifferences;
using e2e::kLoadAndTransform;
using e2e::TextShownAt;

constexpr int kExactColour = 13;
constexpr int kTracedColour = 14;

constexpr char kThirdOrder[] =
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 1 den 0 1 1\n"
    "block C0 D0 linear num 1 den 5 1\n"
    "block D0 D1 inverter\nblock D1 B1 longline\nblock B1 B0 shortline\n";

// The rectangle K -10..60, a 0.5..10 on the plot area's pixels.
constexpr double kMinK = -10, kMaxK = 60, kMinA = 0.5, kMaxA = 10;
double ColumnOf(double k) {
    return 55 + 465 * (k - kMinK) / (kMaxK - kMinK);
}
double RowOf(double a) {
    return 315 - 300 * (a - kMinA) / (kMaxA - kMinA);
}

// The two curves of the closed form, sampled finely as pixel positions.
std::vector<std::pair<double, double>> ClosedFormPixels() {
    std::vector<std::pair<double, double>> pixels;
    for (int i = 0; i <= 20000; ++i) {
        const double a = kMinA + (kMaxA - kMinA) * i / 20000;
        pixels.push_back({ColumnOf(0), RowOf(a)});
        if (a * (1 + a) <= kMaxK)
            pixels.push_back({ColumnOf(a * (1 + a)), RowOf(a)});
    }
    return pixels;
}

double DistanceToClosedForm(const std::vector<std::pair<double, double>>& curve, int x, int y) {
    double best = 1e9;
    for (const auto& [cx, cy] : curve)
        best = std::min(best, std::max(std::fabs(cx - x), std::fabs(cy - y)));
    return best;
}

// Whether the digit is shown in the colour somewhere within the rectangle.
bool DigitShownWithin(const DisplayFrame& frame, char digit, int x1, int y1, int x2, int y2) {
    int left = x2, top = y2;
    bool any = false;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (ColourAt(frame, x, y) == 15) {
                left = std::min(left, x);
                top = std::min(top, y);
                any = true;
            }
        }
    }
    for (int dy = 0; any && dy < 14; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            if (TextShownAt(frame, left - dx, top - dy, std::string(1, digit), 15))
                return true;
        }
    }
    return false;
}

TEST(ExactBoundaryE2E, DrawnOverTheTracedRegionReadByTheLocatorAndTakenAway) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    ASSERT_TRUE(SaveStructure(testing::Model(kThirdOrder), ws.PathOf("cubic.mod").string()));
    e2e::Menu stability = e2e::StabilityMenu();
    const std::string script =
        e2e::Script()
        << e2e::kLoadAndTransform << e2e::MainMenu().Choose("Области устойчивости") << "\n"
        << stability.Choose("Параметры")
        << "Right Enter F1 Right Enter Down Down Down Down Down Down F1 F2\n"  // K, then a
        << stability.Choose("Пределы__")
        << "\"-10\" Enter \"60\" Enter \"0.5\" Enter \"10\" Enter\n"
        << stability.Choose("Шаг______") << "\"0.02\" Enter\n"
        << stability.Choose("Расчет___")
        << "shot traced.png\n"
        // Other limits, not yet computed: the boundary is still the one of the picture.
        << stability.Choose("Пределы__") << "\"-5\" Enter \"5\" Enter \"1\" Enter \"2\" Enter\n"
        << "Space shot exact.png\n"
        // The locator onto (321, 173), next to K = 30, a = 5 on the crossing curve.
        << stability.Choose("Локатор__")
        << "repeat 26 Right repeat 15 Down F1 repeat 6 Right repeat 8 Down\n"
        << "shot locator.png Esc\n"
        << "Space shot again.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame traced = ws.Shot("traced.png");
    const DisplayFrame exact = ws.Shot("exact.png");
    EXPECT_TRUE(TextShownAt(traced, 536, 195, " Устойчива"_cp866, 15));

    // Every pixel of the exact curve lies on the closed form.
    const auto curve = ClosedFormPixels();
    int exactPixels = 0;
    for (int y = 15; y <= 315; ++y) {
        for (int x = 55; x <= 520; ++x) {
            if (ColourAt(exact, x, y) == kExactColour) {
                ++exactPixels;
                EXPECT_LE(DistanceToClosedForm(curve, x, y), 1.5) << x << ' ' << y;
            }
        }
    }
    EXPECT_GT(exactPixels, 600);
    // Every pixel of the traced border, away from the area's frame where the trace runs along
    // the rectangle's edge, lies within one pixel of the exact curve.
    int tracedPixels = 0;
    for (int y = 17; y <= 313; ++y) {
        for (int x = 57; x <= 518; ++x) {
            if (ColourAt(traced, x, y) != kTracedColour)
                continue;
            ++tracedPixels;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = ColourAt(exact, x + dx, y + dy) == kExactColour;
            }
            EXPECT_TRUE(near) << x << ' ' << y;
        }
    }
    EXPECT_GT(tracedPixels, 600);

    // One root right of the axis for K < 0, none up to the crossing curve, two beyond it.
    EXPECT_TRUE(DigitShownWithin(exact, '1', 57, 17, static_cast<int>(ColumnOf(0)) - 2, 313));
    EXPECT_TRUE(DigitShownWithin(exact, '0', static_cast<int>(ColumnOf(0)) + 2, 17,
                                 static_cast<int>(ColumnOf(30)), static_cast<int>(RowOf(7))));
    EXPECT_TRUE(DigitShownWithin(exact, '2', static_cast<int>(ColumnOf(40)),
                                 static_cast<int>(RowOf(4)), 518, 313));

    // The locator next to the curve reads W = sqrt(a) of the nearest point, about sqrt(5).
    const DisplayFrame locator = ws.Shot("locator.png");
    EXPECT_TRUE(TextShownAt(locator, 530, 237, "W: 2.2", 11));
    EXPECT_TRUE(TextShownAt(locator, 594, 237, "E+00", 11));

    // Space again: the traced picture as it was.
    EXPECT_EQ(CountDifferences(traced, ws.Shot("again.png"), {55, 15, 520, 315}), 0);
}

}  // namespace
}  // namespace vorelin
