/*
 * Drives the scheme editor with queued key presses and checks what it leaves behind: the model
 * table, the editor's own screen state, the tones it played and the pixels of the grid. A test
 * sets up a Session, fills in state or draws existing blocks, queues keys, calls Run and then
 * inspects the results. Pictures are checked by drawing the expected figures into a second, fresh
 * kernel and counting differing pixels. Keys must be queued before Run, because the editor
 * consumes them inside that one call, and a Session may be run again with the state it kept. A
 * recording host between editor and headless host catches moments that are gone by the time Run
 * returns.
 */
#include "screens/model_editor/scheme_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "host/png_reader.h"
#include "screens/model_editor/block_figures.h"
#include "screens/widgets/message_panel.h"
#include "tests/screens/key_typing.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

// An ordinary key the editor ignores; it dismisses the message panel in these tests.
constexpr std::uint8_t kDismiss = 'q';

// Tests count tones of this pitch over the whole run, so an expected count of 1 also proves that
// the other keys of that run were not refused.
constexpr int kRefusalHz = 300;
constexpr int kClickHz = 1300;

// Wraps the headless host to see what happens around the message panel: the page at the wait
// for the key that dismisses it, and what follows once its closing sweep (the rising tone that
// ends on 5800 Hz) is over: the clicks and pauses of a flashing node and the page at the first
// flash.
class RecordingHost final : public Host {
  public:
    // The inner host and the captures here share one kernel, so a captured frame shows what the
    // editor has drawn up to that moment.
    explicit RecordingHost(GraphicsKernel& gfx) : inner(gfx), gfx_(gfx) {}

    // The frame is taken before the read, while the message is still on the page; once the key is
    // returned the editor starts removing the panel. The copy is kept only if the byte turns out
    // to be the dismissing key.
    int ReadKey() override {
        DisplayFrame frame;
        gfx_.Capture(frame);
        const int byte = inner.ReadKey();
        // An extended key arrives as 0 followed by its scan code, and a scan code may equal the
        // letter's value. In the sequence 0, 113 the second byte is 113, which is also 'q', yet it
        // must not count as a dismissal.
        if (byte == kDismiss && !lastWasExtendedPrefix_) {
            framesAtDismiss.push_back(frame);
            phase_ = Phase::Closing;
        }
        // True only right after a leading 0. The byte that follows clears it whatever its value,
        // so 0, 0 reads as one complete extended key and not as two prefixes.
        lastWasExtendedPrefix_ = !lastWasExtendedPrefix_ && byte == 0;
        return byte;
    }
    bool KeyWaiting() override { return inner.KeyWaiting(); }
    void UnreadKeys(std::span<const std::uint8_t> bytes) override { inner.UnreadKeys(bytes); }
    void StartTone(int hertz) override {
        // Clicks are counted only from here on. A 1300 Hz tone played earlier, by a key press or
        // within the sweep itself, leaves the counter alone because the phase is still Before or
        // Closing.
        if (phase_ == Phase::Closing && hertz == kSweepEndHz)
            phase_ = Phase::AfterPanel;
        if (phase_ == Phase::AfterPanel && hertz == kClickHz) {
            // The capture waits for the next Pause instead of happening at the click, so it shows
            // the picture as it stands while the flash is visible. Only the first click arms it,
            // which leaves at most one frame.
            if (clicksAfterPanel++ == 0)
                captureAtPause_ = true;
        }
        inner.StartTone(hertz);
    }
    void StopTone() override { inner.StopTone(); }
    void Pause(int ms) override {
        if (captureAtPause_) {
            captureAtPause_ = false;
            DisplayFrame frame;
            gfx_.Capture(frame);
            framesAtFirstFlash.push_back(frame);
        }
        // Pauses of other lengths are left out, so unrelated delays after the panel do not distort
        // the count.
        if (phase_ == Phase::AfterPanel && ms == kFlashPauseMs)
            ++flashPauses;
        inner.Pause(ms);
    }
    double NowMs() override { return inner.NowMs(); }
    void Present() override { inner.Present(); }

    int TonesOf(int hertz) const {
        return static_cast<int>(
            std::count_if(inner.Tones().begin(), inner.Tones().end(),
                          [&](const ToneEvent& t) { return t.hertz == hertz; }));
    }

    // Public so that tests can queue keys on it directly; the wrapper itself only forwards and
    // watches.
    HeadlessHost inner;
    std::vector<DisplayFrame> framesAtDismiss;
    std::vector<DisplayFrame> framesAtFirstFlash;
    int clicksAfterPanel = 0;
    int flashPauses = 0;

