// The analyses from the person's side: the feedback example loaded from the model library and
// transformed, its amplitude-frequency characteristic and its step response drawn, read with
// the locator and listed, and a computation refused for a wrong range. Curves and read-outs
// are checked against the closed forms of 2 / (s^2 + 6s + 5) = 2 / ((s + 1)(s + 5)).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountColour;
using e2e::CountDifferences;
using e2e::kLoadAndTransform;
using e2e::TextShownAt;

// |W(jw)| and the unit step response of 2 / ((s + 1)(s + 5)).
double Amplitude(double w) {
    return 2 / std::sqrt((5 - w * w) * (5 - w * w) + 36 * w * w);
}
double StepResponse(double t) {
    return 0.4 - 0.5 * std::exp(-t) + 0.1 * std::exp(-5 * t);
}

// The graph's mapping for limits x0..x1, y0..y1 onto columns 55..520 and rows 315..15.
struct Mapping {
    Mapping(double x0, double x1, double y0, double y1)
        : scaleX(465 / (x1 - x0)),
          scaleY(300 / (y1 - y0)),
          originX(std::lround(55 - scaleX * x0)),
          originY(std::lround(315 + scaleY * y0)) {}
    int Column(double x) const { return static_cast<int>(originX + std::lround(x * scaleX)); }
    int Row(double y) const { return static_cast<int>(originY - std::lround(y * scaleY)); }
    double X(int column) const { return (column - originX) / scaleX; }
    double Y(int row) const { return (originY - row) / scaleY; }
    double scaleX, scaleY;
    long originX, originY;
};

// Whether a pixel of one of the colours lies within `reach` pixels of (x, y).
bool ColourNear(const DisplayFrame& frame, int x, int y, std::vector<int> colours, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int c : colours) {
                if (ColourAt(frame, x + dx, y + dy) == c)
                    return true;
            }
        }
    }
    return false;
}

std::string Repeat(int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += key + " ";
    return keys;
}

// The keys that bring the locator's cursor from its start (55, 15) onto a pixel: steps of 10
// first, then F1 and single pixels.
std::string LocatorKeysTo(int column, int row) {
    const int dx = column - 55;
    const int dy = row - 15;
    return Repeat(dx / 10, "Right") + Repeat(dy / 10, "Down") + "F1 " + Repeat(dx % 10, "Right") +
           Repeat(dy % 10, "Down");
}

class AnalysisE2E : public ::testing::Test {
  protected:
    AnalysisE2E() {
        ws.InstallHelpFile();
        const std::filesystem::path model =
            std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod";
        std::filesystem::copy_file(model, ws.PathOf("feedback.mod"));
    }
    e2e::Workspace ws;
};

// The locator's cursor follows the mouse over the plot area as the arrows would bring it there,
// and reads the same values; the menu items are clicked.
TEST_F(AnalysisE2E, TheLocatorsCursorFollowsTheMouse) {
    const Mapping map(0, 10, Amplitude(10), Amplitude(0));
    const int column = map.Column(1);
    const int row = map.Row(Amplitude(1));
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string draw =
        e2e::Script() << kLoadAndTransform << e2e::MainMenu().Choose("Частотные характеристики")
                      << frequency.Choose("Диаграммa")
                      << e2e::FrequencyKindList().Choose("Амплитудно-Частотная")
                      << frequency.Choose("Частота__") << "\"0\" Enter \"10\" Enter "
                      << frequency.Choose("Расчет___");
    ASSERT_EQ(ws.Run(draw + frequency.Choose("Локатор__") + LocatorKeysTo(column, row) +
                     " F1 shot locator.png Left F1 Left shot left.png Esc shot after.png")
                  .exitCode,
              0);
    e2e::Workspace byMouse;
    byMouse.InstallHelpFile();
    std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                               byMouse.PathOf("feedback.mod"));
    // Off the plot area the mouse does nothing; the locator is item 5 of the menu (y = 97).
    const e2e::RunResult run = byMouse.Run(
        draw + "click 580 104 move 30 200 move 600 300 move " + std::to_string(column) + " " +
        std::to_string(row) + " shot locator.png move " + std::to_string(column - 11) + " " +
        std::to_string(row) + " shot left.png Esc shot after.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* shot : {"locator.png", "left.png", "after.png"})
        EXPECT_EQ(CountDifferences(ws.Shot(shot), byMouse.Shot(shot)), 0) << shot;
}

