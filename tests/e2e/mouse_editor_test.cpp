// The mouse in the model editor, through the real program and vorelin-replay's mouse tokens: the
// same pictures and files as the keys give.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ExpectSameShots;

// Node (column, row) of the scheme grid: columns A.. 48 pixels apart from x = 24, rows 32 apart
// from y = 18.
std::string Node(int column, int row, int offX = 0, int offY = 0) {
    return std::to_string(24 + 48 * column + offX) + " " + std::to_string(18 + 32 * row + offY);
}

TEST(MouseEditorE2E, ClicksOnTheGridWalkTheMarkerAsTheArrowsDo) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    ASSERT_EQ(byKeys
                  .Run("Enter F1 F7 Right F1 Right Down F2 shot placed.png "
                       "repeat 7 Right repeat 8 Down Up F3 shot far.png")
                  .exitCode,
              0);
    // Clicks a little off the nodes still find them; one off the grid and a right click do
    // nothing.
    const std::string clicks = "Enter F1 F7 click " + Node(1, 0, 20, -15) + " F1 click " +
                               Node(2, 1, -23, 15) + " F2 shot placed.png click 470 330 rclick " +
                               Node(0, 0) + " click " + Node(9, 9) + " click " + Node(9, 8) +
                               " F3 shot far.png";
    const e2e::RunResult run = byMouse.Run(clicks);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"placed.png", "far.png"});
    EXPECT_EQ(byMouse.ReadFile("vorelin.str"), byKeys.ReadFile("vorelin.str"));
}

// The editor menu's key bar ("F1:" at x = 16, labels 8 pixels a character on y = 330), the
// scheme editor's key list (F1..F8 from y = 20, 13 apart, x 488..624) and its status line
// ("Esc:" at x = 432, the gap before it blank): a click on a key's label or line is that key.
TEST(MouseEditorE2E, ClicksOnKeyBarsAndTheKeyListAreTheirKeys) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    ASSERT_EQ(byKeys
                  .Run("Enter F3 Enter shot loaded.png F1 F7 Right F1 shot placed.png Esc "
                       "shot refused.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(
        "Enter click 230 335 Enter shot loaded.png click 20 335 click 500 103 click " + Node(1, 0) +
        " click 600 25 shot placed.png click 420 335 click 440 335 shot refused.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"loaded.png", "placed.png", "refused.png"});
    EXPECT_EQ(byMouse.ReadFile("vorelin.str"), byKeys.ReadFile("vorelin.str"));
}

// F6 on the editor's bar (x = 480) reduces the model; the result window's bar (" Esc:Гл.Меню
// F1:Макро   F2:Возврат " at x = 96, y = 335) answers a click on F2 and on Esc.
TEST(MouseEditorE2E, TheResultWindowsKeysAreClicked) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    ASSERT_EQ(byKeys
                  .Run("Enter F3 Enter F6 shot result.png F2 shot editor.png F6 Esc "
                       "shot title.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(
        "Enter F3 Enter click 490 335 shot result.png click 320 340 shot editor.png "
        "click 490 335 click 200 340 click 110 340 shot title.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"result.png", "editor.png", "title.png"});
}

// The library list: names in 4 columns 112 pixels apart from x = 16, rows 15 apart from y = 131.
std::string LibraryCell(int column, int row) {
    return std::to_string(16 + 112 * column + 50) + " " + std::to_string(131 + 15 * row + 7);
}

TEST(MouseEditorE2E, TheLibraryListFollowsThePointerAndAClickLoadsOrCloses) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    ASSERT_EQ(byKeys
                  .Run("Enter F3 Right Right shot bar.png Left Right Enter F6 shot loaded.png Esc "
                       "Enter F3 Esc shot closed.png")
                  .exitCode,
              0);
    const e2e::RunResult run =
        byMouse.Run("Enter F3 move " + LibraryCell(2, 0) + " shot bar.png move " +
                    LibraryCell(3, 3) + " move 300 200 click " + LibraryCell(2, 0) +
                    " F6 shot loaded.png Esc Enter F3 click 600 20 "
                    "shot closed.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"bar.png", "loaded.png", "closed.png"});
    EXPECT_EQ(byMouse.ReadFile("vorelin.str"), byKeys.ReadFile("vorelin.str"));
}

// The root screen's "Параметр_" opens the model editor's binding: the first block is selected,
// Enter opens its coefficients, the field goes down from P0 to Q0, F1 binds it, F2 returns.
TEST(MouseEditorE2E, ABindingIsMadeByClicksOnTheBlockAndTheCoefficient) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    for (const e2e::Workspace* ws : {&byKeys, &byMouse})
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                                   ws->PathOf("feedback.mod"));
    const std::string load =
        std::string(e2e::kLoadAndTransform) + e2e::MainMenu().Choose("Распределение корней");
    ASSERT_EQ(byKeys
                  .Run(load + e2e::RootMenu().Choose("Параметр_") +
                       "Right shot second.png Left Enter Down Down Down Down Down "
                       "Down shot field.png F1 F2 shot bound.png")
                  .exitCode,
              0);
    // The second block B0-C0 runs from x = 72 to 120 on row 0; the first, A0-B0, from 24 to 72.
    // A click on the selected block opens it; the Q0 row is at y = 238; then the bars' keys
    // "F1:Выбор_пар" (x = 256) and "F2:Конец" (x = 552).
    const e2e::RunResult run = byMouse.Run(
        load +
        "click 580 44 click 96 18 shot second.png click 400 200 click 48 18 "
        "click 48 18 click 560 244 shot field.png click 290 335 click 580 335 shot bound.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"second.png", "field.png", "bound.png"});
}

// The model editor's F5 asks for the printer in a box from x = 75 to 395, y = 100 to 150: a
// click on it prints as any key does, a click beside it is Esc.
TEST(MouseEditorE2E, APrinterPromptIsAnsweredByAClick) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    e2e::Workspace refused;
    for (const e2e::Workspace* ws : {&byKeys, &byMouse, &refused})
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                                   ws->PathOf("feedback.mod"));
    ASSERT_EQ(byKeys.Run("Enter F3 Enter F5 Space shot printed.png F7").exitCode, 0);
    ASSERT_EQ(byMouse.Run("Enter F3 Enter F5 click 200 120 shot printed.png F7").exitCode, 0);
    ASSERT_EQ(refused.Run("Enter F3 Enter F5 click 600 300 shot printed.png F7").exitCode, 0);
    ASSERT_TRUE(byKeys.Exists("prn"));
    EXPECT_EQ(byMouse.ReadFile("prn"), byKeys.ReadFile("prn"));
    ExpectSameShots(byKeys, byMouse, {"printed.png"});
    EXPECT_FALSE(refused.Exists("prn"));
}

}  // namespace
}  // namespace vorelin
