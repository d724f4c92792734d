// The program from the person's side: start, the title screen, the main menu, the refusal of the
// analyses before a transformation, and the exit that keeps the model.

#include <gtest/gtest.h>

#include <string>

#include "core/cp866.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountColour;
using e2e::CountDifferences;
using e2e::TextShownAt;

// Items are numbered from 1 to 6, top to bottom. The helpers below and the loops in the tests use
// these numbers, so 0 and -1 stay free for HighlightedItem's special results.
constexpr int kItemCount = 6;
// Item tops lie 23 pixels apart: item 1 starts at row 175, item 6 at 175 + 23 * 5 = 290.
int ItemTop(int item) {
    return 175 + 23 * (item - 1);
}

// A pixel of an item's grey face away from its text: light blue under the bar, grey elsewhere.
int ItemFaceColour(const DisplayFrame& frame, int item) {
    // The longest item text checked here has 24 characters of 8 pixels from x = 332, so it ends at
    // 523; column 526 lies just past it and reads the face, not a letter.
    return ColourAt(frame, 526, ItemTop(item) + 7);
}

// Gives the number of the item under the bar, 0 when no item is lit, and -1 when two are lit or a
// face has neither colour. A single comparison with the expected number therefore also checks that
// the other five faces are grey.
int HighlightedItem(const DisplayFrame& frame) {
    int found = 0;
    for (int item = 1; item <= kItemCount; ++item) {
        if (ItemFaceColour(frame, item) == 9) {
            if (found != 0)
                return -1;
            found = item;
        } else if (ItemFaceColour(frame, item) != 7) {
            return -1;
        }
    }
    return found;
}

// The workspace starts without a structure file and the script never chooses the exit item, so the
// file read at the end comes from the save made when the script runs out.
TEST(MainMenuE2E, FirstStartShowsTheTitleWithItemOneAndSavesAnEmptyModel) {
    e2e::Workspace ws;
    const e2e::RunResult run = ws.Run("shot title.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame title = ws.Shot("title.png");
    EXPECT_EQ(HighlightedItem(title), 1);
    EXPECT_TRUE(TextShownAt(title, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));
    EXPECT_TRUE(
        TextShownAt(title, 130, 90, "Программа для персонального компьютера IBM PC/AT"_cp866, 1));
    EXPECT_TRUE(TextShownAt(title, 270, 105, "Версия 2.1"_cp866, 1));
    // Under the bar the black item text turns yellow.
    EXPECT_TRUE(TextShownAt(title, 332, ItemTop(1), "Редактор модели"_cp866, 14));
    EXPECT_TRUE(TextShownAt(title, 332, ItemTop(2), "Частотные характеристики"_cp866, 0));
    EXPECT_TRUE(TextShownAt(title, 332, ItemTop(6), "Выход"_cp866, 0));
    // The panels: grey title panel, black around, raised edges.
    EXPECT_EQ(ColourAt(title, 10, 10), 0);
    EXPECT_EQ(ColourAt(title, 120, 60), 7);
    EXPECT_EQ(ColourAt(title, 87, 60), 15);  // left band of the raised title panel
    EXPECT_EQ(ColourAt(title, 553, 60), 8);  // right band

    const std::optional<std::string> saved = ws.ReadFile("vorelin.str");
    // Stops the test before the optional is dereferenced if no file was written.
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), 54u);
}

TEST(MainMenuE2E, AnalysesAreRefusedWithMessageSevenAndTheMenuIsRestored) {
    e2e::Workspace ws;
    e2e::Menu main = e2e::MainMenu();
    constexpr const char* kAnalyses[] = {"Частотные характеристики", "Переходные процессы",
                                         "Распределение корней", "Области устойчивости"};
    std::string script;
    // One run covers the four analyses. Item 2 takes kAnalyses[0] and item 5 takes kAnalyses[3],
    // and the item number in each shot's name keeps the pictures apart.
    for (int item = 2; item <= 5; ++item) {
        const std::string n = std::to_string(item);
        // The first shot is taken once the bar has moved but before Enter, so it differs from the
        // last one only if the message leaves something behind or the bar shifts.
        script += main.MoveTo(kAnalyses[item - 2]);
        script += "shot before" + n + ".png Enter shot refused" + n + ".png Space shot after" + n +
                  ".png\n";
    }
    script += main.Choose("Выход");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (int item = 2; item <= 5; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        const std::string n = std::to_string(item);
        const DisplayFrame before = ws.Shot("before" + n + ".png");
        const DisplayFrame refused = ws.Shot("refused" + n + ".png");
        const DisplayFrame after = ws.Shot("after" + n + ".png");
        EXPECT_EQ(HighlightedItem(before), item);
        // The panel, shifted 80 pixels right: black ground, white frame, the message in white.
        EXPECT_TRUE(
            TextShownAt(refused, 80 + 96, 145, "  Не проведено преобразование модели"_cp866, 15));
        // The frame is sampled at x = 96 and x = 544, and the black ground just outside its left
        // side at x = 92.
        EXPECT_EQ(ColourAt(refused, 80 + 16, 150), 15);
        EXPECT_EQ(ColourAt(refused, 80 + 464, 150), 15);
        EXPECT_EQ(ColourAt(refused, 80 + 12, 150), 0);
        EXPECT_EQ(CountDifferences(before, after), 0);
    }
    EXPECT_EQ(ws.ReadFile("vorelin.str")->size(), 54u);
}

