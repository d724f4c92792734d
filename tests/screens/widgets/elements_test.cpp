// The screen elements on a real kernel with the headless host: what they draw, which keys they
// take, what they leave in the shared state and what they give back of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "core/help_file.h"
#include "core/messages.h"
#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/graph/graph.h"
#include "screens/title_screen.h"
#include "screens/widgets/choice_list.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/menu_cursor.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/text.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using Page = std::vector<std::uint8_t>;

// The headless host, also keeping a picture of page 0 whenever the program waits for a key and
// running a probe at every pause of an animation.
class ProbeHost : public HeadlessHost {
  public:
    // The kernel is passed to the base and also kept by reference for Snapshot, so it must outlive
    // the host.
    ProbeHost(const GraphicsKernel& kernel) : HeadlessHost(kernel), kernel_(kernel) {}
    // The picture is taken before the key is fetched, so waitPictures[0] shows the screen before
    // the first key has had its effect. One picture is added for each call, and the list is never
    // emptied, which is why several tests build a fresh host per case.
    int ReadKey() override {
        waitPictures.push_back(Snapshot(0));
        return HeadlessHost::ReadKey();
    }
    // The probe runs before the base host handles the pause, so it sees the animation step that
    // has just been drawn.
    void Pause(int milliseconds) override {
        if (onPause)
            onPause();
        HeadlessHost::Pause(milliseconds);
    }
    // The pixels of a page, read straight from the four planes (page 1 starts at 32768).
    Page Snapshot(int page) const {
        const auto& planes = kernel_.VideoMemory();
        const std::size_t start = page == 0 ? 0 : 32768;
        Page pixels(640 * 350);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Pixel i is y * 640 + x, and a row of 640 pixels fills exactly 80 bytes, so no
            // padding enters the sum. The leftmost pixel of a byte is its highest bit: for x = 10,
            // y = 1, i is 650, which gives byte 81 and bit 7 - 2 = 5.
            const std::size_t byte = start + i / 8;
            const int bit = 7 - static_cast<int>(i % 8);
            int colour = 0;
            // Plane n supplies bit n of the colour, so a pixel set in planes 0 and 2 alone comes
            // out as 5.
            for (int plane = 0; plane < 4; ++plane)
                colour |= ((planes[plane][byte] >> bit) & 1) << plane;
            pixels[i] = static_cast<std::uint8_t>(colour);
        }
        return pixels;
    }

    std::vector<Page> waitPictures;
    std::function<void()> onPause;

  private:
    const GraphicsKernel& kernel_;
};

// Takes x in 0..639 and y in 0..349. The index is not checked: an x of 640 would give the first
// pixel of the next row.
int PixelOf(const Page& page, int x, int y) {
    return page[static_cast<std::size_t>(y * 640 + x)];
}

class ElementsTest : public ::testing::Test {
  protected:
    // The members are already built when this body runs. Tests may therefore use ctx at once, with
    // the state initialised and the graphics open behind it.
    ElementsTest() {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
    }
    // Runs after a failed test as well as a passed one, so help files written by one test do not
    // stay behind for the next run.
    ~ElementsTest() override { testing::RemoveScratchDir(workDir); }

    // A key without a character is queued as two bytes, 0 and then its scan code; the overload
    // below queues a plain key as its single byte.
    void Press(ScanCode code) { host.QueueKey({0, static_cast<std::uint8_t>(code)}); }
    void Press(KeyByte byte) { host.QueueKey({static_cast<std::uint8_t>(byte)}); }
    void Type(std::string_view text) {
        for (char c : text)
            host.QueueKey({static_cast<std::uint8_t>(c)});
    }

    // A busy picture on both pages, so that whatever an element moves shows.
    void PaintPages() {
        // The two pages must differ for an exchange between them to be visible. Their grounds are
        // 5 and 0, and rectangle i differs in colour and width: for i = 1 it is colour 7 and ends
        // at x = 97 on page 0, but is colour 10 and ends at x = 106 on page 1.
        for (int page : {1, 0}) {
            SetPages(gfx, page, page);
            SetWriteMode(gfx, WriteMode::Replace);
            SetColor(gfx, page == 1 ? 5 : 0);
            FillRect(gfx, 0, 0, 639, 349);
            for (int i = 0; i < 40; ++i) {
                SetColor(gfx, (i * 7 + page * 3) % 16);
                FillRect(gfx, (i * 37) % 600, (i * 23) % 320, (i * 37) % 600 + 60 + page * 9,
                         (i * 23) % 320 + 25);
            }
        }
        // Elements under test expect to start with page 0 drawn on and shown, whatever order the
        // loop above used.
        SetPages(gfx, 0, 0);
    }

    // Gives the frequencies in the order played, without their lengths. A 0 in the list is the
    // tone being switched off.
    std::vector<int> TonesHeard() const {
        std::vector<int> hertz;
        for (const ToneEvent& tone : host.Tones())
            hertz.push_back(tone.hertz);
        return hertz;
    }
    int PausedMs() const { return std::accumulate(host.Pauses().begin(), host.Pauses().end(), 0); }

