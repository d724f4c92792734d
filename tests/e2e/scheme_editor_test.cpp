// The scheme editor from the person's side: the key list and status line it brings up, blocks
// of every kind drawn on the grid by keys, the exit checks with their messages, clearing, and
// the scheme that vorelin.str keeps afterwards.

#include <gtest/gtest.h>

#include <string>

#include "core/cp866.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "graphics/kernel.h"
#include "tests/e2e/e2e_support.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::TextShownAt;

// Exclusive-or in white over the blue grid field gives yellow; over a grey node dot, light grey.
constexpr int kFigureOnGrid = 15 ^ 1;
constexpr int kFigureOnDot = 15 ^ 8;
constexpr int kGridColour = 1;
// A yellow mark drawn exclusive-or over blue.
constexpr int kMarkOnGrid = 14 ^ 1;

constexpr e2e::PixelRect kGridField{0, 0, 480, 320};

// The key list's lines are 13 pixels apart, so each line's background covers the bottom row
// of the 14-row cells above it: compare the upper 13 rows of the glyphs only.
bool ListLineShownAt(const DisplayFrame& frame, int x, int y, std::string_view cp866Text,
                     int colour) {
    GraphicsKernel glyphs;
    OpenGraphics(glyphs, 1);
    SetBackground(glyphs, 0);
    MoveTo(glyphs, 0, 0);
    OutText(glyphs, cp866Text);
    for (int dy = 0; dy < 13; ++dy) {
        for (int dx = 0; dx < 8 * static_cast<int>(cp866Text.size()); ++dx) {
            const bool glyph = glyphs.PagePixel(0, dx, dy) == 15;
            if (glyph != (ColourAt(frame, x + dx, y + dy) == colour))
                return false;
        }
    }
    return true;
}

