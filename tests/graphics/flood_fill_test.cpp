/*
 * Checks how far a flood fill spreads from its seed and when it declines to start. Outlines or
 * walls are drawn in one colour, the drawing colour is changed, the fill is started, and the
 * pixels of the new colour are counted over the whole page, so a leak shows up as a surplus and a
 * gap as a shortfall. Bytes just behind a page and the other page are looked at too, since they
 * share the same video memory.
 */
#include <gtest/gtest.h>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using FloodFillTest = KernelTest;

TEST_F(FloodFillTest, StopsAtAClosedOutline) {
    SetColor(k, 4);
    FrameRect(k, 10, 10, 20, 15);
    SetColor(k, 2);
    FloodFill(k, 12, 12);
    // The outline covers 10..20 by 10..15, so 9 columns and 4 rows lie inside it. The outline
    // itself has 2 * 11 + 2 * 4 = 30 pixels.
    EXPECT_EQ(CountColour(0, 2), 9 * 4);
    for (int y = 11; y <= 14; ++y) {
        for (int x = 11; x <= 19; ++x)
            EXPECT_EQ(k.PagePixel(0, x, y), 2);
    }
    EXPECT_EQ(CountColour(0, 4), 2 * 11 + 2 * 4);
}

TEST_F(FloodFillTest, DiagonalGapDoesNotLetItThrough) {
    // A diamond drawn with lines: its edges touch only diagonally from step to step.
    SetColor(k, 4);
    MoveTo(k, 50, 10);
    LineTo(k, 60, 20);
    LineTo(k, 50, 30);
    LineTo(k, 40, 20);
    LineTo(k, 50, 10);
    SetColor(k, 2);
    // The fill may step only to pixels that share a side. One that also stepped across corners
    // would slip between the steps of the outline.
    FloodFill(k, 50, 20);
    EXPECT_EQ(k.PagePixel(0, 50, 5), 0);
    EXPECT_EQ(k.PagePixel(0, 0, 0), 0);
    EXPECT_EQ(k.PagePixel(0, 50, 11), 2);
    // Inside: rows 11..29, each as wide as the diamond there minus its two outline pixels.
    int inside = 0;
    // Row 11 gives 2 * 1 - 1 = 1 pixel and row 20 gives 2 * 10 - 1 = 19, for a sum of 181.
    for (int y = 11; y <= 29; ++y)
        inside += 2 * (10 - std::abs(y - 20)) - 1;
    EXPECT_EQ(CountColour(0, 2), inside);
}

TEST_F(FloodFillTest, SeedOfTheDrawingColourChangesNothing) {
    SetColor(k, 6);
    FillRect(k, 0, 0, 30, 30);
    SetColor(k, 1);
    FillRect(k, 10, 10, 12, 12);
    SetColor(k, 6);
    const auto before = Snapshot();
    FloodFill(k, 5, 5);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(FloodFillTest, FillsAWholeEmptyPageAndNoMore) {
    SetColor(k, 14);
    FloodFill(k, 320, 175);
    EXPECT_EQ(CountColour(0, 14), 640 * 350);
    EXPECT_EQ(k.VideoMemory()[0][28000], 0);
    EXPECT_EQ(CountColour(1, 0), 640 * 350);
}

TEST_F(FloodFillTest, FollowsAWindingRegionOfManySpans) {
    // A serpentine corridor: walls every other column, open alternately at top and bottom.
    SetColor(k, 4);
    for (int x = 1; x < 639; x += 2) {
        // Wall x = 1 leaves row 0 free and wall x = 3 leaves row 349 free, so the fill has to run
        // the full height of a column to reach the next. The 319 walls have 349 pixels each.
        const bool openAtTop = (x / 2) % 2 == 0;
        MoveTo(k, x, openAtTop ? 1 : 0);
        DrawLine(k, x, openAtTop ? 349 : 348);
    }
    const int walls = CountColour(0, 4);
    SetColor(k, 10);
    FloodFill(k, 0, 0);
    EXPECT_EQ(CountColour(0, 10), 640 * 350 - walls);
}

TEST_F(FloodFillTest, StaysWithinPageOneAndUsesReplace) {
    SetPages(k, 1, 1);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 3);
    FloodFill(k, 0, 349);
    EXPECT_EQ(CountColour(1, 3), 640 * 350);
    // Page 1 starts at 32768 and takes 28000 bytes, so 60768 is the first byte after it.
    EXPECT_EQ(k.VideoMemory()[0][60768], 0);
    EXPECT_EQ(CountColour(0, 0), 640 * 350);
}

TEST_F(FloodFillTest, PatternedFillRefusesASeedOfAPatternColour) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::SetFillPattern);
    for (int i = 0; i < 64; ++i)
        c.ParamBytes()[i] = static_cast<std::uint8_t>(i % 2 ? 9 : 0);
    k.Execute(c);
    const auto before = Snapshot();
    FloodFill(k, 5, 5);  // the seed is colour 0, one of the pattern's colours
    EXPECT_EQ(Snapshot(), before);

    // A pattern row has eight cells, so odd i are the odd columns: vertical stripes of 9 and 5.
    // Neither is the seed's colour 0, so this fill goes ahead and stops at the frame.
    for (int i = 0; i < 64; ++i)
        c.ParamBytes()[i] = static_cast<std::uint8_t>(i % 2 ? 9 : 5);
    k.Execute(c);
    SetColor(k, 1);
    FrameRect(k, 0, 0, 9, 9);
    FloodFill(k, 5, 5);
    EXPECT_EQ(k.PagePixel(0, 1, 1), 9);
    EXPECT_EQ(k.PagePixel(0, 2, 1), 5);
    EXPECT_EQ(k.PagePixel(0, 20, 20), 0);
}

}  // namespace
}  // namespace vorelin::testing
