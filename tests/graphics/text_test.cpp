/*
 * Checks how OutText places, colours and clips characters, and that the two ROM character sets are
 * complete. Expected pixels come straight from the font tables through GlyphPixels and are
 * compared with what the kernel left on the page. OutText moves the current position along, so a
 * test that draws twice in one place calls MoveTo again in between. A background of -1 draws only
 * the glyph's own pixels, while a colour fills the whole cell.
 */
#include <gtest/gtest.h>

#include "core/cp866.h"
#include "graphics/rom_fonts.h"
#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using TextTest = KernelTest;

// The pixels a glyph row of the 8 x 14 set lights, shifted to cell (x, y).
PointSet GlyphPixels(std::uint8_t ch, int x, int y, int height = 14) {
    // A height other than 14 selects the 8 x 8 set, so callers pass 14 or 8.
    const std::uint8_t* glyphs = height == 14 ? kRomFont8x14.data() : kRomFont8x8.data();
    PointSet s;
    for (int r = 0; r < height; ++r) {
        for (int b = 0; b < 8; ++b) {
            // Bit 7 is the leftmost pixel: a row byte of 0x81 at x = 3 lights columns 3 and 10.
            if ((glyphs[ch * height + r] >> (7 - b)) & 1)
                s.insert({x + b, y + r});
        }
    }
    return s;
}

int PositionX(GraphicsKernel& k) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::GetPosition);
    // Execute writes its answer back into the command, so the position is read from the same
    // parameters.
    k.Execute(c);
    return c.p[0];
}

TEST_F(TextTest, EmptyTextChangesNothing) {
    MoveTo(k, 40, 50);
    const auto before = Snapshot();
    OutText(k, "");
    // A command with -3 here must behave like the empty string.
    Op(KernelOp::OutText, {}, -3);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(PositionX(k), 40);
}

TEST_F(TextTest, GlyphsAreDrawnFromTheCharacterSetAtAnyX) {
    const std::uint8_t ch = "Ж"_cp866.view()[0];
    // At 0 and 8 the glyph fills one byte column; at 3 and 13 it straddles two, for instance
    // columns 13 to 20 in bytes 1 and 2.
    for (const int x : {0, 3, 8, 13}) {
        SCOPED_TRACE(x);
        // Setting the mode again gives an empty page, without the glyph of the previous round.
        OpenGraphics(k, 1);
        SetBackground(k, -1);
        MoveTo(k, x, 20);
        OutText(k, "Ж"_cp866);
        EXPECT_EQ(Lit(0, 40), GlyphPixels(ch, x, 20));
    }
}

TEST_F(TextTest, ConsecutiveTextsContinueOnTheSameLine) {
    SetBackground(k, -1);
    MoveTo(k, 5, 2);
    OutText(k, "Ab");
    OutText(k, "Вг"_cp866);
    // Four characters of 8 pixels each, over both calls.
    EXPECT_EQ(PositionX(k), 5 + 32);
    const PointSet split = Lit(0, 20);
    OpenGraphics(k, 1);
    MoveTo(k, 5, 2);
    OutText(k, "AbВг"_cp866);
    EXPECT_EQ(Lit(0, 20), split);
}