    // Whether the text is drawn at (x, y) of the page in the colour (glyph pixels exactly).
    bool TextOnPage(const Page& page, int x, int y, std::string_view text, int colour) {
        // The expected glyphs come from a second kernel that draws the same text at its origin, so
        // the test needs no font data of its own and leaves the pen and colours of gfx alone. The
        // text has to fit on one row of the screen, which is 80 characters of 8 pixels.
        GraphicsKernel reference;
        OpenGraphics(reference, 1);
        SetBackground(reference, 0);
        MoveTo(reference, 0, 0);
        OutText(reference, text);
        for (int dy = 0; dy < 14; ++dy) {
            for (int dx = 0; dx < 8 * static_cast<int>(text.size()); ++dx) {
                // The comparison works both ways: a glyph pixel must have the colour, and a pixel
                // between the strokes must not. Leftovers of an older text in the same colour
                // therefore fail, even under a space, while the ground may be any other colour.
                if ((reference.PagePixel(0, dx, dy) == 15) !=
                    (PixelOf(page, x + dx, y + dy) == colour))
                    return false;
            }
        }
        return true;
    }

    // Members are built in the order declared, and the order matters: host takes gfx, and ctx
    // takes the state, the kernel, the host and the directory, so ctx has to come last.
    State state;
    GraphicsKernel gfx;
    ProbeHost host{gfx};
    fs::path workDir = testing::FreshScratchDir("vorelin-elements-");
    ScreenContext ctx{state, gfx, host, workDir};
};

// ---- signals and text -------------------------------------------------------------------

TEST_F(ElementsTest, BeepsPlayTheirTonesAndEndSilent) {
    const struct {
        BeepKind kind;
        std::vector<int> hertz;
        // The whole length of the signal, read from the host clock, which stands at 0 on a new
        // host.
        int ms;
    } cases[] = {
        {BeepKind::Refusal, {300, 0}, 100},
        {BeepKind::Click, {1300, 0}, 10},
        {BeepKind::WindowOpens, {300, 600, 450, 0}, 300},
        {BeepKind::NoHelp, {50, 150, 30, 0}, 405},
    };
    for (const auto& c : cases) {
        // Tones and clock time add up over the life of a host, so each case gets its own;
        // otherwise the second signal would be compared together with the first.
        ProbeHost fresh(gfx);
        ScreenContext local{state, gfx, fresh, workDir};
        Beep(local, c.kind);
        std::vector<int> heard;
        for (const ToneEvent& tone : fresh.Tones())
            heard.push_back(tone.hertz);
        EXPECT_EQ(heard, c.hertz);
        EXPECT_EQ(fresh.NowMs(), c.ms);
    }
}

TEST_F(ElementsTest, TextAtCutsTextAt255Characters) {
    const struct {
        std::size_t length;
        // Where the pen stands after the text, at 8 pixels a character from x = 16. For 3
        // characters that is 40; for 255 and for 300 it is 2056, which shows the cut and also that
        // the pen is not held at the screen's edge.
        int endX;
    } cases[] = {{0, 16}, {3, 16 + 24}, {255, 16 + 8 * 255}, {300, 16 + 8 * 255}};
    for (const auto& c : cases) {
        TextAt(ctx, 16, 30, std::string(c.length, 'x'));
        KernelCommand position;
        // The kernel answers this command in the command itself, with x in p[0] and y in p[1].
        position.op = static_cast<std::int16_t>(KernelOp::GetPosition);
        gfx.Execute(position);
        EXPECT_EQ(position.p[0], c.endX) << c.length;
        EXPECT_EQ(position.p[1], 30);
    }
}

// ---- curtain ----------------------------------------------------------------------------

TEST_F(ElementsTest, CurtainExchangesTheRectangleBetweenThePagesAndBack) {
    PaintPages();
    const Page page0 = host.Snapshot(0);
    const Page page1 = host.Snapshot(1);
    // The left edge goes down to a multiple of 8 and the right edge up to the last pixel of its
    // byte: 21 / 8 = 2 gives 16, and 300 / 8 = 37 gives 37 * 8 + 7 = 303. The rows are taken as
    // they are.
    const int x1 = 21, y1 = 40, x2 = 300, y2 = 201;  // widened to whole bytes: columns 16..303
    CurtainOpen(ctx, x1, y1, x2, y2);
    const Page open0 = host.Snapshot(0);
    const Page open1 = host.Snapshot(1);
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The whole screen is compared on both pages, so the test also catches a curtain that
            // touches pixels outside its rectangle or loses the covered picture instead of keeping
            // it on page 1.
            const bool inside = x >= 16 && x <= 303 && y >= y1 && y <= y2;
            ASSERT_EQ(PixelOf(open0, x, y), PixelOf(inside ? page1 : page0, x, y)) << x << "," << y;
            ASSERT_EQ(PixelOf(open1, x, y), PixelOf(inside ? page0 : page1, x, y)) << x << "," << y;
        }
    }
    // Closing is the same exchange again, so it needs the same corners as the opening; with others
    // the two pages would stay partly mixed.
    CurtainClose(ctx, x1, y1, x2, y2);
    EXPECT_EQ(host.Snapshot(0), page0);
    EXPECT_EQ(host.Snapshot(1), page1);
}