  private:
    static constexpr int kSweepEndHz = 5800;
    static constexpr int kFlashPauseMs = 50;
    enum class Phase { Before, Closing, AfterPanel };

    // Held by reference, so the kernel must outlive this host.
    GraphicsKernel& gfx_;
    bool lastWasExtendedPrefix_ = false;
    Phase phase_ = Phase::Before;
    bool captureAtPause_ = false;
};

// The grid field of the shown page (page 0), the part of the screen the scheme is drawn on.
using Grid = std::vector<std::uint8_t>;
// Columns 0 to 480 and rows 0 to 320 are compared. The key list from x = 488 and the status line
// at y = 330 lie outside, so grid comparisons ignore them.
constexpr int kGridW = 481;
constexpr int kGridH = 321;

// Copies the field row by row, so pixel (x, y) ends up at index y * 481 + x and the result has 481
// * 321 = 154401 entries.
Grid GridOf(const GraphicsKernel& gfx) {
    DisplayFrame frame;
    gfx.Capture(frame);
    Grid g;
    g.reserve(static_cast<std::size_t>(kGridW * kGridH));
    for (int y = 0; y < kGridH; ++y) {
        for (int x = 0; x < kGridW; ++x)
            g.push_back(IndexAt(frame, x, y));
    }
    return g;
}

// Counts the pixels where two grids differ, so a failure says how far off a picture is.
int Differences(const Grid& a, const Grid& b) {
    int n = 0;
    // Both grids must have been cut from the same region: the loop runs over the size of a and
    // reads b at the same indexes without checking its size.
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// The casts let tests write plain int node numbers; inside the braces a conversion from int to 16
// bits would otherwise be rejected as narrowing.
Block B(int from, int to, BlockKind kind) {
    return Block{static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), kind};
}

PixelPos At(int node) {
    return NodePosition(node);
}

// Produces the two-byte form of an extended key, the same 0 prefix that RecordingHost::ReadKey
// tracks.
std::vector<std::uint8_t> Ext(ScanCode s) {
    return {0, static_cast<std::uint8_t>(s)};
}

// One visit to the editor with its own state, kernel and host, entered from a black page as
// the model editor enters it from its grid.
struct Session {
    // The editor keeps the model it clears in vorelin.bak of its working directory.
    Session()
        : dir(testing::FreshScratchDir("vorelin_scheme_editor_")),
          host(gfx),
          ctx{state, gfx, host, dir} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        ctx.screen.ScreenId = 1;
    }
    // The directory goes away with the session, so a test that looks for a file in it must do so
    // while the session is alive.
    ~Session() { testing::RemoveScratchDir(dir); }

    void Press(ScanCode s, int times = 1) {
        for (int i = 0; i < times; ++i)
            host.inner.QueueKey(Ext(s));
    }
    void Esc() { host.inner.QueueKey({27}); }
    void Dismiss() { host.inner.QueueKey({kDismiss}); }

    // Puts blocks into the table and draws them, as the model editor does before calling.
    void Preload(std::initializer_list<Block> blocks) {
        // The table counts from 1: the count is raised first, so the first block lands in
        // Blocks[1] and slot 0 stays unused. No limit is checked here.
        for (const Block& b : blocks)
            state.model.Blocks[++state.model.BlockCount] = b;
        DrawAllBlocks(ctx);
        // Node 0 means that no mark is set. A test that wants marks in the picture has to set the
        // nodes before calling Preload, since they are drawn only here.
        if (state.model.InputNode != 0)
            DrawNodeMark(ctx, NodeMark::Input);
        if (state.model.OutputNode != 0)
            DrawNodeMark(ctx, NodeMark::Output);
        // The editor is thus entered in Replace mode, whatever mode the drawing above left behind.
        SetWriteMode(gfx, WriteMode::Replace);
    }

    // Sets the stored positions only and draws nothing; the marker appears when Run enters the
    // editor. The order of the arguments is current node, then previous node, so PlaceMarker(2, 1)
    // makes a following block key act on the pair 1 -> 2.
    void PlaceMarker(int node, int prevNode) {
        ctx.screen.schemeEditor.MarkerPos = At(node);
        ctx.screen.schemeEditor.PrevPos = At(prevNode);
    }

    // Runs the editor on the queued keys; true when it was left through Esc.
    bool Run() {
        // The call also comes back when the queued keys run out while the editor still wants more,
        // and the result is then false. Most tests end that way and ignore the result.
        return screen_test::ReturnsByItself([&] { SchemeEditor(ctx); });
    }

    // What the grid should show: the given figures, marks and the marker, on black.
    struct Expected {
        // The defaults describe an empty scheme with no marks and the marker on node 1, so
        // ExpectGrid({}) checks for exactly that.
        std::vector<Block> blocks;
        int inputNode = 0;
        int outputNode = 0;
        int markerNode = 1;
    };
    // Figures are combined by XOR, so overlapping pixels mix: marker colour 15 over a mark in 14
    // gives 14 ^ 15 = 1. The expected picture has to be built in the same way to match at
    // crossings. It also means that a figure drawn twice vanishes, so a missed or doubled erase in
    // the editor shows up as differing pixels.
    static Grid Picture(const Expected& e) {
        GraphicsKernel k;
        OpenGraphics(k, 1);
        SetWriteMode(k, WriteMode::Xor);
        SetColor(k, 15);
        for (const Block& b : e.blocks)
            DrawBlockFigure(k, b.kind, At(b.fromNode), At(b.toNode));
        SetColor(k, 14);
        if (e.inputNode != 0)
            DrawInputMarkAt(k, At(e.inputNode));
        if (e.outputNode != 0)
            DrawOutputMarkAt(k, At(e.outputNode));
        SetColor(k, 15);
        DrawMarkerBox(k, At(e.markerNode));
        return GridOf(k);
    }

    void ExpectGrid(const Expected& e) {
        EXPECT_EQ(Differences(GridOf(gfx), Session::Picture(e)), 0);
    }

    // Members are built in this order, and it matters: the host takes the kernel, and the context
    // takes the state, kernel, host and directory. A Session must not be copied, because the
    // copy's host would still point at the first session's kernel.
    std::filesystem::path dir;
    State state;
    GraphicsKernel gfx;
    RecordingHost host;
    ScreenContext ctx;
};

