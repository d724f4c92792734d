// The root distribution's all-steps view and the named parameter, through the real program:
// the second-order example 4/(p^2 + 2p) closed by unity feedback, its gain bound, so that the
// characteristic polynomial p^2 + 2p + K has the roots -1 +- sqrt(1 - K).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountDifferences;
using e2e::TextShownAt;

// Load and transform the example, open the root distribution screen, bind the numerator's P0
// of its one linear block, take the interval 0..24 and compute; step 1 is then browsed.
std::string ComputeGainLocus() {
    e2e::Menu root = e2e::RootMenu();
    return e2e::Script() << e2e::kLoadAndTransform << e2e::MainMenu().Choose("Распределение корней")
                         << "\n"
                         << root.Choose("Параметр_") << "Enter F1 F2\n"
                         << root.Choose("Пределы__") << "\"0\" Enter \"24\" Enter\n"
                         << root.Choose("Расчет___") << "\n";
}
const std::string kComputeGainLocus = ComputeGainLocus();

// What each step's colour shows as over the blue plot area, first step to last.
constexpr int kStepColoursShown[] = {11, 3, 10, 2, 14, 6, 12, 4, 13, 5};

int ShownColourOfStep(int step) {
    return kStepColoursShown[(step - 1) * 10 / 25];
}

// The roots at step k, K = k - 1.
std::vector<std::complex<double>> RootsOfStep(int step) {
    const double gain = step - 1;
    const std::complex<double> d = std::sqrt(std::complex<double>(1 - gain, 0));
    if (gain == 1)
        return {-1.0};  // the double root is one mark
    return {-1.0 + d, -1.0 - d};
}

class RootAllStepsE2E : public ::testing::Test {
  protected:
    RootAllStepsE2E() {
        ws.InstallHelpFile();
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "second.mod",
                                   ws.PathOf("second.mod"));
    }
    e2e::Workspace ws;
};

// Whether a 3 x 3 box within a pixel of (x, y) differs from `before` by the colour `shown`
// exclusive-or the blue it was drawn over, at all of its nine pixels.
bool SmallMarkNear(const DisplayFrame& after, const DisplayFrame& before, int x, int y, int shown) {
    for (int cy = y - 1; cy <= y + 1; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            bool whole = true;
            for (int dy = -1; dy <= 1 && whole; ++dy)
                for (int dx = -1; dx <= 1 && whole; ++dx)
                    whole = (ColourAt(after, cx + dx, cy + dy) ^
                             ColourAt(before, cx + dx, cy + dy)) == (shown ^ 1);
            if (whole)
                return true;
        }
    }
    return false;
}

TEST_F(RootAllStepsE2E, SpaceShowsEveryStepsRootsAndTogglesBackExactly) {
    const e2e::RunResult run = ws.Run(std::string(kComputeGainLocus) +
                                      "shot browse.png Space shot all.png\n"
                                      "Right Right Left Left Space shot back.png\n"
                                      "Space Esc shot left.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DisplayFrame browse = ws.Shot("browse.png");
    const DisplayFrame all = ws.Shot("all.png");

    // The strip above the panel names the bound coefficient and the view's key.
    EXPECT_TRUE(TextShownAt(browse, 532, 204, "B0-C0 P0", 15));
    EXPECT_TRUE(TextShownAt(browse, 532, 219, "Пробел:Все"_cp866, 11));
    EXPECT_TRUE(TextShownAt(all, 532, 219, "Пробел:Шаг"_cp866, 11));

    // The scale runs over -2..0 and -sqrt(23)..sqrt(23) on the area 55..520 x 15..315.
    const double top = std::sqrt(23.0);
    auto column = [](double re) { return static_cast<int>(std::lround(55 + 465 * (re + 2) / 2)); };
    auto row = [top](double im) {
        return static_cast<int>(std::lround(315 - 300 * (im + top) / (2 * top)));
    };
    int marks = 0;
    for (int step = 2; step <= 25; ++step) {
        for (const std::complex<double>& root : RootsOfStep(step)) {
            ++marks;
            EXPECT_TRUE(SmallMarkNear(all, browse, column(root.real()), row(root.imag()),
                                      ShownColourOfStep(step)))
                << "step " << step << " root " << root;
        }
    }
    // Nothing else changed on the plot area and its frame (the outermost boxes reach onto it):
    // 47 boxes of 9 pixels (step 1 is drawn large).
    EXPECT_EQ(marks, 47);
    EXPECT_EQ(CountDifferences(browse, all, {54, 14, 521, 316}), 9 * marks);

    // Stepping in the view and back, then leaving it: the browse picture as it was.
    EXPECT_EQ(CountDifferences(browse, ws.Shot("back.png")), 0);
    // Esc from the view leaves the browsed step alone, the panel and strip gone.
    const DisplayFrame left = ws.Shot("left.png");
    EXPECT_EQ(CountDifferences(browse, left, {0, 0, 521, 349}), 0);
    EXPECT_EQ(e2e::CountColour(left, {525, 201, 635, 315}, 0), 111 * 115);
}

// The same by the mouse: the strip's key line (y = 219) is Space, the panel foot's lines
// (y = 272, 287, 300) are → ← and Esc, the wheel steps the value.
TEST_F(RootAllStepsE2E, TheBrowseKeysAreClickedAndTheWheelSteps) {
    const std::string keys =
        "shot browse.png Space shot all.png Right Right Left Left Space "
        "shot back.png Space Esc shot left.png";
    const std::string clicks =
        "shot browse.png click 560 225 shot all.png wheel 1 click 560 278 click 560 292 wheel -1 "
        "click 560 225 shot back.png click 560 225 click 560 305 shot left.png";
    ASSERT_EQ(ws.Run(std::string(kComputeGainLocus) + keys).exitCode, 0);
    e2e::Workspace byMouse;
    byMouse.InstallHelpFile();
    std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "second.mod",
                               byMouse.PathOf("second.mod"));
    const e2e::RunResult run = byMouse.Run(std::string(kComputeGainLocus) + clicks);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* shot : {"browse.png", "all.png", "back.png", "left.png"})
        EXPECT_EQ(CountDifferences(ws.Shot(shot), byMouse.Shot(shot)), 0) << shot;
}

}  // namespace
}  // namespace vorelin