TEST_F(AnalysisE2E, AmplitudeCharacteristicIsDrawnReadWithTheLocatorAndListed) {
    const Mapping map(0, 10, Amplitude(10), Amplitude(0));
    const int column = map.Column(1);
    const int row = map.Row(Amplitude(1));
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string script =
        e2e::Script() << kLoadAndTransform << e2e::MainMenu().Choose("Частотные характеристики")
                      << "shot open.png\n"
                      << frequency.Choose("Диаграммa")
                      << e2e::FrequencyKindList().Choose("Амплитудно-Частотная") << "\n"
                      << frequency.Choose("Частота__") << "\"0\" Enter \"10\" Enter\n"
                      << frequency.Choose("Расчет___") << "shot curve.png\n"
                      << frequency.Choose("Локатор__") << LocatorKeysTo(column, row)
                      << " shot locator.png Esc shot after.png\n"
                      << frequency.Choose("Таблица__")
                      << "shot table1.png PgDn PgDn PgDn shot table4.png Esc\n"
                      << frequency.Choose("Глав.меню") << "shot title.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame open = ws.Shot("open.png");
    EXPECT_TRUE(TextShownAt(open, 200, 0, " Амплитудно-Фазовая хар-ка "_cp866, 15));
    EXPECT_EQ(CountColour(open, {56, 16, 519, 314}, 14), 0);

    const DisplayFrame curve = ws.Shot("curve.png");
    EXPECT_TRUE(TextShownAt(curve, 200, 0, " Амплитудно-Частотная хар-ка "_cp866, 15));
    // Every point of the closed form lies on the yellow curve.
    for (int i = 0; i <= 100; ++i) {
        const double w = 0.1 * i;
        EXPECT_TRUE(ColourNear(curve, map.Column(w), map.Row(Amplitude(w)), {14}, 1)) << w;
    }
    // Nothing yellow far from it: along each column the curve stays between its neighbours.
    for (int x = 57; x <= 518; x += 3) {
        const double w0 = map.X(x - 1);
        const double w1 = map.X(x + 1);
        const int top = map.Row(Amplitude(w0)) - 2;
        const int bottom = map.Row(Amplitude(w1)) + 2;
        EXPECT_EQ(CountColour(curve, {x, 15, x, top - 1}, 14), 0) << x;
        EXPECT_EQ(CountColour(curve, {x, bottom + 1, x, 315}, 14), 0) << x;
    }
    // The exponents of the scale: x up to 10 is labelled up to 1.000 times 10^1.
    EXPECT_TRUE(TextShownAt(curve, 250, 333, "1", 11));
    EXPECT_TRUE(TextShownAt(curve, 470, 333, "0", 11));

    // The locator on the curve at w = 1 reads the point back.
    const DisplayFrame locator = ws.Shot("locator.png");
    EXPECT_TRUE(TextShownAt(locator, 544, 237, " Локатор"_cp866, 11));
    EXPECT_TRUE(TextShownAt(locator, 546, 260, FormatScientific(map.X(column), 10), 1));
    EXPECT_TRUE(TextShownAt(locator, 546, 275, FormatScientific(map.Y(row), 10), 1));
    // Esc takes the panel and the pointer away and leaves the curve as it was.
    const DisplayFrame after = ws.Shot("after.png");
    EXPECT_EQ(CountDifferences(after, curve, {0, 0, 520, 349}), 0);
    EXPECT_EQ(CountColour(after, {525, 235, 635, 315}, 0), 111 * 81);

    // The table lists w and |W(jw)|: 25 rows on page 1, rows 76..101 on page 4.
    const DisplayFrame table1 = ws.Shot("table1.png");
    const DisplayFrame table4 = ws.Shot("table4.png");
    const auto rowText = [](double w) {
        return FormatScientific(w, 10) + "   " + FormatScientific(Amplitude(w), 10);
    };
    EXPECT_TRUE(TextShownAt(table1, 136, 1, "   Частота       Модуль               "_cp866, 0));
    EXPECT_TRUE(TextShownAt(table1, 144, 15, rowText(0), 14));
    EXPECT_TRUE(TextShownAt(table1, 144, 15 + 12 * 10, rowText(1), 14));
    EXPECT_TRUE(TextShownAt(table1, 144, 15 + 12 * 24, rowText(2.4), 14));
    EXPECT_TRUE(TextShownAt(table4, 144, 15, rowText(7.5), 14));
    EXPECT_TRUE(TextShownAt(table4, 144, 15 + 12 * 25, rowText(10), 14));

    // "Глав.меню": the title screen with the item that opened the screen.
    const DisplayFrame title = ws.Shot("title.png");
    EXPECT_TRUE(TextShownAt(title, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));
    EXPECT_TRUE(TextShownAt(title, 332, 198, "Частотные характеристики"_cp866, 14));
}

