/*
 * Exercises the model editor at two levels: direct calls on small schemes, bindings and
 * transformation results, and whole runs on queued keys. A run starts from the state set up in the
 * session and takes its binding mode from there, so blocks, bindings and keys must be in place
 * before Run. Afterwards the state, the recorded tones and pauses, and the pictures or page 0 are
 * checked against values and texts rendered separately. Coefficient rows count places from 1 in
 * rising powers, while the equivalent function stores the highest power first.
 */
#include "screens/model_editor/model_editor.h"

#include <gtest/gtest.h>

#include "core/real6.h"

#include <algorithm>
#include <optional>

#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "host/png_reader.h"
#include "screens/model_editor/binding.h"
#include "screens/model_editor/result_window.h"
#include "screens/model_editor/selection.h"
#include "screens/title_screen.h"
#include "tests/screens/model_editor/model_editor_fixture.h"

namespace vorelin {
namespace {

using editor_test::CountColour;
using editor_test::EditorSession;
using editor_test::TextPicture;

// Length of one pause while a faulty block flashes; the flashing is recognised by counting pauses
// of exactly this length.
constexpr int kFlashPauseMs = 30;
constexpr int kRefusalHz = 300;

// Counts the recorded tones of exactly this pitch, so other sounds the editor makes do not disturb
// the check.
int TonesOf(const HeadlessHost& host, int hertz) {
    return static_cast<int>(std::count_if(host.Tones().begin(), host.Tones().end(),
                                          [&](const ToneEvent& t) { return t.hertz == hertz; }));
}

// A missing picture is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value. The blank frame returned instead has the full 640 by 350 pixels, so callers can
// still index it.
DisplayFrame ReadShot(const EditorSession& s, const char* name) {
    const std::optional<DisplayFrame> frame = ReadDisplayPng(s.dir / name);
    EXPECT_TRUE(frame.has_value()) << name;
    return frame.value_or(DisplayFrame{640, 350, false, std::vector<std::uint8_t>(640 * 350), {}});
}

// Fills the places from 1 upwards, so Row({4, 2}) means 4 + 2p. Places not given keep the value of
// a default row, and the length of the list is not checked.
CoefRow Row(std::initializer_list<double> values) {
    CoefRow row;
    int k = 1;
    for (double v : values)
        row[k++] = v;
    return row;
}

// ---- Block selection and frames -------------------------------------------------------------

TEST(ModelEditorSelectionTest, ArrowsStepOverBlocksWithoutCoefficientsAndWrap) {
    SchemeModel m;
    const BlockKind kinds[] = {BlockKind::Inverter, BlockKind::Linear, BlockKind::ShortLine,
                               BlockKind::MacroBlock, BlockKind::LongLine};
    // Blocks are numbered from 1, hence the increment before storing. Of these five, numbers 2 and
    // 4, the linear block and the macro-block, are the selectable ones.
    for (BlockKind kind : kinds)
        m.Blocks[++m.BlockCount] = Block{1, 2, kind};

    EXPECT_EQ(FirstSelectableBlock(m), 2);
    EXPECT_EQ(NextSelectableBlock(m, 2), 4);
    EXPECT_EQ(NextSelectableBlock(m, 4), 2);  // past the end back to the first selectable
    EXPECT_EQ(PreviousSelectableBlock(m, 4), 2);
    EXPECT_EQ(PreviousSelectableBlock(m, 2), 4);  // below the first from the end downwards

    SchemeModel single;
    single.Blocks[++single.BlockCount] = Block{1, 2, BlockKind::Linear};
    // With a single selectable block the search comes round to the block it started from, in both
    // directions.
    EXPECT_EQ(NextSelectableBlock(single, 1), 1);
    EXPECT_EQ(PreviousSelectableBlock(single, 1), 1);
}

TEST(ModelEditorSelectionTest, FrameSurroundsTheBlockWhicheverWayItRuns) {
    struct Case {
        const char* what;
        int from;
        int to;
        std::optional<FrameCorners> frame;
    };
    // B1 is node 12 at (72, 50); C1 node 13 at (120, 50); B2 node 22 at (72, 82).
    const Case cases[] = {
        {"right", 12, 13, FrameCorners{79, 60, 113, 40}},
        {"left", 13, 12, FrameCorners{113, 60, 79, 40}},
        {"down", 12, 22, FrameCorners{58, 55, 86, 77}},
        {"up", 22, 12, FrameCorners{58, 77, 86, 55}},
        {"diagonal", 12, 23, std::nullopt},
    };
    for (const Case& c : cases) {
        SchemeModel m;
        // The casts are needed because brace initialisation does not allow narrowing an int to the
        // 16-bit node fields.
        m.Blocks[++m.BlockCount] = Block{static_cast<std::int16_t>(c.from),
                                         static_cast<std::int16_t>(c.to), BlockKind::Linear};
        // Along the block the frame stays clear of the nodes, by 7 pixels horizontally (72 + 7 =
        // 79, 120 - 7 = 113) or 5 vertically (55 and 77). Across it reaches 10 or 14 pixels to
        // either side. A block running the other way swaps the coordinates along its direction,
        // and a diagonal one has no frame.
        EXPECT_EQ(BlockFrame(m, 1), c.frame) << c.what;
    }
}

// ---- Binding ---------------------------------------------------------------------------------

TEST(ModelEditorBindingTest, StabilityParametersAlternate) {
    ParameterBindings b;
    b.ParamSelectMode = BindingMode::StabParam1;
    // The return value is the number of the entry just bound, while the mode moves on to the entry
    // that the next call will fill. The third call therefore overwrites the first parameter and
    // leaves the second alone.
    EXPECT_EQ(BindCoefficient(b, CoefRef{1, 1}), 1);
    EXPECT_EQ(BindCoefficient(b, CoefRef{101, 2}), 2);
    EXPECT_EQ(BindCoefficient(b, CoefRef{3, 3}), 1);
    EXPECT_EQ(b.StabParam1, (CoefRef{3, 3}));
    EXPECT_EQ(b.StabParam2, (CoefRef{101, 2}));
    EXPECT_EQ(b.ParamSelectMode, BindingMode::StabParam2);
}

TEST(ModelEditorBindingTest, SixthOptimisationParameterGoesToTheFirstEntryAgain) {
    ParameterBindings b;
    b.ParamSelectMode = BindingMode::OptParam1;
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(BindCoefficient(b, CoefRef{static_cast<std::int16_t>(j), 1}), j == 6 ? 1 : j);
    }
    EXPECT_EQ(b.OptParam[1], (CoefRef{6, 1}));
    EXPECT_EQ(b.OptParam[5], (CoefRef{5, 1}));
    // The count starts again at 1 with the sixth binding, although entries 2 to 5 still hold their
    // references.
    EXPECT_EQ(b.OptParamCount, 1);
    EXPECT_EQ(b.ParamSelectMode, BindingMode::OptParam2);
}

TEST(ModelEditorBindingTest, RootParameterModeStays) {
    ParameterBindings b;
    b.ParamSelectMode = BindingMode::RootParam;
    EXPECT_EQ(BindCoefficient(b, CoefRef{2, 4}), 1);
    EXPECT_EQ(b.RootParam, (CoefRef{2, 4}));
    // Root mode has a single entry, so the mode does not move on and another call would bind the
    // same entry again.
    EXPECT_EQ(b.ParamSelectMode, BindingMode::RootParam);
}

TEST(ModelEditorBindingTest, BindingTextNamesTheBlocksNodesAndTheCoefficient) {
    SchemeModel m;
    m.Blocks[1] = Block{1, 2, BlockKind::Linear};
    m.Blocks[2] = Block{100, 90, BlockKind::Linear};
    m.BlockCount = 2;
    // Nodes are numbered ten to a row, so 1 is A0, 2 is B0 and 100 is K9. Place 3 is the
    // coefficient of the second power, P2, because the powers start at 0.
    EXPECT_EQ(BindingText(m, CoefRef{1, 3}), "A0   B0    P2");
    // Rows above 100 are denominators: row 102 belongs to block 2 and place 1 gives Q0.
    EXPECT_EQ(BindingText(m, CoefRef{102, 1}), "K9   K8    Q0");
    // A zero row or a zero place is enough to make the reference unbound, and the text is then
    // empty.
    EXPECT_EQ(BindingText(m, CoefRef{0, 3}), "");
    EXPECT_EQ(BindingText(m, CoefRef{1, 0}), "");
    EXPECT_EQ(BindingPrinterText(m, CoefRef{102, 1}), "### K9-K8 ###");
    EXPECT_EQ(BindingShortText(m, CoefRef{1, 3}), "A0-B0 P2");
    EXPECT_EQ(BindingShortText(m, CoefRef{102, 1}), "K9-K8 Q0");
    EXPECT_EQ(BindingShortText(m, CoefRef{0, 3}), "");
}

// ---- Transformation outcome ------------------------------------------------------------------

TEST(ModelEditorTransformTest, CommonFactorsPAreCancelledOnSuccess) {
    State state;
    TransformResult r;
    // Places run from the highest power down. With Num[3] and Den[3], Den[4] left at zero, both
    // polynomials are divisible by p.
    r.tf.NumDeg = 2;  // p^2 + p
    r.tf.Num[1] = 1;
    r.tf.Num[2] = 1;
    r.tf.DenDeg = 3;  // p^3 + 2 p^2
    r.tf.Den[1] = 1;
    r.tf.Den[2] = 2;
    r.TransformCycles = 3;
    EXPECT_EQ(AcceptTransformResult(state, r), MessageId::None);
    // One factor p is cancelled, giving (p + 1) / (p^2 + 2p). The numerator now has a constant
    // term, so the remaining p in the denominator stays.
    EXPECT_EQ(state.tf.NumDeg, 1);
    EXPECT_EQ(state.tf.DenDeg, 2);
    EXPECT_EQ(state.Transformed, 1);
    EXPECT_EQ(state.TransformCycles, 3);
}

TEST(ModelEditorTransformTest, FailuresKeepTheLastGoodFunction) {
    struct Case {
        const char* what;
        std::int16_t cycles;
        std::int16_t overflow;
        TransformStatus status;
        MessageId message;
    };
    const Case cases[] = {
        {"order above 20", 2, 1, TransformStatus::OrderOverflow,
         MessageId::TransformedOrderAbove20},
        {"cycle limit", 101, 0, TransformStatus::CycleLimit, MessageId::ModelNotTransformable},
        {"no blocks", 0, 0, TransformStatus::NoBlocks, MessageId::ModelNotTransformable},
        {"no block at the input", 1, 0, TransformStatus::NoInputBlock,
         MessageId::ModelNotTransformable},
    };
    for (const Case& c : cases) {
        State state;
        state.Transformed = 1;
        // The earlier function is marked with 7 and the failed result with 99, so a wrongly copied
        // function is noticed.
        state.tf.Num[1] = 7;
        TransformResult r;
        r.tf.Num[1] = 99;
        r.TransformCycles = c.cycles;
        r.OrderOverflow = c.overflow;
        r.status = c.status;
        EXPECT_EQ(AcceptTransformResult(state, r), c.message) << c.what;
        EXPECT_EQ(state.tf.Num[1], 7) << c.what;
        EXPECT_EQ(state.Transformed, 1) << c.what;
        // The overflow flag is taken over from a failed result too, unlike the function itself, so
        // it describes the latest attempt.
        EXPECT_EQ(state.OrderOverflow, c.overflow) << c.what;
    }
}

// ---- The editor on screen --------------------------------------------------------------------

TEST(ModelEditorTest, CoefficientEntryStoresTypedValuesAndWrapsBetweenP0AndQ5) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear);
    s.Press(ScanCode::F2);  // menu: parameters
    s.Enter();              // the linear block: coefficient entry on P0
    s.Type("1");
    s.Press(ScanCode::Down);
    s.Type("2");
    s.Enter();  // on to P2
    s.Type("-1.5");
    s.Esc();                // ends the entry; the typed value is kept
    s.Enter();              // again on P0
    s.Press(ScanCode::Up);  // to Q5
    s.Type("7");
    s.Enter();  // wraps to P0
    // The first typed character starts a new value, so the 1 stored earlier in P0 becomes 4 and
    // not 14.
    s.Type("4");
    s.Esc();
    s.Enter();
    s.Esc();                // nothing typed: P0 keeps its value
    s.Press(ScanCode::F2);  // rows valid: the step ends
    s.Press(ScanCode::F7);
    ASSERT_TRUE(s.Run());

    EXPECT_EQ(s.state.model.Coef[NumeratorRow(1)], Row({4, 2, -1.5}));
    // Q5 is the sixth place. A denominator with Q0 at zero passes the check on F2, because one
    // nonzero value in the row is enough.
    EXPECT_EQ(s.state.model.Coef[DenominatorRow(1)], Row({0, 0, 0, 0, 0, 7}));
}

