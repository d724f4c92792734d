// What the analysis screens add over a drawn result, from the person's side: the exact
// transient beside Euler's (F2), read by the locator and listed by the table, the step-response
// figures with the 2 % band (F3), and the margins of a frequency characteristic with its
// crossings marked (F2) and reached by the locator (F4).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

#include "core/cp866.h"
#include "core/number_format.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using e2e::CountColour;
using e2e::CountDifferences;
using e2e::TextShownAt;

constexpr e2e::PixelRect kInsideField{57, 16, 518, 313};

// 0.4 - e^-t / 2 + e^-5t / 10: the step response of 2 / ((p+1)(p+5)).
double Step(double t) {
    return 0.4 - std::exp(-t) / 2 + std::exp(-5 * t) / 10;
}

double Bisect(const std::function<double(double)>& f, double lo, double hi) {
    const bool rising = f(hi) > 0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        ((f(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

class ExactAndMarginsE2E : public ::testing::Test {
  protected:
    void Install(const char* textModel) {
        ws.InstallHelpFile();
        ws.InstallTextModel(textModel);
    }
    e2e::Workspace ws;
};

TEST_F(ExactAndMarginsE2E, TheExactTransientBesideEulersAndTheStepFigures) {
    Install(testing::kFeedback);
    // Time 5, step 0.25: 21 rows; then F2 over the drawn curve, the locator, the table, F2
    // again, F3 and a key.
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script =
        e2e::Script() << e2e::kLoadAndTransform << e2e::MainMenu().Choose("Переходные процессы")
                      << transient.Choose("Время____") << "\"5\" Enter "
                      << transient.Choose("Шаг______") << "\"0.25\" Enter "
                      << transient.Choose("Расчет___") << "shot euler.png\n"
                      << "F2 shot exact.png\n"
                      << transient.Choose("Локатор__") << "shot locator.png Esc\n"
                      << transient.Choose("Таблица__") << "shot table.png Esc\n"
                      << "F2 shot again.png\n"
                      << "F3 shot figures.png Space shot closed.png\n"
                      << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The exact curve is white; Euler's curve has none, and F2 again takes the white one away.
    const DisplayFrame euler = ws.Shot("euler.png");
    const DisplayFrame exact = ws.Shot("exact.png");
    EXPECT_EQ(CountColour(euler, kInsideField, 15), 0);
    EXPECT_GT(CountColour(exact, kInsideField, 15), 150);
    EXPECT_EQ(CountColour(ws.Shot("again.png"), kInsideField, 15), 0);

    // The locator reads both curves in lines of their own above and below its read-out.
    const DisplayFrame locator = ws.Shot("locator.png");
    EXPECT_GT(CountColour(locator, {530, 251, 634, 258}, 1), 20);
    EXPECT_GT(CountColour(locator, {530, 291, 634, 298}, 1), 20);

    // The table's third column is the exact response: t, Euler's y, exact y.
    const DisplayFrame table = ws.Shot("table.png");
    EXPECT_TRUE(TextShownAt(table, 136, 1, "    Время       Выход        Точно    "_cp866, 0));
    for (int k : {1, 4, 12, 20}) {
        const double t = 0.25 * k;
        const int y = 15 + 12 * k;
        EXPECT_TRUE(TextShownAt(table, 140, y, FormatScientific(t, 11), 14)) << t;
        EXPECT_TRUE(TextShownAt(table, 140 + 8 * 26, y, FormatScientific(Step(t), 11), 14)) << t;
    }

    // The figures of the exact step response: final value 0.4, the rise time from 10 % to 90 %.
    const DisplayFrame figures = ws.Shot("figures.png");
    EXPECT_TRUE(TextShownAt(figures, 298, 163, "Показатели 1(t), точно"_cp866, 1));
    const int valueX = 290 + 6 + 8 * 17;
    EXPECT_TRUE(TextShownAt(figures, valueX, 181, FormatScientific(0.4, 10), 1));
    const double t10 = Bisect([](double t) { return Step(t) - 0.04; }, 0, 5);
    const double t90 = Bisect([](double t) { return Step(t) - 0.36; }, 0, 10);
    const double ts = Bisect([](double t) { return Step(t) - 0.392; }, 0, 20);
    EXPECT_TRUE(TextShownAt(figures, valueX, 195, FormatScientific(t90 - t10, 10), 1));
    EXPECT_TRUE(TextShownAt(figures, valueX, 209, FormatScientific(ts, 10), 1));
    // The 2 % band is drawn in light red across the graph while the panel shows, in
    // exclusive-or: blue turns light magenta, the magenta of the 5 % band light blue.
    EXPECT_GT(
        CountColour(figures, {57, 16, 280, 313}, 13) + CountColour(figures, {57, 16, 280, 313}, 9),
        150);
    // A key takes the panel and the band away: the graph is as it was.
    EXPECT_EQ(CountDifferences(ws.Shot("closed.png"), ws.Shot("again.png")), 0);
}

// feedback.mod's response to 1(t) over 10 s in steps of 0.01 settles within half a pixel of
// its largest value from about 6.6 s on: that part ran along the frame's top row and vanished
// in it. The top limit moves out four pixels (a mend), so the curve is inside the field in
// every column from 6 s on.
TEST_F(ExactAndMarginsE2E, AResponseSettlingAtItsMaximumStaysInsideTheField) {
    ws.InstallHelpFile();
    std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                               ws.PathOf("feedback.mod"));
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script =
        e2e::Script() << e2e::kLoadAndTransform << e2e::MainMenu().Choose("Переходные процессы")
                      << transient.Choose("Время____") << "\"10\" Enter "
                      << transient.Choose("Шаг______") << "\"0.01\" Enter "
                      << transient.Choose("Расчет___") << "shot settled.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Yellow, or green under the red band in exclusive-or; columns 55..520 for 0..10 s.
    const DisplayFrame settled = ws.Shot("settled.png");
    const int from = 55 + static_cast<int>(std::lround(6 * 46.5));
    for (int x = from; x <= 519; ++x) {
        const int curve =
            CountColour(settled, {x, 16, x, 313}, 14) + CountColour(settled, {x, 16, x, 313}, 10);
        EXPECT_GT(curve, 0) << "column " << x;
    }
    // The settled part lies four rows below the frame: 0.4 - e^-10 / 2 under a top of
    // (0.4 - e^-10 / 2) (1 + 4 / 292), nothing of the curve on the frame's row.
    EXPECT_EQ(CountColour(settled, {from, 15, 519, 15}, 14) +
                  CountColour(settled, {from, 15, 519, 15}, 10),
              0);
    EXPECT_GT(
        CountColour(settled, {500, 18, 519, 20}, 10) + CountColour(settled, {500, 18, 519, 20}, 14),
        0);
}

// 2 / (p (p+1) (p+2)): the phase crosses -180 degrees at sqrt 2 with |W| = 1/3; |W| = 1 at the
// root of x^3 + 5x^2 + 4x - 4 = 0 with x = w^2.
constexpr char kTypeOne[] = "input A0\noutput B0\nblock A0 B0 linear num 2 den 0 2 3 1\n";

TEST_F(ExactAndMarginsE2E, TheMarginsPanelMarksTheCrossingsAndTheLocatorReachesThem) {
    Install(kTypeOne);
    // The amplitude characteristic (kind 4) from 0.5 to 3, F2, a key, then the locator's F4.
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string script = e2e::Script()
                               << e2e::kLoadAndTransform
                               << e2e::MainMenu().Choose("Частотные характеристики")
                               << frequency.Choose("Диаграммa")
                               << e2e::FrequencyKindList().Choose("Амплитудно-Частотная")
                               << frequency.Choose("Частота__") << "\"0.5\" Enter \"3\" Enter "
                               << frequency.Choose("Расчет___") << "shot before.png\n"
                               << "F2 shot margins.png Space shot closed.png\n"
                               << frequency.Choose("Локатор__")
                               << "F4 shot first.png F4 shot second.png Esc\n"
                               << frequency.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const double x = Bisect([](double v) { return ((v + 5) * v + 4) * v - 4; }, 0, 1);
    const double wc = std::sqrt(x);
    const double pm = 90 - (std::atan(wc) + std::atan(wc / 2)) * 180 / std::numbers::pi;

    const DisplayFrame margins = ws.Shot("margins.png");
    EXPECT_TRUE(TextShownAt(margins, 298, 20, "Запасы разомкнутой W"_cp866, 1));
    const int valueX = 290 + 6 + 8 * 17;
    EXPECT_TRUE(TextShownAt(margins, valueX, 38, FormatScientific(3, 10), 1));
    EXPECT_TRUE(TextShownAt(margins, valueX, 52, FormatScientific(20 * std::log10(3.0), 10), 1));
    EXPECT_TRUE(TextShownAt(margins, valueX, 66, FormatScientific(std::sqrt(2.0), 10), 1));
    EXPECT_TRUE(TextShownAt(margins, valueX, 80, FormatScientific(pm, 10), 1));
    EXPECT_TRUE(TextShownAt(margins, valueX, 94, FormatScientific(wc, 10), 1));
    // The crossings are marked in white on the curve, away from the panel.
    EXPECT_GT(CountColour(margins, {57, 16, 288, 313}, 15), 8);
    EXPECT_EQ(CountDifferences(ws.Shot("closed.png"), ws.Shot("before.png")), 0);

    // F4 brings the cursor to the gain crossover, then to the phase crossover: the read-out's x
    // is the pixel column's frequency (x from 0.5 to 3 over 465 columns).
    const auto columnFrequency = [](double w) {
        const double scale = 465 / 2.5;
        return std::round(w * scale - 0.5 * scale) / scale + 0.5;
    };
    EXPECT_TRUE(
        TextShownAt(ws.Shot("first.png"), 546, 260, FormatScientific(columnFrequency(wc), 10), 1));
    EXPECT_TRUE(TextShownAt(ws.Shot("second.png"), 546, 260,
                            FormatScientific(columnFrequency(std::sqrt(2.0)), 10), 1));
}

}  // namespace
}  // namespace vorelin
