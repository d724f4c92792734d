/*
 * Checks the exact pixels of lines, frames, polylines and runs, and how they combine with what is
 * already on the page. Most tests set the position, draw, and compare the lit pixels with a set
 * written out by hand. Besides pixels they follow the state that drawing leaves behind, since the
 * position, drawing colour, line style and raster operation carry over to the next call. Dashes
 * and exclusive-or make visible how often and in which order a pixel is visited, which a solid
 * line hides.
 */
#include <gtest/gtest.h>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using LinesTest = KernelTest;

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    // A set holds a pixel once, so the cases check which pixels are lit, not their order or how
    // often they are drawn.
    PointSet expected;
};

TEST_F(LinesTest, PlotsExactlyThePixelsOfTheStepRule) {
    // The shorter axis takes the value nearest to the exact line. In the shallow case 2x / 5 runs
    // 0, 0.4, 0.8, 1.2, 1.6, 2, which rounds to 0, 0, 1, 1, 2, 2. In the steep case row 2 falls
    // half way and already takes x 4.
    const std::vector<LineCase> cases = {
        {"to itself", 7, 9, 7, 9, {{7, 9}}},
        {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {"shallow reversed", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"diagonal", 10, 10, 14, 6, {{10, 10}, {11, 9}, {12, 8}, {13, 7}, {14, 6}}},
        {"steep", 3, 0, 4, 4, {{3, 0}, {3, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"horizontal left", 9, 3, 6, 3, {{9, 3}, {8, 3}, {7, 3}, {6, 3}}},
        {"vertical up", 2, 8, 2, 5, {{2, 8}, {2, 7}, {2, 6}, {2, 5}}},
        {"clipped at the left edge", -2, 1, 1, 1, {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGraphics(k, 1);
        MoveTo(k, c.x0, c.y0);
        DrawLine(k, c.x1, c.y1);
        EXPECT_EQ(Lit(0, 20), c.expected);
    }
}

TEST_F(LinesTest, DrawLineKeepsThePositionAndLineToMovesIt) {
    MoveTo(k, 3, 4);
    DrawLine(k, 50, 60);
    Op(KernelOp::GetPosition, {});
    EXPECT_EQ(last.p[0], 3);
    EXPECT_EQ(last.p[1], 4);
    LineTo(k, 50, 60);
    Op(KernelOp::GetPosition, {});
    EXPECT_EQ(last.p[0], 50);
    EXPECT_EQ(last.p[1], 60);
}

TEST_F(LinesTest, ExclusiveOrLineTwiceRestoresThePage) {
    FillRect(k, 0, 0, 100, 100);  // some pixels set, some not, under the line
    SetColor(k, 3);
    FillRect(k, 20, 0, 40, 100);
    const auto before = Snapshot();
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 9);
    // Applying the same colour twice by exclusive-or cancels out, whatever lay beneath, provided
    // both passes visit the same pixels.
    for (int i = 0; i < 2; ++i) {
        MoveTo(k, 5, 90);
        DrawLine(k, 130, 7);
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(LinesTest, RasterOperationsCombineColoursPlaneByPlane) {
    struct Case {
        WriteMode mode;
        int expected;  // present 0b1010, drawn 0b0110
    };
    for (const Case c : {Case{WriteMode::Replace, 0b0110}, Case{WriteMode::And, 0b0010},
                         Case{WriteMode::Or, 0b1110}, Case{WriteMode::Xor, 0b1100}}) {
        // The base colour must go down with Replace, or it would be combined with what the
        // previous case left there.
        SetWriteMode(k, WriteMode::Replace);
        SetColor(k, 0b1010);
        FillRect(k, 0, 0, 15, 0);
        SetWriteMode(k, c.mode);
        SetColor(k, 0b0110);
        MoveTo(k, 0, 0);
        DrawLine(k, 15, 0);
        FillRect(k, 0, 1, 15, 1);
        EXPECT_EQ(k.PagePixel(0, 4, 0), c.expected) << "line, mode " << static_cast<int>(c.mode);
    }
}

TEST_F(LinesTest, DashedPatternStartsAtEachLinesFirstPixel) {
    // 4112 is 0x1010. Read from the top bit down, bits 3 and 11 are set, and the pattern repeats
    // after 16 pixels, which gives x 3, 11, 19, 27 and 35.
    SetLineStyle(k, 4112);
    SetBackground(k, -1);
    for (int row : {0, 1}) {
        MoveTo(k, 0, row);
        DrawLine(k, 40, row);
    }
    PointSet expected;
    for (int row : {0, 1}) {
        for (int x : {3, 11, 19, 27, 35})
            expected.insert({x, row});
    }
    EXPECT_EQ(Lit(0, 4), expected);

    // With an opaque background the clear bits take the background colour.
    SetBackground(k, 2);
    MoveTo(k, 0, 2);
    DrawLine(k, 8, 2);
    EXPECT_EQ(k.PagePixel(0, 0, 2), 2);
    EXPECT_EQ(k.PagePixel(0, 3, 2), 15);
    SetLineStyle(k, -1);
    MoveTo(k, 0, 3);
    DrawLine(k, 8, 3);
    // Rows 0 and 1 hold five dashes each, row 2 has one at x 3, and the solid row 3 has nine
    // pixels.
    EXPECT_EQ(CountColour(0, 15), 10 + 1 + 9);
}

TEST_F(LinesTest, FrameUnderExclusiveOrKeepsTheStartAndEndCorners) {
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 15);
    FrameRect(k, 10, 20, 30, 40);
    // Edges run rightwards or downwards and plot their end point twice. The start corner is
    // therefore hit twice and the end corner four times, which cancels out, while the other two
    // corners are hit three times and stay lit.
    EXPECT_EQ(k.PagePixel(0, 10, 20), 0);
    EXPECT_EQ(k.PagePixel(0, 30, 40), 0);
    EXPECT_EQ(k.PagePixel(0, 30, 20), 15);
    EXPECT_EQ(k.PagePixel(0, 10, 40), 15);
    for (int t = 11; t < 30; ++t) {
        EXPECT_EQ(k.PagePixel(0, t, 20), 15);
        EXPECT_EQ(k.PagePixel(0, t, 40), 15);
    }
    for (int t = 21; t < 40; ++t) {
        EXPECT_EQ(k.PagePixel(0, 10, t), 15);
        EXPECT_EQ(k.PagePixel(0, 30, t), 15);
    }
    // Each edge has 19 pixels between its corners, and two corners remain.
    EXPECT_EQ(CountColour(0, 15), 4 * 19 + 2);
}

TEST_F(LinesTest, FrameCarriesTheDashPatternAcrossItsEdges) {
    // The frame does not restart the pattern at each edge as separate lines do. If it did, (0, 7)
    // and (7, 0) would light up, and (7, 7) and (7, 5) would stay dark.
    SetLineStyle(k, 0x8000);  // one pixel in sixteen
    SetBackground(k, -1);
    // Four edges of 8 pixels, each followed by its end point again: the pattern is tested 36
    // times and is on at tests 0 (top edge, first pixel), 16 (bottom edge, last pixel) and 32
    // (right edge, sixth pixel).
    FrameRect(k, 0, 0, 7, 7);
    EXPECT_EQ(Lit(0, 10), (PointSet{{0, 0}, {7, 7}, {7, 5}}));
}

TEST_F(LinesTest, PolylineRunsFromThePositionThroughEveryPoint) {
    MoveTo(k, 0, 0);
    Op(KernelOp::DrawPolyline, {3, 0, 3, 2}, 2);
    EXPECT_EQ(Lit(0, 5), (PointSet{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
    Op(KernelOp::GetPosition, {});
    // The position keeps its x of 0, although the last point is at x 3.
    EXPECT_EQ(last.p[0], 0);
}

TEST_F(LinesTest, RunsMoveThePositionInTheirDirection) {
    MoveTo(k, 10, 10);
    // The parameters are colour, length and direction. A run leaves the position one pixel past
    // its end, so the next run continues without overlap.
    Op(KernelOp::DrawRun, {4, 3, 0});  // right: 10..12
    Op(KernelOp::DrawRun, {5, 2, 3});  // down from (13, 10): rows 10, 11
    Op(KernelOp::DrawRun, {6, 0, 1});  // length 0: nothing, colour unchanged
    Op(KernelOp::GetPosition, {});
    EXPECT_EQ(last.p[0], 13);
    EXPECT_EQ(last.p[1], 12);
    EXPECT_EQ(Lit(0, 20), (PointSet{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {13, 11}}));
    EXPECT_EQ(k.PagePixel(0, 13, 11), 5);
    Op(KernelOp::PutPixel, {0, 0, 7});
    EXPECT_EQ(k.PagePixel(0, 0, 0), 7);
    // The position is (13, 12), so this line is a single pixel. It shows 5: neither the empty
    // run's 6 nor the 7 passed to PutPixel became the drawing colour.
    DrawLine(k, 13, 12);  // the run's colour stays the drawing colour
    EXPECT_EQ(k.PagePixel(0, 13, 12), 5);
}

}  // namespace
}  // namespace vorelin::testing