TEST(ModelEditorTest, TypedValuesAreHeldAsTheyWillBeSaved) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear);
    s.Press(ScanCode::F2);
    s.Enter();
    s.Type("0.1");  // not exact in the file's 40-bit fraction
    // From P0, six steps pass the rest of the numerator and arrive at Q0. A value is needed there,
    // since an all-zero denominator would keep F2 from ending the step.
    for (int i = 0; i < 6; ++i)
        s.Press(ScanCode::Down);
    s.Type("1");  // Q0
    s.Esc();
    s.Press(ScanCode::F2);
    s.Press(ScanCode::F7);
    ASSERT_TRUE(s.Run());
    const double stored = s.state.model.Coef[NumeratorRow(1)][1];
    EXPECT_EQ(stored, FromReal6(ToReal6(0.1)));
    // Makes sure the comparison above means something: if 0.1 were stored unrounded, the two
    // checks could not both hold.
    EXPECT_NE(stored, 0.1);
}

TEST(ModelEditorTest, ValuesOfTheSelectedBlockAreShownInScientificNotation) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear, {2, 0, 0.5}, {1});
    s.Press(ScanCode::F2);
    s.Enter();
    s.Shot("entry.png");
    s.Esc();
    // The queue ends inside the parameter step, so the run finishes by running out of keys and its
    // result is ignored.
    s.Run();

    const DisplayFrame shot = ReadShot(s, "entry.png");
    // The glyph rows above the entry cursor, which sits under P0's first cell.
    constexpr int kRows = 12;
    // The fields are 13 pixels apart: P0 at 160, P2 at 186, P3 at 199 and Q0, six fields down, at
    // 160 + 6 * 13 = 238.
    EXPECT_EQ(TextPicture(540, 160, FormatScientific(2, 10), 0, 7).DifferencesOn(shot, kRows), 0);
    EXPECT_EQ(TextPicture(540, 186, FormatScientific(0.5, 10), 0, 7).DifferencesOn(shot, kRows), 0);
    EXPECT_EQ(TextPicture(540, 238, FormatScientific(1, 10), 0, 7).DifferencesOn(shot, kRows), 0);
    // A zero coefficient leaves its field empty.
    EXPECT_EQ(TextPicture(540, 199, "          ", 0, 7).DifferencesOn(shot, kRows), 0);
}

