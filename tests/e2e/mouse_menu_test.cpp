// The mouse in the menus, through the real program and vorelin-replay's mouse tokens: the same
// pictures and files as the keys give.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/cp866.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ExpectSameShots;
using e2e::TextShownAt;

// The middle of main menu item i (items 175 + 23 (i - 1), 15 rows, x 323..528).
std::string MainItem(int item) {
    return std::to_string(420) + " " + std::to_string(175 + 23 * (item - 1) + 7);
}

TEST(MouseMenuE2E, MainMenuFollowsThePointerTheWheelAndTheClickAsItsKeys) {
    e2e::Workspace byKeys;
    e2e::Menu main = e2e::MainMenu();
    ASSERT_EQ(byKeys
                  .Run(e2e::Script() << main.MoveTo("Переходные процессы") << "shot three.png "
                                     << main.MoveTo("Частотные характеристики")
                                     << "shot two.png Enter shot refused.png Esc "
                                     << main.MoveTo("Выход") << "shot six.png Enter")
                  .exitCode,
              0);
    e2e::Workspace byMouse;
    const e2e::RunResult run =
        byMouse.Run("move " + MainItem(3) +
                    " shot three.png\n"
                    "move 100 300 move 420 193 move 530 198\n"  // off the items: nothing changes
                    "wheel 1 shot two.png\n"
                    "click " +
                    MainItem(2) +
                    " shot refused.png\n"
                    "click 5 5\n"  // the message goes with a click anywhere
                    "move " +
                    MainItem(6) + " shot six.png click " + MainItem(6) +
                    "\n"
                    "shot never.png\n");  // the program has ended: no more waits
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"three.png", "two.png", "refused.png", "six.png"});
    EXPECT_TRUE(TextShownAt(byMouse.Shot("refused.png"), 332, 175 + 23,
                            "Частотные характеристики"_cp866, 14));
    EXPECT_FALSE(byMouse.Exists("never.png"));
    // "Выход" was chosen by the click: the model was saved as by the keys.
    EXPECT_EQ(byMouse.ReadFile("vorelin.str"), byKeys.ReadFile("vorelin.str"));
}

// The model editor's menu and the analysis screens' menus share one cursor: its items from
// y = 37, 15 rows each, x 527..632.
TEST(MouseMenuE2E, AnalysisMenuItemsAreChosenByAClick) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    const std::string load = e2e::kLoadAndTransform;
    e2e::Menu frequency = e2e::FrequencyMenu();
    ASSERT_EQ(byKeys
                  .Run(e2e::Script() << load << e2e::MainMenu().Choose("Частотные характеристики")
                                     << frequency.MoveTo("Расчет___") << "shot moved.png "
                                     << frequency.Choose("Оптима___") << "shot back.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(load + "click " + MainItem(2) +
                                           " move 580 74 shot moved.png click 580 149 "
                                           "shot back.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"moved.png", "back.png"});
}

// Below a screen's menu "F10:Помощь" (x = 540, y = 333) is F10: the help of the item, which a
// click takes away again.
TEST(MouseMenuE2E, TheHelpKeyBelowAMenuIsClicked) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    for (const e2e::Workspace* ws : {&byKeys, &byMouse}) {
        ws->InstallHelpFile();
        ws->InstallExampleModels();
    }
    const std::string load = e2e::kLoadAndTransform;
    ASSERT_EQ(byKeys
                  .Run(e2e::Script() << load << e2e::MainMenu().Choose("Частотные характеристики")
                                     << e2e::FrequencyMenu().MoveTo("Частота__")
                                     << "F10 shot help.png Esc shot back.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(load + "click " + MainItem(2) +
                                           " move 580 59 click 560 338 shot help.png click 10 10 "
                                           "shot back.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"help.png", "back.png"});
}

// The frequency screen: the kind list (bars from y = 39 + 15 kind) chosen by a click, a click
// outside it is Esc, the range typed, the curve computed and its table paged with the wheel.
TEST(MouseMenuE2E, ChoiceListsAndTablePagesAnswerTheMouse) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    const std::string load =
        std::string(e2e::kLoadAndTransform) + e2e::MainMenu().Choose("Частотные характеристики");
    // Esc in the kind list keeps the kind it opened on, where it opens again.
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string kinds = e2e::Script()
                              << frequency.Choose("Диаграммa")
                              << e2e::FrequencyKindList().MoveTo("Вещественно-Частотная")
                              << "shot list.png Esc " << frequency.Choose("Диаграммa")
                              << e2e::FrequencyKindList().Choose("Амплитудно-Частотная");
    // From "Диаграммa", in both runs.
    const std::string range = e2e::Script()
                              << frequency.Choose("Частота__") << "\"0\" Enter \"10\" Enter "
                              << frequency.Choose("Расчет___");
    ASSERT_EQ(byKeys
                  .Run(e2e::Script()
                       << load << kinds << range << frequency.Choose("Таблица__")
                       << "PgDn PgDn PgDn shot table4.png PgUp shot table3.png Esc shot back.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(
        load + "click 580 44 move 400 76 shot list.png click 200 300 click 580 44 click 400 106 " +
        range +
        "click 580 119 wheel -3 shot table4.png wheel 1 shot table3.png click 600 100 "
        "shot back.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"list.png", "table4.png", "table3.png", "back.png"});
}

// The optimisation screen by clicks: its menu (items from y = 37, 15 apart), the binding, the
// method list (Gauss at y = 99), the limits table (cells 104 pixels apart from x = 160, rows 14
// apart from y = 72; a click outside is Esc), the plot's limits, and a desired point placed by
// a click: the point nearest the pointer's column, the cursor at its row.
TEST(MouseMenuE2E, TheOptimisationScreensTablesAndDesiredPointsAnswerTheMouse) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    for (const e2e::Workspace* ws : {&byKeys, &byMouse}) {
        ws->InstallHelpFile();
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                                   ws->PathOf("feedback.mod"));
    }
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string curve = e2e::Script()
                              << e2e::kLoadAndTransform
                              << e2e::MainMenu().Choose("Частотные характеристики")
                              << frequency.Choose("Диаграммa")
                              << e2e::FrequencyKindList().Choose("Амплитудно-Частотная")
                              << frequency.Choose("Частота__") << "\"0\" Enter \"10\" Enter "
                              << frequency.Choose("Расчет___");
    e2e::Menu tuning = e2e::TuningMenu();
    ASSERT_EQ(byKeys
                  .Run(e2e::Script()
                       << curve << frequency.Choose("Оптима___") << tuning.Choose("Параметры")
                       << "Right Enter F1 F2 " << tuning.Choose("Метод____")
                       << e2e::MethodList().Choose("Гаусс") << tuning.Choose("Пределы__")
                       << "\"0.1\" Right \"10\" Right \"0.5\" shot limits.png Esc "
                       << tuning.Choose("Желаемая_")
                       << "Down Right \"1\" Esc repeat 5 Right repeat 16 Down F2 shot point.png")
                  .exitCode,
              0);
    const e2e::RunResult run =
        byMouse.Run(curve +
                    "click 580 149 click 580 44 click 96 18 click 96 18 F1 F2 "
                    "click 580 59 click 540 105 "
                    "click 580 74 \"0.1\" click 300 76 \"10\" click 400 76 \"0.5\" shot limits.png "
                    "click 20 300 "
                    "click 580 89 click 300 90 \"1\" click 20 300 "
                    "click 78 175 F2 shot point.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"limits.png", "point.png"});
}

}  // namespace
}  // namespace vorelin
