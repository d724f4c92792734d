// The model editor from the person's side: a scheme drawn, its coefficients typed and
// transformed by keys alone, the result read off the screen, and the macro library carrying
// the result into another scheme.

#include <gtest/gtest.h>

#include <string>

#include "core/cp866.h"
#include "core/library_files.h"
#include "core/number_format.h"
#include "core/real6.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using e2e::TextShownAt;

// From the title screen into the model editor, then into the scheme editor: 1/(s+1) from A0 to
// B0, 2/(s+3) from B0 to C0, and the way back from C0 to B0 (no block may run against another
// between the same two nodes) through an inverter down to C1 and two lines by B1; input A0,
// output C0.
constexpr const char* kDrawFeedbackLoop = R"(
Enter            # main menu: model editor
F1               # structure
Right F1         # A0 -> B0 linear
Right F1         # B0 -> C0 linear
Down F2          # C0 -> C1 inverter
Left F3          # C1 -> B1 line
Up F3            # B1 -> B0 line
Left F7          # input on A0
Right Right F8   # output on C0
Esc              # the checks pass: back to the editor's menu
)";

// The parameter step: P0 = 1, Q0 = 1, Q1 = 1 for block 1 and P0 = 2, Q0 = 3, Q1 = 1 for block 2.
constexpr const char* kEnterCoefficients = R"(
F2
Enter "1" repeat 6 Down "1" Down "1" Esc
Right
Enter "2" repeat 6 Down "3" Down "1" Esc
F2
)";

// Expects 2 / (s^2 + 6s + 5) in the result window: numerator and denominator rows by power.
void ExpectFeedbackResult(const DisplayFrame& result) {
    EXPECT_TRUE(TextShownAt(result, 100, 5, " Эквивалентная передаточная функция "_cp866, 11));
    for (int power = 0; power <= 20; ++power) {
        EXPECT_TRUE(TextShownAt(result, 128, 43 + 13 * power, FormatInteger(power, 2), 14))
            << power;
    }
    EXPECT_TRUE(TextShownAt(result, 184, 43, FormatScientific(2, 11), 14));
    EXPECT_TRUE(TextShownAt(result, 288, 43, FormatScientific(5, 11), 14));
    EXPECT_TRUE(TextShownAt(result, 288, 56, FormatScientific(6, 11), 14));
    EXPECT_TRUE(TextShownAt(result, 288, 69, FormatScientific(1, 11), 14));
    // Nothing beyond the degrees.
    EXPECT_EQ(e2e::CountColour(result, {184, 56, 271, 69}, 14), 0);
    EXPECT_EQ(e2e::CountColour(result, {288, 82, 375, 95}, 14), 0);
}

TEST(ModelEditorE2E, FeedbackLoopBuiltByKeysTransformsToTheExpectedFunction) {
    e2e::Workspace ws;
    const std::string script = std::string(kDrawFeedbackLoop) + kEnterCoefficients +
                               "F6 shot result.png Esc shot menu.png " +
                               e2e::MainMenu().Choose("Частотные характеристики") +
                               "shot after.png";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ExpectFeedbackResult(ws.Shot("result.png"));

    // Back on the title screen, and the analyses are no longer refused: item 2 opens the
    // frequency screen instead of the message.
    const DisplayFrame menu = ws.Shot("menu.png");
    EXPECT_TRUE(TextShownAt(menu, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));
    const DisplayFrame after = ws.Shot("after.png");
    EXPECT_FALSE(
        TextShownAt(after, 80 + 96, 145, "  Не проведено преобразование модели"_cp866, 15));
    EXPECT_TRUE(TextShownAt(after, 538, 15, "   Меню"_cp866, 15));

    // The scheme kept in vorelin.str reduces to the same function.
    SchemeModel saved;
    ASSERT_EQ(LoadStructure(saved, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
    ASSERT_EQ(saved.BlockCount, 5);
    EXPECT_EQ(saved.Blocks[3], (Block{3, 13, BlockKind::Inverter}));
    EXPECT_EQ(saved.Blocks[5], (Block{12, 2, BlockKind::ShortLine}));
    EXPECT_EQ(saved.InputNode, 1);
    EXPECT_EQ(saved.OutputNode, 3);
    const TransformResult tf = TransformScheme(saved);
    ASSERT_EQ(tf.status, TransformStatus::Ok);
    ASSERT_EQ(tf.tf.NumDeg, 0);
    ASSERT_EQ(tf.tf.DenDeg, 2);
    EXPECT_EQ(tf.tf.Num[1], 2);
    EXPECT_EQ(tf.tf.Den[1], 1);
    EXPECT_EQ(tf.tf.Den[2], 6);
    EXPECT_EQ(tf.tf.Den[3], 5);
}

TEST(ModelEditorE2E, CoefficientsAModelFileCannotHoldAreRefusedInTheField) {
    // P0 of block 1 is 1. A value beyond what the model file holds (about 2.9e-39 to 1.7e38)
    // beeps and stays in the field for correction; Esc then keeps the old value. A value the
    // file holds is taken as before and the field moves on to P1.
    const struct {
        const char* typed;
        bool refused;
        double stored;
    } cases[] = {
        {"1e300", true, 1},
        {"-2e38", true, 1},
        {"1e-40", true, 1},
        {"1e38", false, RoundToReal6(1e38)},
        {"-3e-39", false, RoundToReal6(-3e-39)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        e2e::Workspace ws;
        const std::string script = std::string(kDrawFeedbackLoop) + kEnterCoefficients +
                                   "F2 Enter \"" + c.typed + "\" Enter shot field.png Esc F2 F7";
        const e2e::RunResult run = ws.Run(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Refused, the text stays in the open field at P0; taken, the field's cursor waits at P1.
        const DisplayFrame field = ws.Shot("field.png");
        EXPECT_TRUE(TextShownAt(field, 540, 160, c.typed, 0));
        EXPECT_EQ(e2e::CountColour(field, {540, 185, 548, 186}, 0) == 18, !c.refused);
        SchemeModel saved;
        ASSERT_EQ(LoadStructure(saved, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
        EXPECT_EQ(saved.Coef[NumeratorRow(1)][1], c.stored);
    }
}

TEST(ModelEditorE2E, SavedMacroStandsForTheWholeLoopInAnotherScheme) {
    e2e::Workspace ws;
    const std::string first =
        std::string(kDrawFeedbackLoop) + kEnterCoefficients + R"(F6 F1 "loop" Enter)";
    ASSERT_EQ(ws.Run(first).exitCode, 0);
    ASSERT_TRUE(ws.Exists("loop.mac"));

    // A new scheme of one macro-block from A0 to B0, its rows from the macro library.
    const std::string second = R"(
Enter F1 F9
Right F5 Left F7 Right F8 Esc
F2 Enter "nomacro" Enter shot library.png Enter F2
F6 shot result.png Esc
)";
    const e2e::RunResult run = ws.Run(second);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(TextShownAt(ws.Shot("library.png"), 24, 132, "loop.mac", 14) ||
                TextShownAt(ws.Shot("library.png"), 24, 132, "loop.mac", 0));
    ExpectFeedbackResult(ws.Shot("result.png"));

    SchemeModel saved;
    ASSERT_EQ(LoadStructure(saved, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
    ASSERT_EQ(saved.BlockCount, 1);
    EXPECT_EQ(saved.Blocks[1].kind, BlockKind::MacroBlock);
    EXPECT_EQ(saved.Coef[NumeratorRow(1)][1], 2);
    EXPECT_EQ(saved.Coef[DenominatorRow(1)][3], 1);
}

}  // namespace
}  // namespace vorelin