TEST(ModelEditorTest, ZeroRowIsReportedAndTheBlockFlashesUntilCorrected) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear, {1, 1}, {1});
    s.AddBlock(2, 3, BlockKind::Linear, {1});  // denominator all zero
    s.Press(ScanCode::F2);
    s.Press(ScanCode::F2);  // the check fails
    s.Shot("message.png");
    s.Byte('q');  // any key takes the message away, then the block flashes
    s.Shot("after.png");
    s.Enter();                   // the selection is on the faulty block already
    s.Press(ScanCode::Down, 6);  // P0 .. P5, then Q0
    s.Type("1");
    s.Esc();
    s.Press(ScanCode::F2);  // now the step ends
    s.Press(ScanCode::F7);
    ASSERT_TRUE(s.Run());

    const DisplayFrame message = ReadShot(s, "message.png");
    EXPECT_EQ(TextPicture(88, 145, MessageText(MessageId::WrongBlockCoefficients), 15, 0)
                  .DifferencesOn(message),
              0);
    // Twenty pauses in total also show that the second F2, pressed once Q0 holds 1, does not set
    // off the flashing again.
    EXPECT_EQ(std::count(s.host.Pauses().begin(), s.host.Pauses().end(), kFlashPauseMs), 20);
    EXPECT_EQ(s.state.model.Coef[DenominatorRow(2)][1], 1);

    // The message is gone, the even number of flashes leaves the frame, and the selection stands
    // on the faulty block as if the person had moved it there.
    EditorSession moved;
    // A second session with the same faulty scheme moves the selection by hand and supplies the
    // picture to compare with.
    moved.AddBlock(1, 2, BlockKind::Linear, {1, 1}, {1});
    moved.AddBlock(2, 3, BlockKind::Linear, {1});
    moved.Press(ScanCode::F2);
    moved.Press(ScanCode::Right);
    moved.Shot("moved.png");
    // The same check fails here and the run ends at its message, with no key left to dismiss it.
    // The picture was taken before that.
    moved.Press(ScanCode::F2);
    moved.Run();
    EXPECT_EQ(ReadShot(s, "after.png").pixels, ReadShot(moved, "moved.png").pixels);
    // The scheme editor's marker stands on the block's end node.
    EXPECT_EQ(s.ctx.screen.schemeEditor.MarkerPos, NodePosition(3));
}