TEST_F(ElementsTest, CurtainOpensFromTheMiddleAndClosesFromTheEdges) {
    PaintPages();
    const Page page0 = host.Snapshot(0);
    // Which rows of the shown page have changed when the first pause comes.
    std::vector<int> firstRowsChanged;
    // Once rows have been recorded the later pauses are ignored, so the list holds just the first
    // visible step. The rows are scanned from the top and noted once each, hence the ascending
    // order in the expectations.
    auto probe = [&] {
        if (!firstRowsChanged.empty())
            return;
        const Page now = host.Snapshot(0);
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (PixelOf(now, x, y) != PixelOf(page0, x, y)) {
                    firstRowsChanged.push_back(y);
                    break;
                }
            }
        }
    };
    host.onPause = probe;
    CurtainOpen(ctx, 0, 0, 639, 349);
    // Of the rows 0..349 the two middle ones are 174 and 175, so the first step uncovers one row
    // on either side of the centre.
    EXPECT_EQ(firstRowsChanged, (std::vector<int>{174, 175}));

    const Page opened = host.Snapshot(0);
    // Without this the new probe would return at once, since it too stops as soon as the list is
    // not empty.
    firstRowsChanged.clear();
    host.onPause = [&] {
        if (!firstRowsChanged.empty())
            return;
        const Page now = host.Snapshot(0);
        for (int y = 0; y < 350; ++y) {
            // The comparison is now with the opened picture, because closing starts from that and
            // not from the original page 0.
            if (!std::equal(now.begin() + y * 640, now.begin() + y * 640 + 640,
                            opened.begin() + y * 640)) {
                firstRowsChanged.push_back(y);
            }
        }
    };
    CurtainClose(ctx, 0, 0, 639, 349);
    EXPECT_EQ(firstRowsChanged, (std::vector<int>{0, 349}));
}

TEST_F(ElementsTest, AnimationsTakeAPersonsTimeOnTheHostClock) {
    CurtainOpen(ctx, 0, 0, 639, 349);
    EXPECT_NEAR(host.NowMs(), 250, 2);
    // The clock runs on from the curtain, so the time of the message is measured as a difference.
    const double afterCurtain = host.NowMs();
    ShowMessage(ctx, MessageId::ModelNotTransformed, 80);
    EXPECT_NEAR(host.NowMs() - afterCurtain, 333, 2);
}

// ---- message panel ----------------------------------------------------------------------

TEST_F(ElementsTest, MessagePanelShowsItsTextAndHidingRestoresPageZeroExactly) {
    // The same panel is tried at several horizontal shifts; each expected x below is the shift
    // plus its place in the unshifted panel.
    for (const int shift : {0, 48, 80}) {
        SCOPED_TRACE(shift);
        PaintPages();
        const Page before = host.Snapshot(0);
        ShowMessage(ctx, MessageId::ModelNotTransformed, shift);
        const Page shown = host.Snapshot(0);
        EXPECT_TRUE(
            TextOnPage(shown, shift + 96, 145, MessageText(MessageId::ModelNotTransformed), 15));
        EXPECT_EQ(PixelOf(shown, shift + 16, 150), 15);  // frame
        EXPECT_EQ(PixelOf(shown, shift + 10, 127), 0);   // black ground
        EXPECT_EQ(PixelOf(shown, shift + 4, 150),
                  PixelOf(before, shift + 4, 150));  // left of the panel
        // Hiding gets the same message and shift as showing. The comparison after it covers the
        // whole page, so the frame, the ground and the text must all be gone and the busy picture
        // back in their place.
        HideMessage(ctx, MessageId::ModelNotTransformed, shift);
        EXPECT_EQ(host.Snapshot(0), before);
    }
}

TEST_F(ElementsTest, MessageSweepRaisesTheToneColumnByColumn) {
    ShowMessage(ctx, MessageId::InputOrOutputNotSet, 0);
    std::vector<int> expected;
    // The sweep has 58 steps of 100 Hz, from 100 up to 5800, and the closing 0 is the silence
    // after it.
    for (int i = 1; i <= 58; ++i)
        expected.push_back(100 * i);
    expected.push_back(0);
    EXPECT_EQ(TonesHeard(), expected);
}

TEST_F(ElementsTest, MessageTable) {
    // The two leading spaces belong to the stored text: they shift the visible words to the right
    // within the panel.
    EXPECT_EQ(MessageText(MessageId::ModelNotTransformed),
              "  Не проведено преобразование модели"_cp866.view());
    EXPECT_EQ(MessageText(MessageId::TransformedOrderAbove20),
              "Порядок преобразованной модели больше 20"_cp866.view());
    EXPECT_EQ(MessageText(MessageId::WrongIntegrationTime),
              "Неправильно задано время интегрирования"_cp866.view());
    // Numbers without a text give an empty string rather than an error, which the empty panel test
    // further down relies on for number 8.
    for (int unused : {0, 8, 11, 15, 19, 34})
        EXPECT_TRUE(MessageText(static_cast<MessageId>(unused)).empty()) << unused;
}

// Every text stays inside the panel's frame (x 16..464), and so does the longest detail line
// a failed file gives: the longest name the program writes with the longest reason.
TEST_F(ElementsTest, EveryMessageFitsThePanel) {
    // Runs over a range wider than the numbers in use; FindMessage returns null for a number
    // without an entry, and those are skipped.
    for (int id = 1; id < 64; ++id) {
        const MessageEntry* message = FindMessage(static_cast<MessageId>(id));
        if (message == nullptr)
            continue;
        EXPECT_GE(message->column, 16) << id;
        // The text ends at its column plus 8 pixels a character. From the leftmost column allowed,
        // 16, there is room for (464 - 16) / 8 = 56 characters, which is the limit for the detail
        // line below.
        EXPECT_LE(message->column + 8 * static_cast<int>(message->text.size()), 464) << id;
    }
    std::size_t longestReason = 0;
    for (FileFault fault :
         {FileFault::NotFound, FileFault::NoAccess, FileFault::NoSpace, FileFault::ReadOnly,
          FileFault::NotAFile, FileFault::TooLarge, FileFault::IoError, FileFault::Other}) {
        longestReason = std::max(longestReason, FileFaultText(fault).size());
    }
    const std::string detail = FileFailureDetail("12345678.mod~", FileFault::Other);
    // The longest name and its ": " take 15 characters, so 41 of the 56 remain for the reason. The
    // real detail line is measured as well, in case it is put together in a longer form than this
    // sum assumes.
    EXPECT_LE(std::max(detail.size(), std::string("12345678.mod~: ").size() + longestReason), 56u);
}