TEST(MainMenuE2E, TheBarWrapsBothWaysAndOnlyEnterLeaves) {
    e2e::Workspace ws;
    // The bar goes from 1 up to 6 and back down to 1. Esc, F10, Right and a letter must then leave
    // it there, with the program still running to take the third shot. The last keys go to item 3
    // and press Enter, which without a transformation brings only the refusal.
    const e2e::RunResult run = ws.Run(
        "Up shot up.png Down shot down.png Esc F10 Right \"x\" shot still.png Down Down Enter");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HighlightedItem(ws.Shot("up.png")), 6);
    EXPECT_EQ(HighlightedItem(ws.Shot("down.png")), 1);
    EXPECT_EQ(HighlightedItem(ws.Shot("still.png")), 1);
}

// A chain from node 1 through node 2 to node 3, with blocks filled from index 1. Only the linear
// block gets coefficients; the inverter has none to set.
SchemeModel TwoBlockModel() {
    SchemeModel model;
    model.BlockCount = 2;
    model.Blocks[1] = {1, 2, BlockKind::Linear};
    model.Blocks[2] = {2, 3, BlockKind::Inverter};
    model.Coef[NumeratorRow(1)][1] = 2;
    model.Coef[DenominatorRow(1)][1] = 1;
    model.Coef[DenominatorRow(1)][2] = 0.5;
    model.InputNode = 1;
    model.OutputNode = 3;
    return model;
}

TEST(MainMenuE2E, ARestartBringsTheModelBackButNotTheTransformation) {
    e2e::Workspace ws;
    const SchemeModel model = TwoBlockModel();
    ASSERT_TRUE(SaveStructure(model, ws.PathOf("vorelin.str")));
    // Read before the run, because the program writes the same file again on leaving.
    const std::string before = *ws.ReadFile("vorelin.str");

    e2e::Menu main = e2e::MainMenu();
    const e2e::RunResult run =
        ws.Run(e2e::Script() << main.Choose("Частотные характеристики") << "shot refused.png Esc "
                             << main.Choose("Выход"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(TextShownAt(ws.Shot("refused.png"), 80 + 96, 145,
                            "  Не проведено преобразование модели"_cp866, 15));
    EXPECT_EQ(*ws.ReadFile("vorelin.str"), before);
    // Beyond the equal bytes, loading the file must give back the model built in memory, so the
    // coefficients and the input and output nodes are compared too.
    SchemeModel loaded;
    ASSERT_EQ(LoadStructure(loaded, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
    EXPECT_EQ(loaded, model);
}

TEST(MainMenuE2E, AMalformedStructureFileLeavesTheModelEmptyAndIsKeptAside) {
    e2e::Workspace ws;
    ws.WriteFile("vorelin.str", "not a model");
    // The refused file must not stop the start: the menu appears as usual, and leaving writes an
    // empty model of 54 bytes under the ordinary name.
    const e2e::RunResult run = ws.Run("shot title.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HighlightedItem(ws.Shot("title.png")), 1);
    EXPECT_EQ(ws.ReadFile("vorelin.str")->size(), 54u);
    EXPECT_EQ(ws.ReadFile("vorelin.str.bad"), "not a model");
    // A second refused file goes beside the first.
    ws.WriteFile("vorelin.str", "nor this");
    // An empty script is enough, since the file is read at the start. The first copy must keep its
    // text while the second gets a numbered name.
    ASSERT_EQ(ws.Run("").exitCode, 0);
    EXPECT_EQ(ws.ReadFile("vorelin.str.bad"), "not a model");
    EXPECT_EQ(ws.ReadFile("vorelin.str.bad.1"), "nor this");
}

TEST(MainMenuE2E, AQuitRequestDuringTheMessageStillSavesTheModel) {
    e2e::Workspace ws;
    ASSERT_TRUE(SaveStructure(TwoBlockModel(), ws.PathOf("vorelin.str")));
    const std::string before = *ws.ReadFile("vorelin.str");
    // The script ends while message 7 waits for its key.
    const e2e::RunResult run = ws.Run(e2e::MainMenu().Choose("Частотные характеристики"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(*ws.ReadFile("vorelin.str"), before);
}

}  // namespace
}  // namespace vorelin