TEST(ModelEditorTest, MenuF2WithoutSelectableBlocks) {
    struct Case {
        const char* what;
        bool inverterOnly;
        int refusals;
    };
    // The empty scheme returns to the menu silently, while a scheme without a selectable block
    // also sounds one refusal tone.
    const Case cases[] = {{"empty scheme", false, 0}, {"only an inverter", true, 1}};
    for (const Case& c : cases) {
        EditorSession s;
        if (c.inverterOnly)
            s.AddBlock(1, 2, BlockKind::Inverter);
        s.Press(ScanCode::F2);
        // F7 leaves from the menu, so a true result from Run shows that F2 did not enter the
        // parameter step.
        s.Press(ScanCode::F7);  // still in the menu
        EXPECT_TRUE(s.Run()) << c.what;
        EXPECT_EQ(TonesOf(s.host, kRefusalHz), c.refusals) << c.what;
    }
}

TEST(ModelEditorTest, StabilityBindingModeAlternatesAndShowsBothBindings) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear, {1, 1, 1}, {1});
    s.AddBlock(2, 12, BlockKind::Linear, {1, 1}, {1});
    // Run passes this mode on in its request, so it has to be set beforehand for the editor to
    // open in the parameter step instead of the menu.
    s.state.bindings.ParamSelectMode = BindingMode::StabParam1;
    s.Enter();              // straight into the parameter step on block 1
    s.Type("5");            // typing is ignored while binding
    s.Press(ScanCode::F1);  // P0 of block 1 -> first parameter
    // Binding with F1 closes the coefficient entry, so the arrows choose blocks again and Enter is
    // needed to reopen it on P0.
    s.Press(ScanCode::Right);
    s.Enter();
    s.Press(ScanCode::Down);
    s.Press(ScanCode::F1);  // P1 of block 2 -> second parameter
    s.Press(ScanCode::Left);
    s.Enter();
    s.Press(ScanCode::Down, 2);
    s.Press(ScanCode::F1);  // P2 of block 1 -> first parameter again
    // In a binding mode F2 leaves the editor altogether, so no F7 follows.
    s.Press(ScanCode::F2);
    ASSERT_TRUE(s.Run());

    const ParameterBindings& b = s.state.bindings;
    // Block 1 was bound last at P2, its third place, and replaced the earlier P0 as the first
    // parameter; P1 of block 2 remains the second.
    EXPECT_EQ(b.StabParam1, (CoefRef{1, 3}));
    EXPECT_EQ(b.StabParam2, (CoefRef{2, 2}));
    EXPECT_EQ(b.ParamSelectMode, BindingMode::StabParam2);
    // The 5 typed during binding must not have reached the model.
    EXPECT_EQ(s.state.model.Coef[NumeratorRow(1)][1], 1);
    // No curtain on leaving: the binding panel is still on page 0.
    EXPECT_EQ(TextPicture(502, 47, "A0   B0    P2", 1, 7).DifferencesOn(s.gfx, 0), 0);
    EXPECT_EQ(TextPicture(502, 60, "B0   B1    P1", 1, 7).DifferencesOn(s.gfx, 0), 0);
    EXPECT_EQ(TextPicture(510, 1, "Вар.Паpаметpы"_cp866, 15, 1).DifferencesOn(s.gfx, 0), 0);
}