TEST_F(ElementsTest, AMessageWithoutTextShowsAnEmptyPanel) {
    ShowMessage(ctx, static_cast<MessageId>(8), 0);  // a number without a text
    const Page shown = host.Snapshot(0);
    // Counts white pixels strictly inside the frame, so the frame does not spoil the count; the
    // last check then confirms that the frame itself was drawn.
    int white = 0;
    for (int y = 132; y <= 168; ++y) {
        for (int x = 18; x <= 462; ++x)
            white += PixelOf(shown, x, y) == 15;
    }
    EXPECT_EQ(white, 0);
    EXPECT_EQ(PixelOf(shown, 16, 150), 15);
}

TEST_F(ElementsTest, KeysTypedDuringAnAnimationWait) {
    // This key arrives while the animation runs. Neither showing nor hiding the message may take
    // it, so it is still there for the next real read.
    host.QueueBusyKey({'7'});
    ShowMessage(ctx, MessageId::ModelNotTransformed, 80);
    HideMessage(ctx, MessageId::ModelNotTransformed, 80);
    EXPECT_TRUE(host.KeyWaiting());
}

// ---- menu cursor ------------------------------------------------------------------------

int BarItem(const Page& page, int itemCount) {
    // Looks at a single pixel per item, at x = 600 in the middle of its 15-row line; for item 3
    // that is y = 37 + 30 + 7 = 74. Returns the item whose pixel is white, 0 when there is none
    // and -1 when there are several, so a bar left behind on the old item fails the comparison.
    int found = 0;
    for (int item = 1; item <= itemCount; ++item) {
        if (PixelOf(page, 600, 37 + 15 * (item - 1) + 7) == 15)
            found = found ? -1 : item;
    }
    return found;
}

// A menu of nine items without help or handlers, for the cursor alone.
const std::vector<MenuEntry> kNineItems(9);

TEST_F(ElementsTest, MenuCursorWrapsWithAClickEachWay) {
    const struct {
        int start;
        ScanCode key;
        int expected;
    } cases[] = {
        {1, ScanCode::Up, 9},
        {9, ScanCode::Down, 1},
        {4, ScanCode::Up, 3},
        {4, ScanCode::Down, 5},
    };
    for (const auto& c : cases) {
        ProbeHost fresh(gfx);
        ScreenContext local{state, gfx, fresh, workDir};
        SetPages(gfx, 0, 0);
        SetWriteMode(gfx, WriteMode::Replace);
        SetColor(gfx, 0);
        // The kernel is shared by the cases, so the bar of the previous case must be wiped, or
        // BarItem would find two.
        FillRect(gfx, 0, 0, 639, 349);
        // The bar is on item 1 after the first call; walk it to the start item first.
        local.screen.MenuItem = 1;
        // Reaching item 9 takes eight Downs; the Enter queued after them ends the first call with
        // the bar on the start item.
        for (int i = 1; i < c.start; ++i)
            fresh.QueueKey({0, static_cast<std::uint8_t>(ScanCode::Down)});
        fresh.QueueKey({13});
        MenuCursor(local, false, kNineItems);
        ASSERT_EQ(local.screen.MenuItem, c.start);
        // Walking to the start item clicked too, so only the tones after this point belong to the
        // key under test.
        const std::size_t clicksBefore = fresh.Tones().size();
        fresh.QueueKey({0, static_cast<std::uint8_t>(c.key)});
        fresh.QueueKey({13});
        MenuCursor(local, true, kNineItems);
        EXPECT_EQ(local.screen.MenuItem, c.expected);
        EXPECT_EQ(BarItem(fresh.Snapshot(0), 9), c.expected);
        EXPECT_EQ(fresh.Tones().size() - clicksBefore, 2u);  // 1300 Hz, then off
        EXPECT_EQ(fresh.Tones()[clicksBefore].hertz, 1300);
    }
}

TEST_F(ElementsTest, MenuCursorShowsTheHelpKeyWhileRunningAndClearsItOnEnter) {
    // Right and Esc come before Enter and must neither move the bar nor choose another item, so
    // the item is still 1 at the end.
    ctx.screen.MenuItem = 1;
    Press(ScanCode::Right);
    Press(KeyByte::Esc);
    Press(KeyByte::Enter);
    MenuCursor(ctx, false, std::vector<MenuEntry>(8));
    ASSERT_FALSE(host.waitPictures.empty());
    EXPECT_TRUE(TextOnPage(host.waitPictures.front(), 540, 333, "F10:Помощь"_cp866, 11));
    EXPECT_EQ(PixelOf(host.waitPictures.front(), 526, 334), 1);
    // The final picture is read from the host and not from waitPictures, because the help key is
    // cleared after the last key has been read.
    const Page after = host.Snapshot(0);
    EXPECT_EQ(PixelOf(after, 526, 334), 0);
    EXPECT_EQ(PixelOf(after, 525, 332), 0);
    EXPECT_EQ(ctx.screen.MenuItem, 1);
}