TEST(SchemeEditorTest, EnteringRaisesTheKeyListAndDrawsTheStatusLineAndMarker) {
    Session s;
    s.Run();

    // The panel on page 0 is the list composed on page 1, whole bytes wide.
    int yellow = 0, black = 0, differing = 0;
    // The compared rectangle is 144 pixels wide, which is 18 bytes of 8 pixels, and starts on a
    // byte boundary at x = 488 = 61 * 8. Column 514 separates the yellow key names from the black
    // action names.
    for (int y = 18; y <= 129; ++y) {
        for (int x = 488; x <= 631; ++x) {
            const int c = s.gfx.PagePixel(0, x, y);
            differing += c != s.gfx.PagePixel(1, x, y);
            yellow += c == 14 && x < 514;
            black += c == 0 && x >= 514;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(yellow, 100);  // "F1:".."F8:"
    EXPECT_GT(black, 300);   // the action names
    EXPECT_EQ(s.gfx.PagePixel(0, 600, 125), 7);
    EXPECT_EQ(s.gfx.PagePixel(1, 486, 17), 7);

    // Status line: the key names in light cyan, the actions in yellow, on red.
    int cyan = 0, actions = 0;
    // The two column ranges cover one key name and the action beside it. Only lower bounds are
    // checked afterwards, so the test does not depend on the exact shape of the letters.
    for (int y = 330; y < 344; ++y) {
        for (int x = 88; x < 120; ++x)
            cyan += s.gfx.PagePixel(0, x, y) == 11;
        for (int x = 120; x < 168; ++x)
            actions += s.gfx.PagePixel(0, x, y) == 14;
    }
    EXPECT_GT(cyan, 20);
    EXPECT_GT(actions, 20);
    EXPECT_EQ(s.gfx.PagePixel(0, 8, 330), 4);

    s.ExpectGrid({});
    EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, 0);
}

TEST(SchemeEditorTest, TheMarkerWrapsAroundRowsAndColumns) {
    struct Case {
        const char* name;
        ScanCode key;
        int times;
        int node;
        int prevNode;
    };
    // Nodes are numbered row by row, ten to a row, so Right adds 1 and Down adds 10. Ten presses
    // of Down from node 1 pass 11, 21 and so on to 91 and then wrap to 1. The previous node is the
    // one left by the last step, hence 91 there and not the starting node.
    const Case cases[] = {
        {"right to the last column", ScanCode::Right, 9, 10, 9},
        {"right past the last column", ScanCode::Right, 10, 1, 10},
        {"left past the first column", ScanCode::Left, 1, 10, 1},
        {"up past the first row", ScanCode::Up, 1, 91, 1},
        {"down past the last row", ScanCode::Down, 10, 1, 91},
        {"down twice", ScanCode::Down, 2, 21, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.Press(c.key, c.times);
        s.Run();
        EXPECT_EQ(s.ctx.screen.schemeEditor.MarkerPos, At(c.node));
        EXPECT_EQ(s.ctx.screen.schemeEditor.PrevPos, At(c.prevNode));
        s.ExpectGrid({.blocks = {}, .markerNode = c.node});
    }
}

TEST(SchemeEditorTest, ABlockAfterWrappingRunsFromTheLastNodeOfTheRowToTheFirst) {
    Session s;
    // The tenth step goes from node 10 back to node 1, so the block must run 10 -> 1 across the
    // row and not 1 -> 10.
    s.Press(ScanCode::Right, 10);
    s.Press(ScanCode::F1);
    s.Run();

    ASSERT_EQ(s.state.model.BlockCount, 1);
    EXPECT_EQ(s.state.model.Blocks[1], B(10, 1, BlockKind::Linear));
    s.ExpectGrid({.blocks = {B(10, 1, BlockKind::Linear)}, .markerNode = 1});
}

TEST(SchemeEditorTest, EveryKindIsPlacedFromThePreviousToTheCurrentNode) {
    Session s;
    // The marker walks 1, 2, 12, 11, 21, and a block key follows each step, so the end of one
    // block is the start of the next.
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F1);
    s.Press(ScanCode::Down);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::Left);
    s.Press(ScanCode::F3);
    s.Press(ScanCode::Down);
    s.Press(ScanCode::F5);
    s.Run();

    const std::vector<Block> blocks = {B(1, 2, BlockKind::Linear), B(2, 12, BlockKind::Inverter),
                                       B(12, 11, BlockKind::ShortLine),
                                       B(11, 21, BlockKind::MacroBlock)};
    ASSERT_EQ(s.state.model.BlockCount, 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(s.state.model.Blocks[i], blocks[i - 1]) << i;
    // The edit slot follows the block placed last, here the fourth.
    EXPECT_EQ(s.ctx.screen.schemeEditor.EditSlot, 4);
    s.ExpectGrid({.blocks = blocks, .markerNode = 21});
}

TEST(SchemeEditorTest, ABlockKeyBeforeTheMarkerMovedJoinsTheNodeToItselfWithoutAPicture) {
    Session s;
    s.Press(ScanCode::F1);
    s.Run();

    // With current and previous node both 1 the block still takes a table entry, while the grid
    // shows nothing but the marker.
    ASSERT_EQ(s.state.model.BlockCount, 1);
    EXPECT_EQ(s.state.model.Blocks[1], B(1, 1, BlockKind::Linear));
    s.ExpectGrid({});
}

TEST(SchemeEditorTest, ANewBlockOverOneRunningTheSameWayChangesOnlyItsKind) {
    Session s;
    s.Preload({B(1, 2, BlockKind::Linear), B(2, 3, BlockKind::ShortLine)});
    // Gives the first block's coefficients distinct non-zero values, so the comparison of the
    // whole model below would reveal a replacement that cleared or moved them.
    for (int k = 1; k <= 6; ++k) {
        s.state.model.Coef[NumeratorRow(1)][k] = k;
        s.state.model.Coef[DenominatorRow(1)][k] = -k;
    }
    const SchemeModel before = s.state.model;
    // Selects the pair 1 -> 2, which slot 1 already holds. The edit slot must therefore become 1,
    // not a new slot 3.
    s.PlaceMarker(2, 1);
    s.Press(ScanCode::F2);
    s.Run();

    SchemeModel expected = before;
    expected.Blocks[1].kind = BlockKind::Inverter;
    EXPECT_EQ(s.state.model, expected);
    EXPECT_EQ(s.ctx.screen.schemeEditor.EditSlot, 1);
    s.ExpectGrid(
        {.blocks = {B(1, 2, BlockKind::Inverter), B(2, 3, BlockKind::ShortLine)}, .markerNode = 2});
}

TEST(SchemeEditorTest, ABlockAgainstOneRunningTheOtherWayIsRefused) {
    struct Case {
        const char* name;
        std::vector<ScanCode> keys;
    };
    // The marker has come from 2 to 1, so the short cases ask for 2 -> 1 against the existing 1 ->
    // 2. The long line reaches the same pair by hand: Right to node 2, F4 to mark the start, Left
    // to node 1, F4 to finish.
    const Case cases[] = {
        {"linear", {ScanCode::F1}},
        {"inverter", {ScanCode::F2}},
        {"short line", {ScanCode::F3}},
        {"macro-block", {ScanCode::F5}},
        {"long line", {ScanCode::Right, ScanCode::F4, ScanCode::Left, ScanCode::F4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.Preload({B(1, 2, BlockKind::Linear)});
        // A value no step here would produce, so that an edit slot changed by a refused key is
        // noticed.
        s.ctx.screen.schemeEditor.EditSlot = 7;
        s.PlaceMarker(1, 2);
        const SchemeModel before = s.state.model;
        for (ScanCode key : c.keys)
            s.Press(key);
        s.Run();

        EXPECT_EQ(s.state.model, before);
        EXPECT_EQ(s.ctx.screen.schemeEditor.EditSlot, 7);
        EXPECT_EQ(s.host.TonesOf(kRefusalHz), 1);
        s.ExpectGrid({.blocks = {B(1, 2, BlockKind::Linear)}, .markerNode = 1});
    }
}

TEST(SchemeEditorTest, DeletingBlock3Of5ShiftsTheLaterBlocksWithTheirCoefficients) {
    Session s;
    const std::vector<Block> blocks = {B(1, 2, BlockKind::Linear), B(2, 3, BlockKind::Inverter),
                                       B(3, 4, BlockKind::MacroBlock),
                                       B(4, 5, BlockKind::ShortLine), B(5, 6, BlockKind::Linear)};
    s.Preload({blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]});
    // The values name their slot: 40 and 400 belong to block 4, 50 and 500 to block 5. After the
    // deletion they must be found one slot lower, and the vacated fifth slot must be empty.
    for (int i = 1; i <= 5; ++i) {
        s.state.model.Coef[NumeratorRow(i)][1] = 10 * i;
        s.state.model.Coef[DenominatorRow(i)][6] = 100 * i;
    }
    s.state.bindings.RootParam = {4, 1};
    // One step to the right makes the pair 3 -> 4, which is held in slot 3.
    s.PlaceMarker(3, 3);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F6);
    s.Run();

    ASSERT_EQ(s.state.model.BlockCount, 4);
    EXPECT_EQ(s.state.model.Blocks[3], blocks[3]);
    EXPECT_EQ(s.state.model.Blocks[4], blocks[4]);
    EXPECT_EQ(s.state.model.Blocks[5], Block{});
    EXPECT_EQ(s.state.model.Coef[NumeratorRow(3)][1], 40);
    EXPECT_EQ(s.state.model.Coef[DenominatorRow(3)][6], 400);
    EXPECT_EQ(s.state.model.Coef[NumeratorRow(4)][1], 50);
    EXPECT_EQ(s.state.model.Coef[DenominatorRow(4)][6], 500);
    EXPECT_EQ(s.state.model.Coef[NumeratorRow(5)], CoefRow{});
    EXPECT_EQ(s.state.model.Coef[DenominatorRow(5)], CoefRow{});
    EXPECT_EQ(s.state.bindings.RootParam, (CoefRef{4, 1}));  // bindings keep their rows
    EXPECT_EQ(s.host.TonesOf(kRefusalHz), 0);
    s.ExpectGrid({.blocks = {blocks[0], blocks[1], blocks[3], blocks[4]}, .markerNode = 4});
}

TEST(SchemeEditorTest, DeletingWhereNoBlockRunsThatWayBeeps) {
    Session s;
    s.Preload({B(1, 2, BlockKind::Linear)});
    s.PlaceMarker(1, 2);  // the block runs 1 -> 2, the marker came 2 -> 1
    s.Press(ScanCode::F6);
    s.Run();

    EXPECT_EQ(s.state.model.BlockCount, 1);
    EXPECT_EQ(s.host.TonesOf(kRefusalHz), 1);
    s.ExpectGrid({.blocks = {B(1, 2, BlockKind::Linear)}, .markerNode = 1});
}

TEST(SchemeEditorTest, ALongLineIsPlacedByTwoF4sAndDeletedFromItsStart) {
    Session s;
    // The first F4 only remembers node 1 as the start. Down twice and Right lead over 11 and 21 to
    // 22, where the second F4 places the line; the previous node is 21 by then, so the start has
    // to come from the remembered position.
    s.Press(ScanCode::F4);
    s.Press(ScanCode::Down, 2);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F4);
    s.Run();
    ASSERT_EQ(s.state.model.BlockCount, 1);
    EXPECT_EQ(s.state.model.Blocks[1], B(1, 22, BlockKind::LongLine));
    EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, 0);
    s.ExpectGrid({.blocks = {B(1, 22, BlockKind::LongLine)}, .markerNode = 22});

    // The editor keeps its marker between visits: back to node 1, mark the start, go to the
    // end, delete.
    s.Press(ScanCode::Up, 2);
    s.Press(ScanCode::Left);
    s.Press(ScanCode::F4);
    s.Press(ScanCode::Down, 2);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F6);
    s.Run();
    EXPECT_EQ(s.state.model.BlockCount, 0);
    EXPECT_EQ(s.state.model.Blocks[1], Block{});
    EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, 0);
}

