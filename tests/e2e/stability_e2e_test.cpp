// The root distribution and the stability region through the real program: the feedback
// example loaded and transformed, block coefficients bound in the model editor, the
// distribution browsed, continued and listed, and a stability region traced and filled.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/cp866.h"
#include "core/number_format.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountColour;
using e2e::kLoadAndTransform;
using e2e::TextShownAt;

// In the model editor's binding mode: the parameter step on the selected block, down from its
// numerator's P0 to the denominator's Q0, bound with F1.
constexpr char kBindQ0[] = "Enter Down Down Down Down Down Down F1\n";

// Columns and rows of values for limits x0..x1, y0..y1.
struct Mapping {
    Mapping(double x0, double x1, double y0, double y1) : x0_(x0), x1_(x1), y0_(y0), y1_(y1) {}
    int Column(double x) const {
        return static_cast<int>(std::lround(55 + 465 * (x - x0_) / (x1_ - x0_)));
    }
    int Row(double y) const {
        return static_cast<int>(std::lround(315 - 300 * (y - y0_) / (y1_ - y0_)));
    }
    double X(int column) const { return x0_ + (column - 55) * (x1_ - x0_) / 465; }
    double Y(int row) const { return y0_ + (315 - row) * (y1_ - y0_) / 300; }
    double x0_, x1_, y0_, y1_;
};

class StabilityE2E : public ::testing::Test {
  protected:
    StabilityE2E() {
        ws.InstallHelpFile();
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                                   ws.PathOf("feedback.mod"));
    }
    e2e::Workspace ws;
};

// The example is 1/(p + 1), then 2/(p + 3) with the inverter around it: 2 / ((p + 1)(p + 5)).
// With the 1 bound as q the roots are -q and -5.
TEST_F(StabilityE2E, RootDistributionIsBrowsedContinuedAndListed) {
    e2e::Menu root = e2e::RootMenu();
    const std::string script =
        e2e::Script() << kLoadAndTransform << e2e::MainMenu().Choose("Распределение корней") << "\n"
                      << root.Choose("Параметр_") << kBindQ0 << "F2\n"
                      << root.Choose("Пределы__") << "\"0\" Enter \"24\" Enter\n"
                      << root.Choose("Расчет___") << "shot step1.png\n"
                      << "Right Right Right Right shot step5.png Esc\n"
                      << root.Choose("Продолжен") << "Left shot step4.png Esc\n"
                      << root.Choose("Таблица__") << "shot table.png Esc\n"
                      << root.Choose("Глав.меню") << "shot title.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Mapping map(-24, 0, -1, 1);
    // A root's box just above the real axis: yellow or white on the blue area.
    auto marked = [&](const DisplayFrame& f, double re) {
        const int c = ColourAt(f, map.Column(re), map.Row(0) - 2);
        return c == 14 || c == 15;
    };
    const DisplayFrame step1 = ws.Shot("step1.png");
    EXPECT_TRUE(TextShownAt(step1, 250, 0, " Распределение корней "_cp866, 15));
    EXPECT_TRUE(TextShownAt(step1, 544, 237, "Параметр"_cp866, 11));
    EXPECT_TRUE(TextShownAt(step1, 536, 254, FormatScientific(0, 11), 1));
    EXPECT_TRUE(marked(step1, -5));
    // x down to -24 is shown in hundreds, drawn in exclusive-or: cyan over the red bar.
    EXPECT_TRUE(TextShownAt(step1, 250, 333, "2", 11 ^ 4));

    const DisplayFrame step5 = ws.Shot("step5.png");
    EXPECT_TRUE(TextShownAt(step5, 536, 254, FormatScientific(4, 11), 1));
    EXPECT_TRUE(marked(step5, -4));
    EXPECT_TRUE(marked(step5, -5));
    for (double passed : {-1.0, -2.0, -3.0})
        EXPECT_EQ(ColourAt(step5, map.Column(passed), map.Row(0) - 2), 1) << passed;

    // Continued after Esc: Left from step 5.
    const DisplayFrame step4 = ws.Shot("step4.png");
    EXPECT_TRUE(TextShownAt(step4, 536, 254, FormatScientific(3, 11), 1));
    EXPECT_TRUE(marked(step4, -3));
    EXPECT_EQ(ColourAt(step4, map.Column(-4), map.Row(0) - 2), 1);

    // The table of step 4: the roots -3 and -5 in either order, and the value.
    const DisplayFrame table = ws.Shot("table.png");
    EXPECT_TRUE(TextShownAt(table, 136, 1, "  Действительная          Мнимая      "_cp866, 0));
    auto row = [](double re) {
        return FormatScientific(re, 12) + "       " + FormatScientific(0, 12);
    };
    EXPECT_TRUE(
        (TextShownAt(table, 160, 15, row(-3), 14) && TextShownAt(table, 160, 27, row(-5), 14)) ||
        (TextShownAt(table, 160, 15, row(-5), 14) && TextShownAt(table, 160, 27, row(-3), 14)));
    EXPECT_TRUE(
        TextShownAt(table, 200, 300, "Параметр = "_cp866.str() + FormatScientific(3, 12), 14));

    const DisplayFrame title = ws.Shot("title.png");
    EXPECT_TRUE(TextShownAt(title, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));
}