TEST(ModelEditorTest, TheKeyBarShowsOnlyTheKeysThatWork) {
    // While binding, F10 and F9 do nothing: their keys are not in the bar.
    EditorSession binding;
    binding.AddBlock(1, 2, BlockKind::Linear, {1, 1}, {1});
    binding.state.bindings.ParamSelectMode = BindingMode::RootParam;
    binding.Shot("binding.png");
    binding.Press(ScanCode::F2);
    ASSERT_TRUE(binding.Run());
    const DisplayFrame bar = ReadShot(binding, "binding.png");
    // Blank text drawn on colour 4 leaves a plain strip of the bar, so a glyph left in these cells
    // would count as a difference. The strips are as wide as the labels F10: and F9: would be.
    EXPECT_EQ(TextPicture(8, 330, "    ", 11, 4).DifferencesOn(bar), 0) << "no F10:";
    EXPECT_EQ(TextPicture(432, 330, "   ", 11, 4).DifferencesOn(bar), 0) << "no F9:";
    EXPECT_EQ(TextPicture(136, 330, "←,→:"_cp866, 11, 4).DifferencesOn(bar), 0);
    EXPECT_EQ(TextPicture(256, 330, "Enter:", 11, 4).DifferencesOn(bar), 0);
    EXPECT_EQ(TextPicture(552, 330, "F2:", 11, 4).DifferencesOn(bar), 0);
    EXPECT_EQ(TextPicture(576, 330, "Конец"_cp866, 14, 4).DifferencesOn(bar), 0);
}