TEST(SchemeEditorTest, LinearInverterAndShortLineCancelAPendingLongLineButMacroDoesNot) {
    struct Case {
        ScanCode key;
        int pendingAfter;
    };
    const Case cases[] = {{ScanCode::F1, 0},
                          {ScanCode::F2, 0},
                          {ScanCode::F3, 0},
                          {ScanCode::F5, 1},
                          {ScanCode::Right, 1}};
    // F4 sets the pending flag at node 1. Moving Right alone must keep it, otherwise a long line
    // could not reach another node; the last case covers that.
    for (const Case& c : cases) {
        Session s;
        s.Press(ScanCode::F4);
        s.Press(ScanCode::Right);
        s.Press(c.key);
        s.Run();
        EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, c.pendingAfter)
            << static_cast<int>(c.key);
    }
}

TEST(SchemeEditorTest, InputAndOutputMarksMoveWithTheMarker) {
    Session s;
    // The input is set at node 1 and again at node 2, the output at 3 and again at 13. The picture
    // must show one mark of each sort, so the earlier ones have to be erased.
    s.Press(ScanCode::F7);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F7);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F8);
    s.Press(ScanCode::Down);
    s.Press(ScanCode::F8);
    s.Run();

    EXPECT_EQ(s.state.model.InputNode, 2);
    EXPECT_EQ(s.state.model.OutputNode, 13);
    s.ExpectGrid({.blocks = {}, .inputNode = 2, .outputNode = 13, .markerNode = 13});
}

