/*
 * Checks which pixels the filling operations touch and in which colour: solid and patterned
 * rectangles, polygons and the clearing of a page. A test sets colour, raster operation or pattern
 * through the kernel, draws, and compares the lit pixels of the page with a set worked out by
 * plain loops. Pattern, colour and background stay in force from one fill to the next, so the
 * steps within a test build on each other. Where cases must not affect each other, the mode is
 * opened again, which clears the page.
 */
#include <gtest/gtest.h>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using FillsTest = KernelTest;

// Both corners belong to the set. They must come in ascending order or the set is empty, which is
// why the swapped case passes them here already sorted.
PointSet Box(int x0, int y0, int x1, int y1) {
    PointSet s;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            s.insert({x, y});
    }
    return s;
}

TEST_F(FillsTest, RectangleCoversExactlyItsPixelsWhicheverCornersComeFirst) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        PointSet expected;
    };
    const std::vector<Case> cases = {
        {"in order", 3, 2, 10, 5, Box(3, 2, 10, 5)},
        {"corners swapped", 10, 5, 3, 2, Box(3, 2, 10, 5)},
        {"one pixel", 7, 7, 7, 7, {{7, 7}}},
        {"within one byte", 2, 1, 5, 1, Box(2, 1, 5, 1)},
        {"partial bytes both sides", 5, 0, 26, 0, Box(5, 0, 26, 0)},
        {"clipped to the page", -4, -4, 2, 1, Box(0, 0, 2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGraphics(k, 1);
        FillRect(k, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Lit(0, 20), c.expected);
    }
}

TEST_F(FillsTest, WholePageFillStaysInsideThePage) {
    SetColor(k, 9);
    FillRect(k, 0, 0, 639, 349);
    EXPECT_EQ(CountColour(0, 9), 640 * 350);
    const auto& planes = k.VideoMemory();
    // The page ends at byte 350 * 80 - 1 = 27999. The offsets below are the first byte after it,
    // the last before page 1, the first of page 1 and the last of the plane.
    EXPECT_EQ(planes[0][27999], 0xFF);
    for (std::size_t offset : {28000u, 32767u, 32768u, 65535u}) {
        EXPECT_EQ(planes[0][offset], 0) << offset;
    }
}

TEST_F(FillsTest, RectangleIgnoresTheLineStyleAndUsesTheRasterOperation) {
    SetLineStyle(k, 4112);
    SetColor(k, 5);
    FillRect(k, 0, 0, 9, 0);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 1);
    FillRect(k, 0, 0, 4, 0);
    // 5 exclusive-or 1 is 4, while pixel 9 lies outside the second fill and keeps 5. Style 4112
    // lights pixels 3 and 11 of a line, so a dashed fill would show neither value here.
    EXPECT_EQ(k.PagePixel(0, 0, 0), 4);
    EXPECT_EQ(k.PagePixel(0, 9, 0), 5);
}

TEST_F(FillsTest, PatternedFillTakesTheCellOfEachPixel) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::SetFillPattern);
    // Cell i stands for column i % 8 and row i / 8. Cells with an odd sum get 12, the others 3,
    // which makes a chequerboard.
    for (int i = 0; i < 64; ++i)
        c.ParamBytes()[i] = static_cast<std::uint8_t>((i % 8 + i / 8) % 2 ? 12 : 3);
    k.Execute(c);
    SetColor(k, 12);
    FillRect(k, 5, 5, 20, 12);
    for (int y = 5; y <= 12; ++y) {
        for (int x = 5; x <= 20; ++x) {
            EXPECT_EQ(k.PagePixel(0, x, y), (x + y) % 2 ? 12 : 3) << x << "," << y;
        }
    }
    // With a transparent background the cells of the drawing colour are left alone.
    SetBackground(k, -1);
    SetColor(k, 3);
    FillRect(k, 30, 0, 37, 0);
    // In row 0 the even columns hold 3, which is now the drawing colour, so they stay unlit and
    // only the cells of 12 appear.
    EXPECT_EQ(Lit(0, 1), (PointSet{{31, 0}, {33, 0}, {35, 0}, {37, 0}}));

    // All 64 cells alike make fills solid again, in the drawing colour.
    for (int i = 0; i < 64; ++i)
        c.ParamBytes()[i] = 6;
    k.Execute(c);
    SetColor(k, 2);
    FillRect(k, 0, 20, 3, 20);
    EXPECT_EQ(k.PagePixel(0, 1, 20), 2);
}

TEST_F(FillsTest, PolygonFillsEachRowBetweenItsOutermostOutlinePixels) {
    SetColor(k, 4);
    // A right triangle (0,0) (6,0) (0,6); the fill stops at row lines-2 of the page.
    Op(KernelOp::FillPolygon, {0, 0, 6, 0, 0, 6}, 3);
    // Row y runs from x 0 to the slanted edge at 6 - y, so row 0 has seven pixels and row 6 has
    // one.
    PointSet expected;
    for (int y = 0; y <= 6; ++y) {
        for (int x = 0; x <= 6 - y; ++x)
            expected.insert({x, y});
    }
    EXPECT_EQ(Lit(0, 10), expected);
    Op(KernelOp::GetPosition, {});
    // The position ends at the last vertex given, (0, 6), not at the first one.
    EXPECT_EQ(last.p[0], 0);
    EXPECT_EQ(last.p[1], 6);

    // A polygon wholly left of the page draws nothing.
    OpenGraphics(k, 1);
    Op(KernelOp::FillPolygon, {-20, 0, -10, 0, -10, 9}, 3);
    EXPECT_TRUE(Lit(0, 12).empty());
}

TEST_F(FillsTest, ClearPageClearsOnlyTheWritePage) {
    SetPages(k, 1, 1);
    FillRect(k, 0, 0, 639, 349);
    SetPages(k, 0, 0);
    FillRect(k, 0, 0, 639, 349);
    Op(KernelOp::ClearPage, {});
    EXPECT_EQ(CountColour(0, 0), 640 * 350);
    // Page 1 keeps 15, the drawing colour that opening the mode sets.
    EXPECT_EQ(CountColour(1, 15), 640 * 350);
}

}  // namespace
}  // namespace vorelin::testing