TEST(ModelEditorTest, OptimisationBindingModeWrapsAfterFiveParameters) {
    EditorSession s;
    s.AddBlock(1, 2, BlockKind::Linear, {1}, {1});
    s.state.bindings.ParamSelectMode = BindingMode::OptParam1;
    for (int j = 0; j < 6; ++j) {
        s.Enter();
        // Entry opens on P0, so j steps down select place j + 1; the first pass queues no arrow at
        // all. The sixth pass binds P5, place 6, which goes round to entry 1.
        s.Press(ScanCode::Down, j);
        s.Press(ScanCode::F1);
    }
    s.Press(ScanCode::F2);
    ASSERT_TRUE(s.Run());

    const ParameterBindings& b = s.state.bindings;
    EXPECT_EQ(b.OptParam[1], (CoefRef{1, 6}));
    for (int j = 2; j <= 5; ++j)
        EXPECT_EQ(b.OptParam[j], (CoefRef{1, static_cast<std::int16_t>(j)}));
    EXPECT_EQ(b.OptParamCount, 1);
    EXPECT_EQ(b.ParamSelectMode, BindingMode::OptParam2);
}

TEST(ModelEditorTest, BindingModeWithAnEmptySchemeShowsTheMenu) {
    EditorSession s;
    s.state.bindings.ParamSelectMode = BindingMode::RootParam;
    // With no block to bind, the parameter step has nothing to select. F7 works, which shows that
    // the menu is up despite the binding mode.
    s.Press(ScanCode::F7);
    EXPECT_TRUE(s.Run());
}