SchemeModel SavedScheme(const e2e::Workspace& ws) {
    SchemeModel saved;
    EXPECT_EQ(LoadStructure(saved, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
    return saved;
}

TEST(SchemeEditorE2E, BlocksOfEveryKindAreDrawnByKeysAndKept) {
    e2e::Workspace ws;
    const e2e::RunResult run = ws.Run(R"(
Enter F1 shot entered.png
F7                    # input on A0
Right F1              # A0 -> B0 linear
Right F2              # B0 -> C0 inverter
Right F3              # C0 -> D0 short line
Right F5              # D0 -> E0 macro-block
F4 Down Down F4       # E0 -> E2 long line
F8 shot drawn.png     # output on E2
Esc F7                # the checks pass; the model editor goes back to the main menu
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame entered = ws.Shot("entered.png");
    const char* const actions[] = {"Линейный блок", "Инвертер", "Линия(коротк.)", "Линия(длинная)",
                                   "Макроблок",     "Удаление", "Вход схемы",     "Выход схемы"};
    for (int i = 1; i <= 8; ++i) {
        const int y = 20 + 13 * (i - 1);
        EXPECT_TRUE(ListLineShownAt(entered, 490, y, "F" + std::to_string(i) + ":", 14)) << i;
        EXPECT_TRUE(ListLineShownAt(entered, 514, y, Utf8ToCp866(actions[i - 1]), 0)) << i;
    }
    EXPECT_TRUE(TextShownAt(entered, 8, 330,
                            "          F10:          ↑↓→←:          F9:           Esc:"_cp866, 11));
    EXPECT_TRUE(TextShownAt(entered, 120, 330, "Помощь"_cp866, 14));
    EXPECT_TRUE(TextShownAt(entered, 240, 330, "Маркер"_cp866, 14));
    EXPECT_TRUE(TextShownAt(entered, 344, 330, "Очистка"_cp866, 14));
    EXPECT_TRUE(TextShownAt(entered, 464, 330, "Конец"_cp866, 14));
    // The marker on A0, over the node's dot.
    EXPECT_EQ(ColourAt(entered, 18, 14), kFigureOnGrid);
    EXPECT_EQ(ColourAt(entered, 24, 18), kFigureOnDot);
    EXPECT_EQ(ColourAt(entered, 72, 18), 8);

    const DisplayFrame drawn = ws.Shot("drawn.png");
    struct Probe {
        const char* what;
        int x, y, colour;
    };
    const Probe probes[] = {
        {"linear box", 24 + 24, 18, kFigureOnGrid},
        {"linear notch", 24 + 32, 18, kGridColour},
        {"inverter hollow", 72 + 24, 18 - 4, kGridColour},
        {"inverter bar", 72 + 24, 18, kFigureOnGrid},
        {"short line", 120 + 20, 18, kFigureOnGrid},
        {"short line above", 120 + 20, 18 - 3, kGridColour},
        {"macro-block hole", 168 + 24, 18, kGridColour},
        {"macro-block box", 168 + 16, 18 - 6, kFigureOnGrid},
        {"long line", 216, 40, kFigureOnGrid},
        {"long line over E1", 216, 50, kFigureOnDot},
        {"input mark", 24 - 7, 18 - 5, kMarkOnGrid},
        {"output mark", 216 + 7, 82 - 5, kMarkOnGrid},
        {"marker on E2", 216 - 6, 82 + 4, kFigureOnGrid},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(ColourAt(drawn, p.x, p.y), p.colour) << p.what;

    const SchemeModel saved = SavedScheme(ws);
    ASSERT_EQ(saved.BlockCount, 5);
    EXPECT_EQ(saved.Blocks[1], (Block{1, 2, BlockKind::Linear}));
    EXPECT_EQ(saved.Blocks[2], (Block{2, 3, BlockKind::Inverter}));
    EXPECT_EQ(saved.Blocks[3], (Block{3, 4, BlockKind::ShortLine}));
    EXPECT_EQ(saved.Blocks[4], (Block{4, 5, BlockKind::MacroBlock}));
    EXPECT_EQ(saved.Blocks[5], (Block{5, 25, BlockKind::LongLine}));
    EXPECT_EQ(saved.InputNode, 1);
    EXPECT_EQ(saved.OutputNode, 25);
}

TEST(SchemeEditorE2E, EscShowsWhatIsWrongAndLeavesOnlyWhenTheSchemeIsRight) {
    e2e::Workspace ws;
    const e2e::RunResult run = ws.Run(R"(
Enter F1
Esc shot unmarked.png "q"
F7 Right F1 F8 Right F1     # A0 -> B0 -> C0, but the output is on B0
shot before.png
Esc shot dangling.png "q" shot flashed.png
F6                          # the marker came from B0 to C0: delete that block
Esc F7
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EXPECT_TRUE(TextShownAt(ws.Shot("unmarked.png"), 96, 145,
                            "Не определены вход и/или выход схемы"_cp866, 15));
    EXPECT_TRUE(TextShownAt(ws.Shot("dangling.png"), 96, 145,
                            " Неправильное соединение в узле схемы"_cp866, 15));
    // The panel is gone and C0 has flashed an even number of times.
    EXPECT_EQ(e2e::CountDifferences(ws.Shot("before.png"), ws.Shot("flashed.png")), 0);

    const SchemeModel saved = SavedScheme(ws);
    ASSERT_EQ(saved.BlockCount, 1);
    EXPECT_EQ(saved.Blocks[1], (Block{1, 2, BlockKind::Linear}));
    EXPECT_EQ(saved.OutputNode, 2);
}

TEST(SchemeEditorE2E, AWrappedBlockComesBackAfterARestartAndF9ClearsIt) {
    e2e::Workspace ws;
    // Right from K0 wraps to A0: a linear block from K0 to A0. The script ends in the editor;
    // the quit request still saves the scheme.
    ASSERT_EQ(ws.Run("Enter F1 shot empty.png repeat 10 Right F1").exitCode, 0);
    SchemeModel saved = SavedScheme(ws);
    ASSERT_EQ(saved.BlockCount, 1);
    EXPECT_EQ(saved.Blocks[1], (Block{10, 1, BlockKind::Linear}));

    const e2e::RunResult run = ws.Run("Enter F1 shot loaded.png F9 shot cleared.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The model editor draws the scheme it loaded: the box points left from K0.
    const DisplayFrame loaded = ws.Shot("loaded.png");
    EXPECT_EQ(ColourAt(loaded, 456 - 24, 18), kFigureOnGrid);
    EXPECT_EQ(ColourAt(loaded, 24 + 24, 18), kGridColour);
    EXPECT_EQ(e2e::CountDifferences(ws.Shot("empty.png"), ws.Shot("cleared.png"), kGridField), 0);
    EXPECT_EQ(SavedScheme(ws).BlockCount, 0);
}

}  // namespace
}  // namespace vorelin