TEST_F(ElementsTest, MenuCursorHelpOnASeparatorOnlyPlaysTheNoHelpSignal) {
    ctx.screen.MenuItem = 1;
    Press(ScanCode::Down);
    Press(ScanCode::Down);
    Press(ScanCode::Down);
    Press(ScanCode::F10);  // item 4, the separator line
    Press(KeyByte::Enter);
    MenuCursor(ctx, false, AnalysisMenu(AnalysisScreen::Frequency).items);
    const std::vector<int> heard = TonesHeard();
    // The three Downs have left their clicks at the front of the list, so just the last four tones
    // are compared. They must be the complete signal, which also means that the closing Enter adds
    // no tone.
    const std::vector<int> tail(heard.end() - 4, heard.end());
    EXPECT_EQ(tail, (std::vector<int>{50, 150, 30, 0}));
    EXPECT_EQ(ctx.screen.MenuItem, 4);
}

// ---- number field -----------------------------------------------------------------------

struct FieldCase {
    // The name is more than a label: the test searches it for the word "refused" and then expects
    // exactly one refusal beep, and none otherwise. Keep this in mind when renaming or adding a
    // case.
    const char* name;
    // The cases pin down which arrows end the field: none in mode 0, up and down in mode 1, left
    // and right in mode 2. An arrow that does not end it is skipped and typing goes on.
    int mode;
    // Any value but 0 puts the field into binding, where digits and backspace do nothing; with 1,
    // F1 ends the field with Bind.
    int paramSelectMode;
    std::vector<std::vector<std::uint8_t>> keys;  // the field must end on the last one
    std::string text;
    EntryKeyCode key;
};

std::vector<std::uint8_t> Ext(ScanCode code) {
    return {0, static_cast<std::uint8_t>(code)};
}
std::vector<std::uint8_t> Byte(char c) {
    return {static_cast<std::uint8_t>(c)};
}
std::vector<std::vector<std::uint8_t>> Chars(std::string_view s) {
    std::vector<std::vector<std::uint8_t>> keys;
    for (char c : s)
        keys.push_back(Byte(c));
    return keys;
}
// Both lists are taken by value, so the first can be extended and returned without changing what
// the caller passed.
std::vector<std::vector<std::uint8_t>> Then(std::vector<std::vector<std::uint8_t>> a,
                                            std::vector<std::vector<std::uint8_t>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ElementsTest, NumberFieldKeysAndLimits) {
    // A refused text stays in the field for correction. "1.2.3" fails on Enter, two backspaces
    // leave "1.2", and the second Enter takes it; "1e999" becomes "1e9" the same way. Giving up
    // with Esc after a refusal returns an empty text, while Esc on a valid "3" keeps it.
    const FieldCase cases[] = {
        {"minus one point five", 0, 0, Then(Chars("-1.5"), {Byte(13)}), "-1.5",
         EntryKeyCode::DownOrEnter},
        {"twelfth character ignored", 0, 0, Then(Chars("123456789012"), {Byte(13)}), "12345678901",
         EntryKeyCode::DownOrEnter},
        {"backspace on empty",
         0,
         0,
         {Byte(8), Byte(8), Byte('7'), Byte(13)},
         "7",
         EntryKeyCode::DownOrEnter},
        {"backspace removes the last", 0, 0, Then(Chars("12"), {Byte(8), Byte(13)}), "1",
         EntryKeyCode::DownOrEnter},
        {"other characters ignored", 0, 0, Then(Chars("1 x#5"), {Byte(13)}), "15",
         EntryKeyCode::DownOrEnter},
        {"an exponent", 0, 0, Then(Chars("1E3"), {Byte(13)}), "1E3", EntryKeyCode::DownOrEnter},
        {"a signed exponent beyond the plain digits", 1, 0,
         Then(Chars("-2.5e-12"), {Ext(ScanCode::Up)}), "-2.5e-12", EntryKeyCode::Up},
        {"a comma for the point", 0, 0, Then(Chars("1,5"), {Byte(13)}), "1.5",
         EntryKeyCode::DownOrEnter},
        {"no number: refused, corrected, taken", 0, 0,
         Then(Chars("1.2.3"), {Byte(13), Byte(8), Byte(8), Byte(13)}), "1.2",
         EntryKeyCode::DownOrEnter},
        {"a sign alone refused on an arrow too",
         1,
         0,
         {Byte('-'), Ext(ScanCode::Down), Byte('4'), Ext(ScanCode::Down)},
         "-4",
         EntryKeyCode::DownOrEnter},
        {"a point alone refused, esc gives up",
         0,
         0,
         {Byte('.'), Byte(13), Byte(27)},
         "",
         EntryKeyCode::Esc},
        {"beyond the reals refused", 0, 0,
         Then(Chars("1e999"), {Byte(13), Byte(8), Byte(8), Byte(13)}), "1e9",
         EntryKeyCode::DownOrEnter},
        {"an exponent without digits refused", 0, 0, Then(Chars("5e"), {Byte(13), Byte(27)}), "",
         EntryKeyCode::Esc},
        {"esc keeps the text", 0, 0, Then(Chars("3"), {Byte(27)}), "3", EntryKeyCode::Esc},
        {"mode 0 goes on after arrows",
         0,
         0,
         {Ext(ScanCode::Up), Ext(ScanCode::Left), Byte('2'), Byte(13)},
         "2",
         EntryKeyCode::DownOrEnter},
        {"mode 1 ends on up", 1, 0, {Byte('4'), Ext(ScanCode::Up)}, "4", EntryKeyCode::Up},
        {"mode 1 ends on down", 1, 0, {Ext(ScanCode::Down)}, "", EntryKeyCode::DownOrEnter},
        {"mode 1 goes on after left",
         1,
         0,
         {Ext(ScanCode::Left), Ext(ScanCode::Right), Byte(13)},
         "",
         EntryKeyCode::DownOrEnter},
        {"mode 2 ends on left", 2, 0, {Ext(ScanCode::Left)}, "", EntryKeyCode::Left},
        {"mode 2 ends on right", 2, 0, {Ext(ScanCode::Right)}, "", EntryKeyCode::Right},
        {"F1 ignored while editing",
         0,
         0,
         {Ext(ScanCode::F1), Byte(13)},
         "",
         EntryKeyCode::DownOrEnter},
        {"binding ignores digits and backspace",
         1,
         1,
         {Byte('5'), Byte(8), Ext(ScanCode::F1)},
         "",
         EntryKeyCode::Bind},
        {"binding mode 6 ends on esc", 0, 6, {Byte('5'), Byte(27)}, "", EntryKeyCode::Esc},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeHost fresh(gfx);
        ScreenContext local{state, gfx, fresh, workDir};
        // The state is shared by all cases, so the binding mode is set each time, also back to 0.
        state.bindings.ParamSelectMode = static_cast<BindingMode>(c.paramSelectMode);
        for (const auto& key : c.keys)
            fresh.QueueKey(key);
        fresh.QueueKey({'9'});  // must be left for whoever reads next
        SetWriteMode(gfx, WriteMode::Replace);
        const NumberEntry entry =
            NumberField(local, Colour::Black, Colour::LightGrey, c.mode, 540, 160);
        // Every refusal beeps once: 300 Hz, then silence.
        int refusals = 0;
        for (const ToneEvent& tone : fresh.Tones())
            refusals += tone.hertz == 300;
        // The count is compared with a truth value, so it must be exactly 1 or 0; a field that
        // beeped twice for one bad text would fail.
        EXPECT_EQ(refusals, std::string_view(c.name).find("refused") != std::string_view::npos);
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.key, c.key);
        // A value comes with each text that is not empty, even when the field was left with Esc;
        // an empty text has no value, so callers can tell "nothing typed" from a typed 0.
        EXPECT_EQ(entry.value.has_value(), !c.text.empty());
        // One key left means that the field read its whole script and stopped there: 0 would mean
        // it took the extra key, and 2 or more that it ended early.
        EXPECT_EQ(fresh.ScriptLeft(), 1u);
    }
}