TEST(ModelEditorTest, TransformationShowsTheEquivalentFunctionAndLeavesToTheTitleScreen) {
    EditorSession s;
    s.AddFeedbackExample();
    s.Press(ScanCode::F6);
    s.Shot("result.png");
    // Esc on the result window leaves the editor as well, so the run returns by itself without F7.
    s.Esc();
    ASSERT_TRUE(s.Run());

    // 2 / (s^2 + 6s + 5)
    const EquivalentTF& tf = s.state.tf;
    // The forward path is 2 / ((s + 1)(s + 3)) and the inverter subtracts the output, so the
    // denominator is s^2 + 4s + 3 + 2. Num and Den are stored from the highest power down.
    ASSERT_EQ(tf.NumDeg, 0);
    ASSERT_EQ(tf.DenDeg, 2);
    EXPECT_EQ(tf.Num[1], 2);
    EXPECT_EQ(tf.Den[1], 1);
    EXPECT_EQ(tf.Den[2], 6);
    EXPECT_EQ(tf.Den[3], 5);
    EXPECT_EQ(s.state.Transformed, 1);

    const DisplayFrame shot = ReadShot(s, "result.png");
    // One line for each power from 0 to 20, the highest order that the window lists, 13 pixels
    // apart from y = 43 down to 303.
    for (int i = 1; i <= 21; ++i) {
        const int y = 30 + 13 * i;
        EXPECT_EQ(TextPicture(128, y, FormatInteger(i - 1, 2), 14, 0).DifferencesOn(shot), 0) << i;
    }
    // The window lists rising powers, so the values appear in the reverse of their order in tf.
    const double numerator[] = {2};
    const double denominator[] = {5, 6, 1};
    // The loop goes one line beyond the denominator to check that unused lines stay blank. The
    // conditions below also keep the index inside the two short arrays.
    for (int i = 1; i <= 4; ++i) {
        const int y = 30 + 13 * i;
        const std::string num =
            i <= 1 ? FormatScientific(numerator[i - 1], 11) : std::string(11, ' ');
        const std::string den =
            i <= 3 ? FormatScientific(denominator[i - 1], 11) : std::string(11, ' ');
        EXPECT_EQ(TextPicture(184, y, num, 14, 0).DifferencesOn(shot), 0) << i;
        EXPECT_EQ(TextPicture(288, y, den, 14, 0).DifferencesOn(shot), 0) << i;
    }

    // Page 0 now holds the title screen exactly as the main menu draws it.
    GraphicsKernel title;
    OpenGraphics(title, 1);
    State titleState;
    HeadlessHost titleHost(title);
    ScreenContext titleCtx{titleState, title, titleHost, {}};
    // This host has no keys queued and nothing here catches a quit request, so the menu has to
    // draw itself and return without waiting.
    MainMenu(titleCtx, MainMenuMode::DrawOnly);
    int differing = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x)
            differing += s.gfx.PagePixel(0, x, y) != title.PagePixel(0, x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST(ModelEditorTest, FailedTransformationsShowTheirMessageAndStayInTheMenu) {
    // The lambdas in the table capture nothing, so they convert to the plain function pointer in
    // build.
    struct Case {
        const char* what;
        MessageId message;
        void (*build)(EditorSession&);
    };
    const Case cases[] = {
        {"five fifth-order blocks in series", MessageId::TransformedOrderAbove20,
         [](EditorSession& s) {
             // Five blocks in series multiply their denominators, which gives order 5 * 5 = 25,
             // above the limit of 20.
             for (int i = 1; i <= 5; ++i)
                 s.AddBlock(i, i + 1, BlockKind::Linear, {1}, {1, 1, 1, 1, 1, 1});
             s.state.model.InputNode = 1;
             s.state.model.OutputNode = 6;
         }},
        {"a block that lies on no path", MessageId::ModelNotTransformable,
         [](EditorSession& s) {
             s.AddFeedbackExample();
             // Nodes 5 and 6 are connected to nothing else, so the added block can never be merged
             // into the path from input to output.
             s.AddBlock(5, 6, BlockKind::Linear, {1}, {1});
         }},
        // Checked before transforming, which would give 0 / 0.
        {"a linear block without its denominator", MessageId::WrongBlockCoefficients,
         [](EditorSession& s) {
             s.AddFeedbackExample();
             // The zeros are written after the example is built, so the scheme is otherwise the
             // one that transforms correctly in the test above.
             s.state.model.Coef[DenominatorRow(2)].Fill(0.0);
         }},
    };
    for (const Case& c : cases) {
        EditorSession s;
        c.build(s);
        s.Press(ScanCode::F6);
        s.Shot("message.png");
        // Dismisses the message. If it stayed up, it would take F7 as its key and the run would
        // end without returning by itself.
        s.Byte('q');
        s.Press(ScanCode::F7);  // the menu, not the result window
        EXPECT_TRUE(s.Run()) << c.what;
        EXPECT_EQ(s.state.Transformed, 0) << c.what;
        const int column = 88;
        // The three messages are expected at the same place, so one position serves the whole
        // table, and the message text selects what must be there.
        EXPECT_EQ(TextPicture(column, 145, MessageText(c.message), 15, 0)
                      .DifferencesOn(ReadShot(s, "message.png")),
                  0)
            << c.what;
    }
}

}  // namespace
}  // namespace vorelin