// Both denominators' constants bound, a for 1/(p + a) and b for 2/(p + b): the characteristic
// polynomial (p + a)(p + b + 2) is stable exactly when a > 0 and b > -2.
TEST_F(StabilityE2E, StabilityRegionIsTracedAndFilled) {
    e2e::Menu stability = e2e::StabilityMenu();
    const std::string script =
        e2e::Script() << kLoadAndTransform << e2e::MainMenu().Choose("Области устойчивости") << "\n"
                      << stability.Choose("Параметры") << kBindQ0 << "Right " << kBindQ0 << "F2\n"
                      << stability.Choose("Пределы__")
                      << "\"-1\" Enter \"3\" Enter \"-4\" Enter \"2\" Enter\n"
                      << stability.Choose("Шаг______") << "\"0.1\" Enter\n"
                      << stability.Choose("Расчет___") << "shot region.png\n"
                      << stability.Choose("Расчет___") << "busy Esc shot stopped.png\n"
                      <<  // again, Esc at once
        stability.Choose("Глав.меню") << "shot title.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Mapping map(-1, 3, -4, 2);
    const double h = 0.1;
    const DisplayFrame region = ws.Shot("region.png");
    EXPECT_TRUE(TextShownAt(region, 250, 0, " Область устойчивости "_cp866, 15));
    // The axes' coefficients: a of 1/(p + a) between A0 and B0, b of 2/(p + b) between B0, C0.
    EXPECT_TRUE(TextShownAt(region, 60, 0, " X: A0-B0 Q0 ", 11));
    EXPECT_TRUE(TextShownAt(region, 432, 0, " Y: B0-C0 Q0 ", 11));
    EXPECT_TRUE(TextShownAt(region, 536, 195, " Устойчива"_cp866, 15));
    EXPECT_EQ(CountColour(region, {525, 210, 635, 220}, 10), 111 * 11);
    EXPECT_EQ(CountColour(region, {525, 235, 635, 315}, 0), 111 * 81);
    int border = 0;
    for (int y = 16; y <= 314; ++y) {
        for (int x = 56; x <= 519; ++x) {
            const double a = map.X(x);
            const double b = map.Y(y);
            const double offBorder = std::min(std::fabs(a), std::fabs(b + 2));
            const bool nearEdge =
                a <= -1 + 2 * h || a >= 3 - 2 * h || b <= -4 + 2 * h || b >= 2 - 2 * h;
            const int c = ColourAt(region, x, y);
            if (c == 14) {
                ++border;
                EXPECT_TRUE(offBorder <= h + 0.02 || nearEdge) << x << ' ' << y;
            } else if (offBorder > 2 * h && !nearEdge) {
                EXPECT_EQ(c, a > 0 && b > -2 ? 10 : 1) << x << ' ' << y;
            }
        }
    }
    EXPECT_GT(border, 300);

    // The second computation took the first picture away; Esc in its scan left the area blue,
    // without border, fill or legend.
    const DisplayFrame stopped = ws.Shot("stopped.png");
    EXPECT_EQ(CountColour(stopped, {56, 16, 519, 314}, 1), 464 * 299);
    EXPECT_EQ(CountColour(stopped, {525, 190, 635, 315}, 0), 111 * 126);

    const DisplayFrame title = ws.Shot("title.png");
    EXPECT_TRUE(TextShownAt(title, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));
}

}  // namespace
}  // namespace vorelin