TEST(SchemeEditorTest, ClearingErasesTheSchemeAndItsBindings) {
    Session s;
    // The nodes are set before Preload so that the marks are on the page and their removal can be
    // seen.
    s.state.model.InputNode = 1;
    s.state.model.OutputNode = 3;
    s.Preload(
        {B(1, 2, BlockKind::Linear), B(2, 3, BlockKind::Inverter), B(3, 13, BlockKind::LongLine)});
    s.state.model.Coef[NumeratorRow(1)][1] = 1;
    s.state.model.Coef[DenominatorRow(3)][2] = 2;
    s.state.bindings.StabParam2 = {101, 1};
    s.state.bindings.OptParam[2] = {1, 1};
    s.state.bindings.OptParamCount = 2;
    s.state.Transformed = 1;
    s.ctx.screen.schemeEditor.EditSlot = 3;
    s.PlaceMarker(13, 3);
    // Leaves a long line pending, so the test can show that clearing drops it too.
    s.Press(ScanCode::F4);
    s.Press(ScanCode::F9);
    s.Run();

    EXPECT_EQ(s.state.model, SchemeModel{});
    EXPECT_TRUE(std::filesystem::is_regular_file(s.dir / "vorelin.bak"));
    EXPECT_FALSE(s.state.bindings.StabParam2.IsBound());
    EXPECT_FALSE(s.state.bindings.OptParam[2].IsBound());
    // Clearing unbinds the parameters but leaves this count and the Transformed flag as they were.
    EXPECT_EQ(s.state.bindings.OptParamCount, 2);
    EXPECT_EQ(s.state.Transformed, 1);
    EXPECT_EQ(s.ctx.screen.schemeEditor.MarkerPos, At(1));
    EXPECT_EQ(s.ctx.screen.schemeEditor.EditSlot, 0);
    EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, 0);
    s.ExpectGrid({});
}