TEST_F(TextTest, TransparentWritesGlyphPixelsOpaqueWritesTheWholeCell) {
    SetColor(k, 1);
    FillRect(k, 0, 0, 40, 40);
    SetColor(k, 14);
    SetBackground(k, -1);
    MoveTo(k, 3, 2);
    OutText(k, "Ф"_cp866);
    const auto glyph = GlyphPixels("Ф"_cp866.view()[0], 3, 2);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(k.PagePixel(0, x, y), glyph.contains({x, y}) ? 14 : 1) << x << "," << y;
        }
    }
    SetBackground(k, 4);
    MoveTo(k, 3, 2);
    OutText(k, "Ф"_cp866);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inCell = x >= 3 && x < 11 && y >= 2 && y < 16;
            // Glyph pixels come first, then the rest of the cell, columns 3 to 10 and rows 2 to
            // 15; outside it the rectangle's colour 1 must survive.
            const int expected = glyph.contains({x, y}) ? 14 : inCell ? 4 : 1;
            EXPECT_EQ(k.PagePixel(0, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(TextTest, ExclusiveOrTextTwiceDisappears) {
    SetColor(k, 5);
    FillRect(k, 0, 0, 60, 30);
    const auto before = Snapshot();
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 15);
    for (const int background : {-1, 2}) {
        SetBackground(k, background);
        // The second pass cancels the first: a glyph pixel goes 5 to 10 and back with colour 15,
        // and a cell pixel goes 5 to 7 and back with background 2.
        for (int i = 0; i < 2; ++i) {
            MoveTo(k, 7, 3);
            OutText(k, "Выход"_cp866);
        }
        EXPECT_EQ(Snapshot(), before) << "background " << background;
    }
}

TEST_F(TextTest, SmallSetHasEightRowCellsAndTheSameAdvance) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::SelectRomFont);
    c.p[0] = 8;
    // Nonzero makes the set current; the calls further down pass 0 to leave the current set alone.
    c.p[1] = 1;
    k.Execute(c);
    EXPECT_EQ(c.p[0], 1);
    EXPECT_EQ(k.BufferBytes(HandleAt(c, 1)).size(), 256u * 8);

    SetBackground(k, 2);
    MoveTo(k, 0, 0);
    OutText(k, "  ");
    EXPECT_EQ(PositionX(k), 16);
    PointSet expected;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            expected.insert({x, y});
    }
    SetBackground(k, -1);
    MoveTo(k, 0, 30);
    OutText(k, "Ш"_cp866);
    // The glyph's rows start at 30, clear of the two blank cells in rows 0 to 7, so no point is in
    // both sets.
    expected.merge(GlyphPixels("Ш"_cp866.view()[0], 0, 30, 8));
    EXPECT_EQ(Lit(0, 50), expected);

    // Asking without making it current only hands back the reference.
    SelectRomFont(k, 14, 0);
    SetBackground(k, 2);
    MoveTo(k, 0, 60);
    OutText(k, " ");
    // Still an 8-row cell, rows 60 to 67, although the 14-row set was asked for.
    EXPECT_EQ(k.PagePixel(0, 0, 67), 2);
    EXPECT_EQ(k.PagePixel(0, 0, 68), 0);
    SelectRomFont(k, 14, 1);
    MoveTo(k, 0, 80);
    OutText(k, " ");
    EXPECT_EQ(k.PagePixel(0, 0, 93), 2);
}

TEST_F(TextTest, TextIsClippedAtThePageEdgesAndNeverWraps) {
    SetBackground(k, 3);
    MoveTo(k, 636, 340);
    OutText(k, "WW");
    MoveTo(k, -5, 0);
    OutText(k, " ");
    // The first W keeps 4 columns and 10 rows at the bottom right corner, the second is wholly
    // outside, and the blank keeps 3 columns of 14 rows: 82 pixels. Colour 15 is counted too
    // because it draws the letter's strokes.
    EXPECT_EQ(CountColour(0, 3) + CountColour(0, 15), 4 * 10 + 3 * 14);
    // Nothing cut off at the bottom of page 0 may turn up at the start of page 1.
    EXPECT_EQ(k.PagePixel(1, 0, 0), 0);
}

TEST(CharacterSets, CoverEveryPrintableByteWithArrowsAtTheirPlaces) {
    for (const int height : {14, 8}) {
        const std::uint8_t* glyphs = height == 14 ? kRomFont8x14.data() : kRomFont8x8.data();
        auto blank = [&](int ch) {
            return std::all_of(glyphs + ch * height, glyphs + (ch + 1) * height,
                               [](std::uint8_t b) { return b == 0; });
        };
        for (int ch = 0x21; ch <= 0xFE; ++ch) {
            if (ch == 0x7F)
                continue;
            EXPECT_FALSE(blank(ch)) << "byte " << ch << ", height " << height;
        }
        EXPECT_TRUE(blank(0x20));
        EXPECT_TRUE(blank(0x00));
        for (int a = 0x18; a <= 0x1B; ++a) {
            EXPECT_FALSE(blank(a));
            // Compares each pair of the four arrows once, so a picture used twice is caught.
            for (int b = a + 1; b <= 0x1B; ++b) {
                EXPECT_FALSE(std::equal(glyphs + a * height, glyphs + (a + 1) * height,
                                        glyphs + b * height));
            }
        }
        // Cyrillic letters have glyphs of their own where they differ from Latin ones.
        const int cyrillicBe = "Б"_cp866.view()[0] & 0xFF;
        EXPECT_FALSE(std::equal(glyphs + cyrillicBe * height, glyphs + (cyrillicBe + 1) * height,
                                glyphs + 'B' * height));
    }
}

}  // namespace
}  // namespace vorelin::testing