TEST_F(ElementsTest, NumberFieldWipesTheOldValueDrawsTheTextAndRemovesItsCursor) {
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, 7);
    // Prepares a grey ground with an old 11-character value on it, so that characters left
    // standing or a wrong ground colour show up.
    FillRect(gfx, 480, 140, 639, 200);
    SetColor(gfx, 0);
    SetBackground(gfx, -1);
    TextAt(ctx, 540, 160, "1.00000E+00");
    Type("-1.5");
    Press(KeyByte::Enter);
    NumberField(ctx, Colour::Black, Colour::LightGrey, 1, 540, 160);
    Page shown = host.Snapshot(0);
    // The last character of the old value is gone; only the typed text remains.
    EXPECT_TRUE(TextOnPage(shown, 540, 160, "-1.5      ", 0));
    for (int x = 540; x <= 580; ++x)
        EXPECT_EQ(PixelOf(shown, x, 172), 7) << x;
    // While typing, the cursor stood under the next cell.
    ASSERT_GE(host.waitPictures.size(), 5u);
    // Picture 4 is the wait for Enter, after four characters. The next cell starts at 540 + 4 * 8
    // = 572, and the two points checked are its left and right ends, one row apart.
    EXPECT_EQ(PixelOf(host.waitPictures[4], 540 + 32, 172), 0);
    EXPECT_EQ(PixelOf(host.waitPictures[4], 540 + 40, 173), 0);
}

// ---- choice lists -----------------------------------------------------------------------