TEST(SchemeEditorTest, ClearingAnEmptyTableDoesNothingEvenWithMarksSet) {
    Session s;
    s.state.model.InputNode = 5;
    s.state.model.OutputNode = 6;
    // Draws the two marks only. The number of blocks decides whether F9 acts, so marks without
    // blocks survive.
    s.Preload({});
    s.PlaceMarker(3, 2);
    s.Press(ScanCode::F9);
    s.Run();

    EXPECT_EQ(s.state.model.InputNode, 5);
    EXPECT_EQ(s.state.model.OutputNode, 6);
    EXPECT_EQ(s.ctx.screen.schemeEditor.MarkerPos, At(3));
    s.ExpectGrid({.blocks = {}, .inputNode = 5, .outputNode = 6, .markerNode = 3});
}

// 100 blocks, each from node n to node n + 1 (node 100 to node 1).
SchemeModel FullTable() {
    SchemeModel m;
    // The remainder closes the ring: node 99 leads to 99 % 100 + 1 = 100, and node 100 to 0 + 1 =
    // 1.
    for (int n = 1; n <= kMaxBlocks; ++n)
        m.Blocks[n] = B(n, n % kNodeCount + 1, BlockKind::ShortLine);
    m.BlockCount = kMaxBlocks;
    return m;
}