TEST_F(AnalysisE2E, StepResponseIsDrawnWithItsSettlingBandAndListed) {
    // 1000 steps of 0.00625 from 0 to 6.25, every tenth stored: t = 0, 0.0625, ..., 6.25.
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script =
        e2e::Script() << kLoadAndTransform << e2e::MainMenu().Choose("Переходные процессы") << "\n"
                      << transient.Choose("Время____") << "\"6.25\" Enter\n"
                      << transient.Choose("Шаг______") << "\"0.00625\" Enter\n"
                      << transient.Choose("Расчет___") << "shot curve.png\n"
                      << transient.Choose("Таблица__") << "shot table1.png Esc\n"
                      << transient.Choose("Глав.меню") << "shot title.png\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The response settles along the top of the field, so the top limit lies four pixels above
    // its largest value, clear of the frame.
    const Mapping map(0, 6.25, 0, StepResponse(6.25) * (1 + 4.0 / 292));
    const DisplayFrame curve = ws.Shot("curve.png");
    EXPECT_TRUE(TextShownAt(curve, 250, 0, " Переходной процесс "_cp866, 15));
    // The curve is yellow, and green where the red band lies over it in exclusive-or.
    for (int k = 0; k <= 100; ++k) {
        const double t = 0.0625 * k;
        EXPECT_TRUE(ColourNear(curve, map.Column(t), map.Row(StepResponse(t)), {14, 10}, 2)) << t;
    }
    // The band runs from 0.95 of the final value 0.4 up to the top of the graph; blue turns
    // magenta under it.
    const int bandTop = map.Row(StepResponse(6.25));
    const int bandBottom = map.Row(0.38);
    EXPECT_EQ(ColourAt(curve, 100, bandTop + 2), 5);
    EXPECT_EQ(ColourAt(curve, 100, bandBottom - 2), 5);
    EXPECT_EQ(ColourAt(curve, 100, bandBottom + 3), 1);
    // The calculation panel is gone once the curve is drawn.
    EXPECT_EQ(CountColour(curve, {525, 235, 635, 315}, 0), 111 * 81);

    // The table lists t and y; the Euler values agree with the closed form within 1 %.
    const DisplayFrame table = ws.Shot("table1.png");
    EXPECT_TRUE(TextShownAt(table, 136, 1, "     Время                Выход       "_cp866, 0));
    EXPECT_TRUE(TextShownAt(table, 160, 15,
                            FormatScientific(0, 12) + "       " + FormatScientific(0, 12), 14));
    for (int k : {8, 16, 24}) {
        const double t = 0.0625 * k;
        const int y = 15 + 12 * k;
        EXPECT_TRUE(TextShownAt(table, 160, y, FormatScientific(t, 12), 14)) << t;
        // The output's sign, first digits and exponent.
        const std::string exact = FormatScientific(StepResponse(t), 12);
        bool leadingDigitsShown = false;
        for (int permille = -10; permille <= 10; ++permille) {
            const double nearValue = StepResponse(t) * (1 + permille / 1000.0);
            const std::string near = FormatScientific(nearValue, 12);
            leadingDigitsShown =
                leadingDigitsShown || TextShownAt(table, 160 + 8 * 19, y, near.substr(0, 5), 14);
        }
        EXPECT_TRUE(leadingDigitsShown) << t << " " << exact;
    }

    const DisplayFrame title = ws.Shot("title.png");
    EXPECT_TRUE(TextShownAt(title, 332, 221, "Переходные процессы"_cp866, 14));
}

TEST_F(AnalysisE2E, WrongRangeIsRefusedWithItsMessageAndTheScreenStaysAsItWas) {
    // The range starts out empty: 0 to 0.
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string script = e2e::Script() << kLoadAndTransform
                                             << e2e::MainMenu().Choose("Частотные характеристики")
                                             << frequency.MoveTo("Расчет___")
                                             << "shot before.png\n"
                                                "Enter shot refused.png Space shot back.png\n"
                                             << frequency.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame refused = ws.Shot("refused.png");
    const MessageId range = MessageId::WrongFrequencyRange;
    EXPECT_TRUE(TextShownAt(refused, 48 + FindMessage(range)->column, 145, MessageText(range), 15));
    EXPECT_EQ(ColourAt(refused, 48 + 16, 150), 15);  // the panel's frame
    // Once the message is gone the screen is as it was.
    const DisplayFrame before = ws.Shot("before.png");
    const DisplayFrame back = ws.Shot("back.png");
    EXPECT_EQ(CountDifferences(before, back), 0);
    EXPECT_EQ(CountColour(back, {56, 16, 519, 314}, 14), 0);
}

}  // namespace
}  // namespace vorelin