TEST_F(ElementsTest, ChoiceListsWrapStoreTheChoiceAndGiveBackTheScreen) {
    const struct {
        const char* name;
        ChoiceListKind kind;
        std::vector<std::vector<std::uint8_t>> keys;
        int start;
        int expected;
        // Checked for the output form alone, as the test at the end of the loop shows; for the
        // other lists the value here has no effect on the result.
        int cancelled;
    } cases[] = {
        {"inputs wrap up", ChoiceListKind::InputKind, {Ext(ScanCode::Up), Byte(13)}, 1, 5, 0},
        {"inputs wrap down", ChoiceListKind::InputKind, {Ext(ScanCode::Down), Byte(13)}, 5, 1, 0},
        {"method down twice",
         ChoiceListKind::SearchMethod,
         {Ext(ScanCode::Down), Byte('x'), Ext(ScanCode::Down), Byte(13)},
         1,
         3,
         0},
        {"methods wrap up to the fourth",
         ChoiceListKind::SearchMethod,
         {Ext(ScanCode::Up), Byte(13)},
         1,
         4,
         0},
        {"output esc keeps the highlighted",
         ChoiceListKind::OutputForm,
         {Ext(ScanCode::Down), Byte(27)},
         1,
         2,
         1},
        {"output enter",
         ChoiceListKind::OutputForm,
         {Ext(ScanCode::Down), Ext(ScanCode::Down), Byte(13)},
         1,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPages();
        const Page before = host.Snapshot(0);
        AnalysisSettings& settings = state.settings;
        // All three settings get the start value, so the case need not say which one its list
        // reads.
        settings.InputKind = static_cast<InputKind>(c.start);
        settings.OptMethod = static_cast<SearchMethod>(c.start);
        settings.OutputForm = static_cast<OutputForm>(c.start);
        // Set to the opposite of what is expected, so a list that does not write the flag at all
        // cannot pass by chance.
        state.settings.OutputCancelled = 1 - c.cancelled;
        for (const auto& key : c.keys)
            host.QueueKey(key);
        ChoiceList(ctx, c.kind, 90);
        // Reads back the setting that belongs to the list of this case. Two Downs from 1 give 1
        // again for the output form, which has two choices, and 3 for the methods, which have
        // four.
        const int chosen = c.kind == ChoiceListKind::InputKind ? ChoiceNumber(settings.InputKind)
                           : c.kind == ChoiceListKind::SearchMethod
                               ? ChoiceNumber(settings.OptMethod)
                               : ChoiceNumber(settings.OutputForm);
        EXPECT_EQ(chosen, c.expected);
        if (c.kind == ChoiceListKind::OutputForm) {
            EXPECT_EQ(state.settings.OutputCancelled, c.cancelled);
        }
        EXPECT_EQ(host.Snapshot(0), before);
        // No key may be left over: this shows that a character such as 'x' is read and dropped,
        // and that the list does not close before its last key.
        EXPECT_EQ(host.ScriptLeft(), 0u);
    }
}

TEST_F(ElementsTest, ChoiceListShowsItsItemsAndTheBarOnTheCurrentChoice) {
    state.settings.InputKind = InputKind::Sine;
    Press(KeyByte::Enter);
    ChoiceList(ctx, ChoiceListKind::InputKind, 0);
    const Page& open = host.waitPictures.at(0);
    EXPECT_TRUE(TextOnPage(open, 500, 55, "X = 1(t)"_cp866, 1));
    EXPECT_TRUE(TextOnPage(open, 500, 55 + 60, "X = б(t)"_cp866, 1));
    // Items are 15 rows apart, so the third starts 30 rows below the first. The bar inverts the
    // grey ground by exclusive-or, 7 ^ 15 = 8, while an item without the bar keeps 7.
    EXPECT_EQ(PixelOf(open, 490, 54 + 30 + 7), 7 ^ 15);  // the bar on item 3
    EXPECT_EQ(PixelOf(open, 490, 54 + 15 + 7), 7);
    EXPECT_EQ(PixelOf(open, 620, 140), 0);  // shadow
}

TEST_F(ElementsTest, MethodListHoldsFourMethodsInItsFrame) {
    state.settings.OptMethod = SearchMethod::Gauss;
    Press(KeyByte::Enter);
    ChoiceList(ctx, ChoiceListKind::SearchMethod, 0);
    const Page& open = host.waitPictures.at(0);
    EXPECT_TRUE(TextOnPage(open, 500, 15 + 55, "Розенброк"_cp866, 1));
    EXPECT_TRUE(TextOnPage(open, 500, 15 + 55 + 45, "Субплекс"_cp866, 1));
    // This list sits 15 rows lower than that of the inputs, hence the 15 in each y. The bar is
    // checked at 15 + 54 + 30 + 7 = 106 and the fourth item, without it, at 121; the frame's
    // bottom at 133 leaves room for that item's text.
    EXPECT_EQ(PixelOf(open, 490, 15 + 54 + 30 + 7), 7 ^ 15);  // the bar on item 3
    EXPECT_EQ(PixelOf(open, 490, 15 + 54 + 45 + 7), 7);
    EXPECT_EQ(PixelOf(open, 550, 15 + 133 - 15), 15);  // the frame's bottom under it
    EXPECT_EQ(PixelOf(open, 550, 15 + 133 - 14), 0);   // and its shadow
}

// ---- help -------------------------------------------------------------------------------

TEST(HelpIndexTable, RecordsOfTheScreensItems) {
    // Record 0 means that there is no help. Groups 0 and 8 and item 0 must give it too, rather
    // than read outside the table.
    const struct {
        int group, item, record;
    } cases[] = {
        {1, 1, 1}, {2, 1, 13}, {0, 1, 0}, {8, 1, 0}, {1, 2, 0}, {2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpIndex(c.group, c.item), c.record) << c.group << "/" << c.item;
}

void WriteRecords(const fs::path& file, const std::vector<std::string>& lines) {
    // Records have a fixed size and no separators, so the n-th line becomes record n, counted from
    // 1. The binary mode matters: a translated line end byte would move all the records after it.
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines)
        out.write(EncodeHelpRecord(line).data(), kHelpRecordBytes);
}

TEST_F(ElementsTest, HelpWindowShowsAtMostTwelveLinesAndGivesBackTheScreen) {
    std::vector<std::string> lines;
    // Two lines more than the window holds, with no "#" record among them, so it is the window and
    // not the end of the topic that stops the text.
    for (int i = 1; i <= 14; ++i)
        lines.push_back("line " + std::to_string(i));
    WriteRecords(workDir / "vorelin.hlp", lines);
    PaintPages();
    const Page before = host.Snapshot(0);
    host.QueueKey({' '});
    HelpScreen(ctx, 1, 1);
    ASSERT_EQ(host.waitPictures.size(), 1u);
    const Page& window = host.waitPictures[0];
    EXPECT_TRUE(TextOnPage(window, 40, 125 + 13, "line 1", 14));
    EXPECT_TRUE(TextOnPage(window, 40, 125 + 13 * 12, "line 12", 14));
    for (int x = 40; x < 100; ++x)
        EXPECT_NE(PixelOf(window, x, 125 + 13 * 13 + 5), 14);  // no line 13
    EXPECT_TRUE(TextOnPage(window, 490, 120, " Помощь "_cp866, 15));
    EXPECT_EQ(PixelOf(window, 28, 200), 15);
    EXPECT_EQ(host.Snapshot(0), before);
    EXPECT_EQ(TonesHeard(), (std::vector<int>{300, 600, 450, 0}));
}

TEST_F(ElementsTest, HelpWithoutTextOrWithoutAFile) {
    // No help for the item: only the signal, no key is taken.
    host.QueueKey({' '});
    HelpScreen(ctx, 3, 4);
    EXPECT_EQ(TonesHeard(), (std::vector<int>{50, 150, 30, 0}));
    // The space is still queued, so the call returned without waiting for a key.
    EXPECT_EQ(host.ScriptLeft(), 1u);

    // No help file: an empty window, then the screen as it was.
    PaintPages();
    const Page before = host.Snapshot(0);
    // The space left over from the first half closes this window. The single wait picture expected
    // next belongs to this call, since the first one did not wait.
    HelpScreen(ctx, 2, 1);
    ASSERT_EQ(host.waitPictures.size(), 1u);
    int yellow = 0;
    for (int y = 130; y < 300; ++y) {
        for (int x = 30; x < 610; ++x)
            yellow += PixelOf(host.waitPictures[0], x, y) == 14;
    }
    EXPECT_EQ(yellow, 0);
    EXPECT_EQ(host.Snapshot(0), before);
}

TEST_F(ElementsTest, HelpTopicsEndAtAHashRecordAndSurviveCorruptRecords) {
    const fs::path file = workDir / "topics.hlp";
    // The numbers used below count these records from 1: a topic can start at "one" or "three",
    // record 3 is itself an end mark and gives an empty topic, and record 9 lies beyond the end of
    // the file.
    WriteRecords(file, {"one", "two", "#", "three", "#"});
    EXPECT_EQ(ReadHelpTopic(file, 1), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ReadHelpTopic(file, 4), (std::vector<std::string>{"three"}));
    EXPECT_TRUE(ReadHelpTopic(file, 3).empty());
    EXPECT_TRUE(ReadHelpTopic(file, 9).empty());
    EXPECT_TRUE(ReadHelpTopic(workDir / "missing.hlp", 1).empty());

    // A length byte above 70 reads the 70 characters of the record; a cut-off record ends it.
    HelpRecord corrupt = EncodeHelpRecord(std::string(70, 'z'));
    // The first byte of a record is its length. Where char is signed, 200 is stored as -56, so the
    // case also covers a length read with the wrong sign.
    corrupt[0] = static_cast<char>(200);
    {
        // The inner block closes the stream, so the bytes are on file before ReadHelpTopic opens
        // it; trunc removes the five records written earlier.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(corrupt.data(), kHelpRecordBytes);
        // Writes 30 bytes of a longer record. The expected topic holds the first record alone, so
        // an incomplete record adds no line, not even the part that could be read.
        out.write(EncodeHelpRecord("partial").data(), 30);
    }
    EXPECT_EQ(ReadHelpTopic(file, 1), std::vector<std::string>{std::string(70, 'z')});
}

// ---- plot field -------------------------------------------------------------------------

TEST_F(ElementsTest, PlotFieldDrawsTheBlueGridOnTheShownPage) {
    // The busy picture gives the checks for cleared label space a meaning: on a black page they
    // would pass without any clearing.
    PaintPages();
    PlotField(ctx);
    const Page shown = host.Snapshot(0);
    EXPECT_EQ(PixelOf(shown, 80, 30), 1);
    // The first grid lines lie 58 columns right of the field's left edge at 55 and 43 rows below
    // its top at 15, and are black on the blue ground.
    EXPECT_EQ(PixelOf(shown, 55 + 58, 100), 0);  // vertical grid line
    EXPECT_EQ(PixelOf(shown, 300, 15 + 43), 0);  // horizontal grid line
    EXPECT_EQ(PixelOf(shown, 55, 200), 1);       // the left and right edges are blue
    EXPECT_EQ(PixelOf(shown, 520, 200), 1);
    EXPECT_EQ(PixelOf(shown, 519, 315), 1);
    EXPECT_EQ(PixelOf(shown, 20, 100), 0);  // the label space is cleared
    EXPECT_EQ(PixelOf(shown, 540, 325), 0);
    EXPECT_EQ(PixelOf(shown, 255, 338), 4);  // the two red marks
    EXPECT_EQ(PixelOf(shown, 480, 338), 4);
}

}  // namespace
}  // namespace vorelin