TEST(SchemeEditorTest, The101stBlockIsRefusedAndChangesNothing) {
    Session s;
    // Assigned straight to the model without drawing, which is why the expected grid holds only
    // the marker.
    s.state.model = FullTable();
    s.ctx.screen.schemeEditor.EditSlot = 42;
    s.Press(ScanCode::Down);  // node 1 -> node 11: a new pair
    s.Press(ScanCode::F1);
    s.Press(ScanCode::F4);  // and as a long line from node 11 to itself
    s.Press(ScanCode::F4);
    s.Run();

    EXPECT_EQ(s.state.model, FullTable());
    EXPECT_EQ(s.ctx.screen.schemeEditor.EditSlot, 42);
    EXPECT_EQ(s.ctx.screen.schemeEditor.LongLinePending, 0);
    // One tone for F1 and one for the second F4. The first F4 only marks a start and needs no free
    // slot, and the refusal still ends the pending long line.
    EXPECT_EQ(s.host.TonesOf(kRefusalHz), 2);
    s.ExpectGrid({.blocks = {}, .markerNode = 11});
}

TEST(SchemeEditorTest, AFullTableStillLetsABlockBeReplaced) {
    Session s;
    s.state.model = FullTable();
    // The pair 2 -> 3 sits in slot 2, so the key changes an existing entry and needs no free one.
    s.PlaceMarker(3, 2);
    s.Press(ScanCode::F1);
    s.Run();

    EXPECT_EQ(s.state.model.Blocks[2], B(2, 3, BlockKind::Linear));
    EXPECT_EQ(s.state.model.BlockCount, kMaxBlocks);
    EXPECT_EQ(s.host.TonesOf(kRefusalHz), 0);
}

// The panel region a message occupies on page 0, as ShowMessage draws it on its own.
Grid MessagePanel(const DisplayFrame& frame) {
    Grid g;
    // The region is 464 by 50 pixels and lies within the grid field.
    for (int y = 125; y <= 174; ++y) {
        for (int x = 8; x <= 471; ++x)
            g.push_back(IndexAt(frame, x, y));
    }
    return g;
}

// Takes the expected pixels from ShowMessage on a fresh page, so the test checks which message
// appears without spelling out its wording.
Grid ReferencePanel(MessageId message) {
    State s;
    GraphicsKernel k;
    HeadlessHost h(k);
    ScreenContext c{s, k, h, {}};
    OpenGraphics(k, 1);
    ShowMessage(c, message, 0);
    DisplayFrame frame;
    k.Capture(frame);
    return MessagePanel(frame);
}

