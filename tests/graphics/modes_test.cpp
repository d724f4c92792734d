/*
 * Checks what a graphics mode determines and what else decides the picture on display. Opening a
 * mode fixes the size, bytes per line, page starts and palette; drawing then goes to the write
 * page, while Capture shows whichever page, pan and split are set. The tests therefore switch mode
 * or page, draw something recognisable, and look at video memory, a captured frame or the
 * parameters a command returns. Several rely on state left by earlier steps, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using ModesTest = KernelTest;

// Offset of the byte holding pixel (0, 0) of a page, found by drawing it.
std::int64_t PageStart(GraphicsKernel& k, int page) {
    // The caller is left with read page 0, the given write page and drawing colour 1.
    SetPages(k, 0, page);
    // This is a copy of plane 0, whereas the one taken after drawing is a reference.
    const auto before = k.VideoMemory()[0];
    SetColor(k, 1);
    // Exclusive-or with colour 1 flips a bit in plane 0 whatever was there, so the byte is sure to
    // differ.
    SetWriteMode(k, WriteMode::Xor);
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::PutPixel);
    c.p[2] = 1;
    k.Execute(c);
    const auto& after = k.VideoMemory()[0];
    // Stays at -1 if drawing changed nothing in the plane.
    std::int64_t found = -1;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i])
            found = static_cast<std::int64_t>(i);
    }
    k.Execute(c);  // exclusive-or again: the page is as it was
    SetWriteMode(k, WriteMode::Replace);
    return found;
}

TEST_F(ModesTest, EveryModeHasItsGeometryAndPages) {
    struct Case {
        int mode, width, height;
        std::vector<std::int64_t> starts;
    };
    // Two pages lie 32768 bytes apart and the four of mode 4 lie 16384 apart, enough for its 200 *
    // 80 = 16000 bytes. Modes 13 and -4 behave like mode 1.
    const std::vector<Case> cases = {
        {1, 640, 350, {0, 32768}},  {2, 512, 430, {0, 32768}},
        {3, 512, 512, {0, 32768}},  {4, 640, 200, {0, 16384, 32768, 49152}},
        {5, 640, 480, {0}},         {6, 752, 410, {0}},
        {7, 640, 480, {0}},         {8, 640, 480, {0}},
        {9, 752, 410, {0}},         {10, 640, 480, {0}},
        {11, 752, 410, {0}},        {12, 800, 600, {0}},
        {13, 640, 350, {0, 32768}}, {-4, 640, 350, {0, 32768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenGraphics(k, c.mode);
        EXPECT_EQ(k.Width(), c.width);
        EXPECT_EQ(k.Height(), c.height);
        for (std::size_t page = 0; page < c.starts.size(); ++page) {
            EXPECT_EQ(PageStart(k, static_cast<int>(page)), c.starts[page]) << "page " << page;
        }
        // The last line of the last page can be drawn, the line below it cannot.
        const int lastPage = static_cast<int>(c.starts.size()) - 1;
        SetPages(k, 0, lastPage);
        Op(KernelOp::PutPixel, {c.width - 1, c.height - 1, 6});
        Op(KernelOp::PutPixel, {0, c.height, 6});
        EXPECT_EQ(k.PagePixel(lastPage, c.width - 1, c.height - 1), 6);
        // For a row outside the page PagePixel returns -1, which is no colour.
        EXPECT_EQ(k.PagePixel(lastPage, 0, c.height), -1);
    }
}

TEST_F(ModesTest, WritePageBeyondTheModesPagesIsTheWholeWindow) {
    struct Case {
        int mode, writePage, lines;
    };
    // The limit is the number of whole lines in 65536 bytes: 819 at 80 bytes a line and 655 at
    // 100.
    for (const Case c : {Case{1, 2, 819}, Case{5, 1, 819}, Case{12, 1, 655}, Case{4, 7, 819}}) {
        SCOPED_TRACE(c.mode);
        OpenGraphics(k, c.mode);
        SetPages(k, 0, c.writePage);
        const int bpl = k.Width() / 8;
        SetColor(k, 15);
        FillRect(k, 0, c.lines - 1, 7, c.lines + 5);
        EXPECT_EQ(k.VideoMemory()[3][static_cast<std::size_t>((c.lines - 1) * bpl)], 0xFF);
        // The fill asks for six lines too many and must be cut off. At 80 bytes a line the last
        // whole one ends before byte 65520, and the 16 bytes left over stay 0.
        EXPECT_EQ(k.VideoMemory()[3][static_cast<std::size_t>(c.lines * bpl) % 65536], 0);
        // ClearPage then clears 32760 words.
        FillRect(k, 0, 0, k.Width() - 1, c.lines - 1);
        Op(KernelOp::ClearPage, {});
        // 32760 words are 65520 bytes, so 65519 is the last byte cleared.
        EXPECT_EQ(k.VideoMemory()[0][65519], 0);
    }
}

TEST_F(ModesTest, ShowPageTakesThePageStartOfTheMode) {
    OpenGraphics(k, 4);
    for (int page = 0; page < 4; ++page) {
        SetPages(k, 0, page);
        // Page n is painted in colour n + 1, so the colour in a frame tells which page is shown.
        // Pages 9 and -1 do not exist in this mode, and page 0 appears in their place.
        SetColor(k, page + 1);
        FillRect(k, 0, 0, 639, 199);
    }
    DisplayFrame frame;
    for (const auto& [page, colour] :
         std::vector<std::pair<int, int>>{{3, 4}, {1, 2}, {9, 1}, {-1, 1}}) {
        ShowPage(k, page);
        k.Capture(frame);
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 200);
        EXPECT_EQ(frame.pixels.front(), colour) << page;
        EXPECT_EQ(frame.pixels.back(), colour) << page;
    }
    OpenGraphics(k, 1);
    SetPages(k, 1, 1);
    SetColor(k, 2);
    FillRect(k, 0, 0, 639, 349);
    ShowPage(k, 2);  // mode 1 has no page 2: offset 0
    k.Capture(frame);
    EXPECT_EQ(frame.pixels[0], 0);
    ShowPage(k, 1);
    k.Capture(frame);
    EXPECT_EQ(frame.pixels[0], 2);
}

TEST_F(ModesTest, ModeInfoReportsTheStoredRecordsAndNames) {
    const std::vector<std::string> names = {
        "EGA_80x25",     "EGA_640x350",   "EGA_512x430",  "EGA_512x512",    "EGA_640x200",
        "VEGA_640x480",  "VEGA_752x410",  "VGA_640x480",  "EVEREX_640x480", "EVEREX_752x410",
        "GENOA_640x480", "GENOA_752x410", "GENOA_800x600"};
    // The mode asked about goes in the count field, and the answer comes back in the parameters.
    Op(KernelOp::GetModeInfo, {}, 3);
    EXPECT_EQ(last.p[0], 512);
    // The stored record says 511 lines, although the kernel's own height for mode 3 is 512.
    EXPECT_EQ(last.p[1], 511);
    EXPECT_EQ(last.p[2], 512);
    EXPECT_EQ(last.p[3], 512);
    EXPECT_EQ(last.p[4], 4);
    EXPECT_EQ(last.p[5], 64);
    const std::uint8_t* bytes = last.ParamBytes();
    EXPECT_EQ(std::vector<int>(bytes + 12, bytes + 21),
              (std::vector<int>{2, 1, 4, 4, 0, 1, 8, 14, 13}));
    // The handle starts at the odd byte 21, across the 16-bit parameters, so it is put together
    // byte by byte, lowest first.
    std::uint32_t handle = 0;
    for (int i = 0; i < 4; ++i)
        handle |= static_cast<std::uint32_t>(bytes[21 + i]) << (8 * i);
    const auto table = k.BufferBytes(handle);
    ASSERT_EQ(table.size(), 13u * 16);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each name sits in a slot of 16 bytes and must end in a zero byte for this conversion to
        // stop.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.data() + 16 * i)), names[i]);
    }

    struct Row {
        int mode, width, height, virtualHeight, bpl, pages;
    };
    for (const Row r :
         {Row{0, 80, 25, 25, 160, 8}, Row{1, 640, 350, 408, 80, 2}, Row{4, 640, 200, 204, 80, 4},
          Row{9, 752, 410, 816, 94, 1}, Row{12, 800, 600, 655, 100, 1}}) {
        Op(KernelOp::GetModeInfo, {}, r.mode);
        EXPECT_EQ(last.p[0], r.width) << r.mode;
        EXPECT_EQ(last.p[1], r.height) << r.mode;
        EXPECT_EQ(last.p[3], r.virtualHeight) << r.mode;
        EXPECT_EQ(last.p[5], r.bpl) << r.mode;
        EXPECT_EQ(last.ParamBytes()[12], r.pages) << r.mode;
    }
}

TEST_F(ModesTest, PalettesShowAndReportTheirColours) {
    DisplayFrame frame;
    k.Capture(frame);
    EXPECT_EQ(frame.palette[6], (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(frame.palette[9], (Rgb{0x55, 0x55, 0xFF}));
    Op(KernelOp::GetPaletteEntry, {6});
    // The reported colours are not always those shown: entry 6 reports green level 2, while the
    // frame above shows 0x55, which is level 1.
    EXPECT_EQ((std::vector<int>{last.p[1], last.p[2], last.p[3]}), (std::vector<int>{2, 2, 0}));
    Op(KernelOp::GetPaletteEntry, {8});
    EXPECT_EQ((std::vector<int>{last.p[1], last.p[2], last.p[3]}), (std::vector<int>{1, 1, 1}));

    const auto revision = k.Revision();
    Op(KernelOp::SetPaletteEntry, {17, 3, 1, 2});  // index 17 is entry 1
    EXPECT_GT(k.Revision(), revision);
    k.Capture(frame);
    // Levels 0 to 3 become 0x00, 0x55, 0xAA and 0xFF, so 3, 1, 2 shows as FF, 55, AA. Once an
    // entry is set, report and display agree.
    EXPECT_EQ(frame.palette[1], (Rgb{0xFF, 0x55, 0xAA}));
    Op(KernelOp::GetPaletteEntry, {1});
    EXPECT_EQ((std::vector<int>{last.p[1], last.p[2], last.p[3]}), (std::vector<int>{3, 1, 2}));

    // A mode set by programming the registers shows its own table; 200 lines have their own.
    OpenGraphics(k, 2);
    k.Capture(frame);
    EXPECT_EQ(frame.palette[6], (Rgb{0xAA, 0xAA, 0x00}));
    OpenGraphics(k, 4);
    k.Capture(frame);
    EXPECT_EQ(frame.palette[6], (Rgb{0xAA, 0x55, 0x00}));
    Op(KernelOp::GetPaletteEntry, {8});
    EXPECT_EQ((std::vector<int>{last.p[1], last.p[2], last.p[3]}), (std::vector<int>{0, 1, 0}));
}

TEST_F(ModesTest, TextModeHandsTheDisplayBackAndKeepsTheState) {
    GraphicsKernel fresh;
    DisplayFrame frame;
    fresh.Capture(frame);
    EXPECT_TRUE(frame.textMode);

    SetColor(k, 4);
    FillRect(k, 0, 0, 7, 0);
    SetWriteMode(k, WriteMode::Xor);
    SetBackground(k, 3);
    MoveTo(k, 11, 12);
    CloseGraphics(k);
    k.Capture(frame);
    EXPECT_TRUE(frame.textMode);
    // Colour 4 lives in plane 2, and closing graphics leaves it there.
    EXPECT_EQ(k.VideoMemory()[2][0], 0xFF);

    // A graphics mode clears video memory and resets colour, pages and line style, but not
    // the raster operation, background or position.
    SetPages(k, 1, 1);
    SetLineStyle(k, 4112);
    OpenGraphics(k, 1);
    k.Capture(frame);
    EXPECT_FALSE(frame.textMode);
    EXPECT_EQ(k.VideoMemory()[2][0], 0);
    Op(KernelOp::GetPosition, {});
    EXPECT_EQ(last.p[0], 11);
    MoveTo(k, 0, 0);
    DrawLine(k, 9, 0);
    DrawLine(k, 9, 0);  // exclusive-or, colour 15, solid, page 0
    // The two lines cancel out only if exclusive-or outlived the reopening.
    EXPECT_EQ(k.PagePixel(0, 3, 0), 0);
    EXPECT_EQ(k.PagePixel(0, 9, 0), 0);
    SetWriteMode(k, WriteMode::Replace);
    DrawLine(k, 9, 0);
    // Pixel 4 falls in a gap of style 4112, so 15 here shows that the style is solid again as well
    // as the colour and page being reset.
    EXPECT_EQ(k.PagePixel(0, 4, 0), 15);
}

TEST_F(ModesTest, OperationCodesOutsideTheTableDoNothing) {
    SetColor(k, 3);
    FillRect(k, 0, 0, 20, 20);
    const auto before = Snapshot();
    const auto revision = k.Revision();
    for (const int op : {45, 46, 1000, -1, -32768}) {
        KernelCommand c;
        c.op = static_cast<std::int16_t>(op);
        c.p[0] = 0;
        c.p[1] = 0;
        k.Execute(c);
        // The parameters must come back unchanged, as nothing may be written into the command.
        EXPECT_EQ(c.p[0], 0);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(k.Revision(), revision);
    FillRect(k, 30, 30, 31, 31);
    EXPECT_EQ(k.PagePixel(0, 30, 30), 3);  // the drawing state is untouched
}

TEST_F(ModesTest, RevisionGrowsWhenTheShownPictureMayChange) {
    // Reports whether the revision rose while the action ran.
    auto grows = [&](auto&& action) {
        const auto before = k.Revision();
        action();
        return k.Revision() > before;
    };
    EXPECT_TRUE(grows([&] { FillRect(k, 0, 0, 3, 3); }));
    EXPECT_TRUE(grows([&] { ShowPage(k, 1); }));
    EXPECT_TRUE(grows([&] { ShowPage(k, 0); }));
    SetPages(k, 1, 1);
    // Page 1 is drawn on while page 0 is shown, so the picture cannot change.
    EXPECT_FALSE(grows([&] { FillRect(k, 0, 0, 639, 349); }));
    EXPECT_FALSE(grows([&] { SetColor(k, 3); }));
    MoveTo(k, 0, 0);
    // The save reads page 1 but writes to offset 0, which is the page on display, so the revision
    // must grow although the write page is hidden.
    EXPECT_TRUE(grows([&] { BlockStore(k, 640, 349, 0, BlockDirection::Save); }));
    EXPECT_TRUE(grows([&] { OpenGraphics(k, 1); }));
}

TEST_F(ModesTest, PlaneMasksLimitWhatIsWrittenAndWhatIsSeen) {
    Op(KernelOp::SetPlaneMask, {0b0101});
    SetColor(k, 15);
    FillRect(k, 0, 0, 7, 0);
    // Of colour 15 only planes 0 and 2 are written, which leaves 5.
    EXPECT_EQ(k.PagePixel(0, 0, 0), 5);
    Op(KernelOp::SetPlaneMask, {15});
    FillRect(k, 8, 0, 15, 0);
    Op(KernelOp::SetPlaneEnable, {0b0011});
    // The pixel holds 15, but reading passes planes 0 and 1 only, hence 3. In the frame the
    // earlier pixel of 5 shows as 5 & 3 = 1.
    EXPECT_EQ(GetPixel(k, 8, 0), 3);
    DisplayFrame frame;
    k.Capture(frame);
    EXPECT_EQ(frame.pixels[8], 3);
    EXPECT_EQ(frame.pixels[0], 1);
}

TEST_F(ModesTest, PanAndSplitLineMoveWhatIsShown) {
    Op(KernelOp::PutPixel, {13, 2, 9});
    Op(KernelOp::PanTo, {10, 2});
    DisplayFrame frame;
    k.Capture(frame);
    // Panning to (10, 2) brings pixel (13, 2) to column 3 of the top row.
    EXPECT_EQ(frame.pixels[3], 9);
    Op(KernelOp::PanTo, {0, 0});
    Op(KernelOp::PutPixel, {5, 0, 12});
    Op(KernelOp::SetSplitLine, {100});
    k.Capture(frame);
    // From row 100 on the display starts again at the beginning of video memory, so pixel (5, 0)
    // appears there as well as in row 0.
    EXPECT_EQ(frame.pixels[100 * 640 + 5], 12);
    EXPECT_EQ(frame.pixels[5], 12);
}

TEST_F(ModesTest, VideoMemoryAndLightPenReport) {
    Op(KernelOp::GetVideoMemory, {});
    EXPECT_EQ(last.p[0], 3);
    // Passing 7 in both parameters shows that the zeros come from the kernel and were not there
    // before.
    Op(KernelOp::ReadLightPen, {7, 7});
    EXPECT_EQ(last.p[0], 0);
    EXPECT_EQ(last.p[1], 0);
}

}  // namespace
}  // namespace vorelin::testing