TEST(SchemeEditorTest, EscShowsTheFirstFailingExitCheckAndStays) {
    struct Case {
        const char* name;
        int input, output;
        std::vector<Block> blocks;
        MessageId message;
        int flashedNode;
    };
    // The cases follow the order of the checks: marks set, a block leaving the input, a block
    // reaching the output, then the connections. In the last one 1 -> 2 satisfies the first three,
    // and node 25 is reported because it starts a block, receives none and is not the input. A
    // flashed node of 0 means that nothing flashes.
    const Case cases[] = {
        {"nothing marked", 0, 0, {B(1, 2, BlockKind::Linear)}, MessageId::InputOrOutputNotSet, 0},
        {"only an input", 1, 0, {B(1, 2, BlockKind::Linear)}, MessageId::InputOrOutputNotSet, 0},
        {"no block leaves the input",
         3,
         2,
         {B(1, 2, BlockKind::Linear)},
         MessageId::WrongSchemeInput,
         0},
        {"no block reaches the output",
         1,
         3,
         {B(1, 2, BlockKind::Linear)},
         MessageId::WrongSchemeOutput,
         0},
        {"a block starts where nothing arrives",
         1,
         2,
         {B(1, 2, BlockKind::Linear), B(25, 26, BlockKind::Linear)},
         MessageId::WrongNodeConnection,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.state.model.InputNode = static_cast<std::int16_t>(c.input);
        s.state.model.OutputNode = static_cast<std::int16_t>(c.output);
        // Entered into the table but not drawn, so the grid expected at the end contains the
        // marker alone.
        for (const Block& b : c.blocks)
            s.state.model.Blocks[++s.state.model.BlockCount] = b;
        const SchemeModel before = s.state.model;
        // Both keys are queued up front: Esc starts the checks and the second one closes the
        // message. No keys remain after that, so Run reports false if the editor stayed.
        s.Esc();
        s.Dismiss();
        EXPECT_FALSE(s.Run()) << "the editor must not be left";

        EXPECT_EQ(s.state.model, before);
        ASSERT_EQ(s.host.framesAtDismiss.size(), 1u);
        EXPECT_EQ(Differences(MessagePanel(s.host.framesAtDismiss[0]), ReferencePanel(c.message)),
                  0);
        if (c.flashedNode != 0) {
            ASSERT_EQ(s.host.framesAtFirstFlash.size(), 1u);
            const PixelPos p = At(c.flashedNode);
            const DisplayFrame& flash = s.host.framesAtFirstFlash[0];
            // The opposite corners of the box around the node are lit in 14, and the pixel one
            // column beyond its right edge is still black.
            EXPECT_EQ(IndexAt(flash, p.x - 10, p.y - 7), 14);
            EXPECT_EQ(IndexAt(flash, p.x + 10, p.y + 7), 14);
            EXPECT_EQ(IndexAt(flash, p.x + 11, p.y), 0);
            EXPECT_EQ(s.host.clicksAfterPanel, 20);
            EXPECT_EQ(s.host.flashPauses, 20);
        } else {
            EXPECT_EQ(s.host.clicksAfterPanel, 0);
        }
        // The panel is gone and the flashing has left the picture as it was, but for the marker,
        // which went to the node the check found.
        Session::Expected after;
        after.markerNode = c.flashedNode != 0 ? c.flashedNode : 1;
        s.ExpectGrid(after);
    }
}

TEST(SchemeEditorTest, EscLeavesAProperSchemeWithTheMarkerStillDrawn) {
    Session s;
    s.Press(ScanCode::F7);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F1);
    s.Press(ScanCode::Right);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::F8);
    s.Esc();
    ASSERT_TRUE(s.Run());

    const std::vector<Block> blocks = {B(1, 2, BlockKind::Linear), B(2, 3, BlockKind::Inverter)};
    s.ExpectGrid({.blocks = blocks, .inputNode = 1, .outputNode = 3, .markerNode = 3});
    // The editor leaves its marker on the page when it exits, so removing it is up to the caller.
    // The rest checks that this one call restores the picture exactly.
    EraseMarker(s.ctx);
    Grid withoutMarker = Session::Picture({.blocks = blocks, .inputNode = 1, .outputNode = 3});
    // Session::Picture() always draws a marker; take it away again at node 1.
    GraphicsKernel k;
    OpenGraphics(k, 1);
    SetWriteMode(k, WriteMode::Xor);
    DrawMarkerBox(k, At(1));
    const Grid marker = GridOf(k);
    // XOR with the same box undoes it, since v ^ m ^ m = v. This works only if the box drawn here
    // has the same colour as the one in Picture().
    for (std::size_t i = 0; i < withoutMarker.size(); ++i)
        withoutMarker[i] ^= marker[i];
    EXPECT_EQ(Differences(GridOf(s.gfx), withoutMarker), 0);
}

TEST(SchemeEditorTest, F10OpensTheEditorsHelpAndLeavesThePictureAsItWas) {
    Session s;
    s.Preload({B(1, 2, BlockKind::Linear)});
    s.Press(ScanCode::F10);
    // Closes the help window if one opened. Otherwise the editor receives the key and ignores it,
    // so the test holds in both cases.
    s.Dismiss();
    s.Run();

    // The help window opens with its three-tone signal, or plays the no-help signal.
    EXPECT_EQ(s.host.TonesOf(600) + s.host.TonesOf(150), 1);
    s.ExpectGrid({.blocks = {B(1, 2, BlockKind::Linear)}});
}

}  // namespace
}  // namespace vorelin
