// The graph on a real kernel: the scale arithmetic on its own, and what the scale, the curve,
// the read-out panel and the locator draw, read back pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/cp866.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/widgets/text.h"
#include "tests/screens/graph/graph_fixture.h"
#include "tests/screens/model_editor/model_editor_fixture.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;
using graph_test::GraphSession;

// Where a value lies across the plot area, computed straight from the limits.
double ReferenceColumn(double x, double xMin, double xMax) {
    // The plot area spans columns 55 to 520, 465 pixels, so xMin lands on 55, xMax on 520 and the
    // middle of the range on 287.5. The result stays unrounded, which lets a caller compare a
    // mapped or drawn pixel with it under a tolerance of its own.
    return 55 + 465 * (x - xMin) / (xMax - xMin);
}
double ReferenceRow(double y, double yMin, double yMax) {
    // Screen rows grow downwards, so the offset is subtracted from the bottom row: yMin lands on
    // 315, yMax on 15 and the middle value on 165.
    return 315 - 300 * (y - yMin) / (yMax - yMin);
}

// ---- The scale arithmetic ---------------------------------------------------------------

struct XLabelCase {
    int kind;
    double xMin;
    double xMax;
    // Expected power of ten for the axis. On the plain kinds the labels are the values divided by
    // it, so 12345 with exponent 5 reads 0.123.
    int exponent;
    std::array<const char*, 5> labels;  // nullptr: not checked
};

// Five labels cut the x range into four equal steps. For 0..12345 the second one is 12345 / 4 /
// 10^5 = 0.0309, written 0.031. The logarithmic kinds raise ten to the value instead and do not
// divide by the factor: with exponent 1, lg 3 still reads 1000.000.
TEST(ScaleLayoutTest, XExponentAndLabels) {
    const XLabelCase cases[] = {
        {0, 0, 12345, 5, {" 0.000", " 0.031", " 0.062", " 0.093", " 0.123"}},
        // Magnitudes of at most 1 are never scaled up.
        {0, 0, 0.0004, 0, {" 0.000", " 0.000", " 0.000", " 0.000", " 0.000"}},
        {0, -1, 1, 0, {"-1.000", "-0.500", " 0.000", " 0.500", " 1.000"}},
        {0, 0, 10, 1, {" 0.000", " 0.250", " 0.500", " 0.750", " 1.000"}},
        // Equal magnitudes: the maximum decides.
        {0, -50, 50, 2, {"-0.500", "-0.250", " 0.000", " 0.250", " 0.500"}},
        // The minimum decides when its magnitude is larger.
        {0, -12345, 100, 5, {"-0.123", nullptr, nullptr, nullptr, " 0.001"}},
        // The logarithmic kinds label frequencies, 10^x: 1000.000 at lg 3 (1000.071 before the
        // lg factor was made exact).
        {5, 0, 3, 1, {" 1.000", nullptr, nullptr, nullptr, "1000.000"}},
        {6, -1, 3, 1, {" 0.100", nullptr, nullptr, nullptr, "1000.000"}},
    };
    for (const XLabelCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " x " << c.xMin << ".." << c.xMax);
        const ScaleLayout layout = ComputeScaleLayout(c.kind, c.xMin, -1, c.xMax, 1);
        EXPECT_EQ(layout.exponentX, c.exponent);
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            if (c.labels[i] != nullptr) {
                EXPECT_EQ(FormatTickLabel(layout.xLabels[i]), c.labels[i]) << "label " << i + 1;
            }
        }
    }
}

TEST(ScaleLayoutTest, YLabelsRunFromTheMaximumDownToTheMinimum) {
    // Eight labels cut the range into seven steps. The limits -2 and 5 span 7, so the steps are
    // whole units from 5 down to -2, and the exponent 1 divides them by ten. The order is that of
    // the screen, so index 0 belongs to the top edge and index 7 to the bottom.
    const ScaleLayout layout = ComputeScaleLayout(0, 0, -2, 1, 5);
    EXPECT_EQ(layout.exponentY, 1);
    const std::array<const char*, 8> expected = {" 0.500", " 0.400", " 0.300", " 0.200",
                                                 " 0.100", " 0.000", "-0.100", "-0.200"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(FormatTickLabel(layout.yLabels[i]), expected[i]) << "label " << i + 1;
}

// The value 0.0625 is an exact binary fraction, so its third decimal is a true tie and shows the
// rounding rule rather than a representation error. A small negative value that rounds to zero
// loses its minus sign, and a value too long for six characters is written in full instead of
// being cut.
TEST(ScaleLayoutTest, TickLabelsRoundHalvesAwayFromZero) {
    EXPECT_EQ(FormatTickLabel(0.0625), " 0.063");
    EXPECT_EQ(FormatTickLabel(-0.0625), "-0.063");
    EXPECT_EQ(FormatTickLabel(-0.0001), " 0.000");
    EXPECT_EQ(FormatTickLabel(123.4567), "123.457");
}

TEST(ScaleLayoutTest, LimitsMapOntoTheEdgesOfTheArea) {
    struct Range {
        double xMin, xMax, yMin, yMax;
    };
    const Range ranges[] = {
        {0, 12345, -1, 1},       {-8, -2, 2, 8},          {0.1, 100, -3.7, 0.2},
        {-1e-3, 2e-3, 1e5, 3e5}, {100, 101, 99.9, 100.1},  // origins far outside the 16-bit range
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(::testing::Message()
                     << r.xMin << ".." << r.xMax << " x " << r.yMin << ".." << r.yMax);
        // The four limits go in as xMin, yMin, xMax, yMax, whereas Range keeps the two x limits
        // together. Swapping the middle two would still compile, because they are plain doubles.
        const PlotScale s = ComputeScaleLayout(0, r.xMin, r.yMin, r.xMax, r.yMax).scale;
        // The limits themselves must land exactly on the edge pixels. Points in between are given
        // one pixel of play below, because the origin is rounded to a whole pixel and the mapped
        // position is rounded as well.
        EXPECT_EQ(MapX(s, r.xMin), 55);
        EXPECT_EQ(MapX(s, r.xMax), 520);
        EXPECT_EQ(MapY(s, r.yMin), 315);
        EXPECT_EQ(MapY(s, r.yMax), 15);
        for (int i = 0; i <= 10; ++i) {
            const double x = r.xMin + (r.xMax - r.xMin) * i / 10;
            const double y = r.yMin + (r.yMax - r.yMin) * i / 10;
            EXPECT_NEAR(MapX(s, x), ReferenceColumn(x, r.xMin, r.xMax), 1.0);
            EXPECT_NEAR(MapY(s, y), ReferenceRow(y, r.yMin, r.yMax), 1.0);
            // The locator's inverse comes back within a pixel's worth of value.
            EXPECT_NEAR((MapX(s, x) - s.OriginX) / s.ScaleX, x, 1 / s.ScaleX);
            EXPECT_NEAR((s.OriginY - MapY(s, y)) / s.ScaleY, y, 1 / s.ScaleY);
        }
    }
}

// With 465 units across 465 pixels, xMin = -1.5 puts the origin at 55 + 1.5 = 56.5. In the four
// layout cases and for 2.5 and -2.5 the neighbour nearer zero is even, so rounding halves to the
// even number would give 56, 52, 314, 316, 2 and -2 and fail here.
TEST(ScaleLayoutTest, OriginsRoundHalvesAwayFromZero) {
    // One pixel per unit, so that the origins fall on exact halves.
    EXPECT_EQ(ComputeScaleLayout(0, -1.5, 0, 463.5, 300).scale.OriginX, 57);   // 56.5
    EXPECT_EQ(ComputeScaleLayout(0, 2.5, 0, 467.5, 300).scale.OriginX, 53);    // 52.5
    EXPECT_EQ(ComputeScaleLayout(0, 0, -0.5, 465, 299.5).scale.OriginY, 315);  // 314.5
    EXPECT_EQ(ComputeScaleLayout(0, 0, 1.5, 465, 301.5).scale.OriginY, 317);   // 316.5
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.5), 3);
}

TEST(ScaleLayoutTest, LimitsNearTheEndsOfTheDoubleRange) {
    // A diverging response stops at its last finite value, up to 1.8e308: the factor 10^309
    // and the span of two such limits lie beyond the double range themselves.
    struct Case {
        double yMin, yMax;
        int exponent;
        const char* top;
        const char* bottom;
    };
    const Case cases[] = {
        {0, 1.35e308, 309, " 0.135", " 0.000"},
        {-1.5e308, 1.5e308, 309, " 0.150", "-0.150"},
        {-5e307, 0, 308, " 0.000", "-0.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.yMin << ".." << c.yMax);
        // The x limit fits a growing exponential: e^709.5 is about 1.35e308, still a finite
        // double, while e^710 is not.
        const ScaleLayout layout = ComputeScaleLayout(0, 0, c.yMin, 709.5, c.yMax);
        EXPECT_EQ(layout.exponentY, c.exponent);
        EXPECT_EQ(FormatTickLabel(layout.yLabels[0]), c.top);
        EXPECT_EQ(FormatTickLabel(layout.yLabels[7]), c.bottom);
        const PlotScale& s = layout.scale;
        EXPECT_EQ(MapY(s, c.yMin), 315);
        EXPECT_EQ(MapY(s, c.yMax), 15);
        // The middle is formed from the two halves, since adding two large limits of the same sign
        // could overflow before the division by two.
        EXPECT_NEAR(MapY(s, c.yMin / 2 + c.yMax / 2), 165, 1);
    }
}

TEST(ScaleLayoutTest, SpansTooNarrowForTheOriginAreWidenedAboutTheirMiddle) {
    struct Range {
        double low, high;
    };
    // A curve varying by rounding noise only, and ranges of a ten-millionth part of their value.
    const Range ranges[] = {
        {1 - 5e-15, 1}, {1000, 1000.0001}, {-3.0000001, -3}, {1e300, 1e300 + 1e285}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(::testing::Message() << std::setprecision(17) << r.low << ".." << r.high);
        // The same pair serves both axes, so one pass covers the columns and the rows. Stretching
        // 5e-15 over 465 pixels directly would take about 9.3e16 pixels per unit, and the origin
        // for values near 1 would lie that far from the screen.
        const PlotScale s = ComputeScaleLayout(0, r.low, r.low, r.high, r.high).scale;
        const double middle = r.low / 2 + r.high / 2;
        // Widening must not push the original limits out of the area. Their exact pixels are left
        // open, since the range shown is now larger than the one asked for.
        for (const double v : {r.low, middle, r.high}) {
            EXPECT_GE(MapX(s, v), 55);
            EXPECT_LE(MapX(s, v), 520);
            EXPECT_GE(MapY(s, v), 15);
            EXPECT_LE(MapY(s, v), 315);
        }
        // About the middle of the area, and the locator reads the middle value back.
        EXPECT_NEAR(MapX(s, middle), 287.5, 1.0);
        EXPECT_NEAR(MapY(s, middle), 165, 1.0);
        // The inverse mapping may be off by two pixels' worth of value here, twice what the
        // ordinary ranges are given above.
        EXPECT_NEAR((MapX(s, middle) - s.OriginX) / s.ScaleX, middle, 2 / s.ScaleX);
        EXPECT_NEAR((s.OriginY - MapY(s, middle)) / s.ScaleY, middle, 2 / s.ScaleY);
    }
}

// ---- The scale on the screen ------------------------------------------------------------

TEST(DrawScaleTest, AxesLieOnZeroOrOnTheNearerEdge) {
    struct AxisCase {
        double xMin, xMax, yMin, yMax;
        // Expected column of the vertical axis and row of the horizontal one. For x in -1..3 the
        // zero lies a quarter of the way across, 55 + 116.25, hence column 171; for y in -2..1 it
        // lies at 315 - 200 = 115.
        int column, row;
    };
    const AxisCase cases[] = {
        {2, 8, 3, 9, 55, 315},
        {-8, -2, -9, -3, 520, 15},
        {-1, 3, -2, 1, 171, 115},
        {0, 10, 0, 10, 55, 315},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.xMin << ".." << c.xMax << " x " << c.yMin << ".." << c.yMax);
        GraphSession g;
        DrawScale(g.ctx, kPlainGraph, 0, c.xMin, c.yMin, c.xMax, c.yMax);
        // Clamping zero to the range gives the edge nearer to it: for 2..8 it gives 2, the left
        // edge, and for -8..-2 it gives -2, the right edge. This checks the numbers in the table
        // before they are used on the picture.
        EXPECT_NEAR(c.column, ReferenceColumn(std::clamp(0.0, c.xMin, c.xMax), c.xMin, c.xMax),
                    0.5);
        EXPECT_NEAR(c.row, ReferenceRow(std::clamp(0.0, c.yMin, c.yMax), c.yMin, c.yMax), 0.5);
        // White is colour 15, searched for over the whole 640 x 350 page, so a stray white pixel
        // outside the plot area fails the test too.
        const auto white = g.PixelsOf(15, 0, 0, 639, 349);
        std::size_t onAxes = 0;
        for (const auto& [x, y] : white)
            onAxes += (x == c.column && y >= 15 && y <= 315) || (y == c.row && x >= 55 && x <= 520);
        EXPECT_EQ(onAxes, white.size());
        // The vertical axis has 301 pixels and the horizontal one 466, and they share the pixel
        // where they cross. Together with the check that no white lies off the axes, this count
        // proves both are unbroken.
        EXPECT_EQ(white.size(), 301u + 466u - 1u);
    }
}

TEST(DrawScaleTest, NoAxesForTheStabilityPlane) {
    GraphSession g;
    // The third argument, 2 here and 0 in the other drawings with axes, is what leaves the axes
    // out. The cyan check shows that the labels are still written, so an empty page cannot pass.
    DrawScale(g.ctx, kPlainGraph, 2, -1, -1, 1, 1);
    EXPECT_TRUE(g.PixelsOf(15, 0, 0, 639, 349).empty());
    EXPECT_FALSE(g.PixelsOf(11, 0, 0, 639, 349).empty());
}

TEST(DrawScaleTest, WritesLabelsAndExponentsInCyan) {
    GraphSession g;
    DrawScale(g.ctx, kPlainGraph, 0, 0, -2, 12345, 5);
    const std::array<const char*, 5> xLabels = {" 0.000", " 0.031", " 0.062", " 0.093", " 0.123"};
    for (int i = 0; i < 5; ++i) {
        // The labels start 116 columns apart, the whole part of the tick spacing 465 / 4 = 116.25,
        // so the last one begins at 28 + 4 * 116 = 492.
        const TextPicture label(28 + 116 * i, 320, xLabels[static_cast<std::size_t>(i)], 11, 0, 8);
        EXPECT_EQ(label.DifferencesOn(g.gfx, 0, 8), 0) << "x label " << i + 1;
    }
    const TextPicture top(4, 8, " 0.500", 11, 0, 8);
    const TextPicture bottom(4, 309, "-0.200", 11, 0, 8);
    EXPECT_EQ(top.DifferencesOn(g.gfx, 0, 8), 0);
    EXPECT_EQ(bottom.DifferencesOn(g.gfx, 0, 8), 0);
    // The power of ten of x stands at column 250 and that of y at 470: 12345 gives 5, and the y
    // limit 5 gives 1.
    EXPECT_EQ(TextPicture(250, 333, "5", 11, 0).DifferencesOn(g.gfx, 0), 0);
    EXPECT_EQ(TextPicture(470, 333, "1", 11, 0).DifferencesOn(g.gfx, 0), 0);

    // The caller gets the 8x14 set and a transparent background back.
    SetColor(g.gfx, 11);
    TextAt(g.ctx, 300, 100, "W");
    EXPECT_EQ(TextPicture(300, 100, "W", 11, 0).DifferencesOn(g.gfx, 0), 0);
}

// The layout for kind 5 over 0..3 computes the exponent 1, yet the screen shows 0, because the
// labels are full frequencies and need no factor: 10^0 reads 1.000 and 10^3 reads 1000.000.
TEST(DrawScaleTest, LogarithmicKindsShowFrequenciesAndExponentZero) {
    GraphSession g;
    DrawScale(g.ctx, 5, 0, 0, -1, 3, 1);
    EXPECT_EQ(TextPicture(250, 333, " 0", 11, 0).DifferencesOn(g.gfx, 0), 0);
    EXPECT_EQ(TextPicture(28, 320, " 1.000", 11, 0, 8).DifferencesOn(g.gfx, 0, 8), 0);
    EXPECT_EQ(TextPicture(492, 320, "1000.000", 11, 0, 8).DifferencesOn(g.gfx, 0, 8), 0);
}

TEST(DrawScaleTest, AFreshFieldTakesAwayTheWidestFrequencyLabels) {
    // Frequencies up to 10^10 are written in full, 16 characters from column 492; a new graph
    // of another kind must not keep their tails.
    GraphSession g;
    DrawScale(g.ctx, 5, 0, -2, -1, 10, 1);
    // The tail has to be there first, or the check for an empty strip after the redraw would prove
    // nothing.
    ASSERT_FALSE(g.PixelsOf(11, 551, 320, 639, 330).empty());
    SetColor(g.gfx, 15);  // the screen frame's right edge
    MoveTo(g.gfx, 639, 5);
    DrawLine(g.gfx, 639, 349);
    PlotField(g.ctx);
    DrawScale(g.ctx, 4, 0, 0, -1, 10, 1);
    // The new graph's last label is six characters of eight pixels from column 492 and ends at
    // 539, so cyan from 541 on could come from the old label alone. The strip stops at 638 because
    // the frame occupies column 639, and clearing must leave that line standing.
    EXPECT_TRUE(g.PixelsOf(11, 541, 320, 638, 330).empty());
    EXPECT_EQ(g.Pixel(639, 325), 15);
}

TEST(DrawScaleTest, AFreshFieldTakesAwayThreeDigitExponents) {
    // A diverging response reaches 10^303, an amplitude-phase curve near a pole as far on x.
    GraphSession g;
    SetColor(g.gfx, 4);
    FillRect(g.gfx, 90, 332, 500, 347);  // the scale bar
    DrawScale(g.ctx, 0, 0, -1e150, -1, 1e150, 1e303);
    // A digit is eight pixels wide, so the y exponent 303 starts at 470 and its third digit covers
    // columns 486 to 493. Cyan at 489 or beyond therefore comes from that third digit; the x
    // exponent from column 250 is tested the same way at 269.
    ASSERT_FALSE(g.PixelsOf(11, 489, 333, 500, 346).empty());
    ASSERT_FALSE(g.PixelsOf(11, 269, 333, 280, 346).empty());
    PlotField(g.ctx);
    EXPECT_TRUE(g.PixelsOf(11, 250, 333, 280, 346).empty());
    EXPECT_TRUE(g.PixelsOf(11, 470, 333, 500, 346).empty());
}

// Two identical passes cancel under exclusive-or even where a pass touches a pixel twice, as long
// as both draw exactly the same things. Anything drawn or cleared in another write mode would stay
// behind, and the count of black pixels would miss 640 x 350.
TEST(DrawScaleTest, DrawnTwiceInExclusiveOrLeavesNothing) {
    GraphSession g;
    SetWriteMode(g.gfx, WriteMode::Xor);
    DrawScale(g.ctx, kPlainGraph, 0, -1, -3, 7, 2);
    EXPECT_FALSE(g.PixelsOf(15, 0, 0, 639, 349).empty());
    DrawScale(g.ctx, kPlainGraph, 0, -1, -3, 7, 2);
    EXPECT_TRUE(g.PixelsOf(0, 0, 0, 639, 349).size() == 640u * 350u);
}

// ---- The curve --------------------------------------------------------------------------

TEST(PlotCurveTest, ConstantCurveLiesOnTheMiddleRow) {
    // A constant has no span of its own, so the limits become the value plus and minus 1 and the
    // curve falls on the middle row, (15 + 315) / 2 = 165. For the value 0 the horizontal axis
    // lies on that same row, so the full count of 466 yellow pixels also shows that the curve is
    // drawn over the axis.
    for (const double c : {5.0, -2.5, 0.3, 0.0}) {
        SCOPED_TRACE(::testing::Message() << "Y = " << c);
        GraphSession g;
        g.FillCurve(
            101, [](int i) { return 0.5 * (i - 1); }, [c](double) { return c; });
        PlotCurve(g.ctx, kPlainGraph, 101);
        EXPECT_EQ(g.state.results.limits.Ymax, c + 1);
        EXPECT_EQ(g.state.results.limits.Ymin, c - 1);
        const auto yellow = g.PixelsOf(14, 0, 0, 639, 349);
        ASSERT_EQ(yellow.size(), 466u);
        for (const auto& [x, y] : yellow)
            EXPECT_EQ(y, 165);
    }
    // Divided by the y factor: 6 and 4 shown in tens.
    GraphSession g;
    g.FillCurve(
        101, [](int i) { return i; }, [](double) { return 5.0; });
    PlotCurve(g.ctx, kPlainGraph, 101);
    EXPECT_EQ(TextPicture(4, 8, " 0.600", 11, 0, 8).DifferencesOn(g.gfx, 0, 8), 0);
    EXPECT_EQ(TextPicture(4, 309, " 0.400", 11, 0, 8).DifferencesOn(g.gfx, 0, 8), 0);
}

// A curve that settles at its largest (or least) value would run along the row beside the
// frame and vanish in it: that limit moves out by four pixels (a mend), a peak of a few points
// keeps its limit (the sine below).
TEST(PlotCurveTest, ACurveAlongTheTopOrBottomStaysClearOfTheFrame) {
    // The sign mirrors the curve: 1 tests the upper limit and the top edge, -1 the lower limit and
    // the bottom edge.
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        GraphSession g;
        // sign (1 - e^-t) over 0..20: from t = 7 on within half a pixel of its final value.
        g.FillCurve(
            101, [](int i) { return 0.2 * (i - 1); },
            [sign](double t) { return sign * (1 - std::exp(-t)); });
        PlotCurve(g.ctx, kPlainGraph, 101);
        const PlotLimits& l = g.state.results.limits;
        const double top = sign > 0 ? 1 - std::exp(-20.0) : 0.0;
        const double bottom = sign > 0 ? 0.0 : -(1 - std::exp(-20.0));
        const double span = top - bottom;
        // The 300 rows less four at either end leave 292 for the span, so four pixels are worth
        // span * 4 / 292. With one limit moved the range is 296 / 292 of the span, and the settled
        // value lies 300 * 4 / 296 = 4.05 rows in from the edge: row 19, or 311 at the bottom.
        const double margin = span * 4 / 292;
        EXPECT_NEAR(sign > 0 ? l.Ymax : l.Ymin, sign > 0 ? top + margin : bottom - margin, 1e-12);
        // The limit on the other side must stay exactly where the data put it, since the curve
        // merely starts there.
        EXPECT_EQ(sign > 0 ? l.Ymin : l.Ymax, sign > 0 ? bottom : top);
        // The settled part lies four rows inside the field, none of it on the edge rows.
        const int edgeRow = sign > 0 ? 15 : 315;
        const int settledRow = sign > 0 ? 19 : 311;
        EXPECT_TRUE(g.PixelsOf(14, 55, edgeRow, 520, edgeRow).empty());
        // Columns 300 to 520 are 221 pixels. At column 300 t is already about 10.5, where e^-t is
        // far below one row, so nearly the whole stretch must be yellow.
        EXPECT_GT(g.PixelsOf(14, 300, settledRow, 520, settledRow).size(), 200u);
    }
}

TEST(PlotCurveTest, SinglePointWidensBothRanges) {
    GraphSession g;
    // One point gives both ranges a width of zero, from which no pixel scale can be formed. The
    // limits move out by 1 each way: 3 becomes 2..4 and -4 becomes -5..-3.
    g.FillCurve(
        1, [](int) { return 3.0; }, [](double) { return -4.0; });
    PlotCurve(g.ctx, kPlainGraph, 1);
    const PlotLimits& l = g.state.results.limits;
    EXPECT_EQ(l.Xmin, 2);
    EXPECT_EQ(l.Xmax, 4);
    EXPECT_EQ(l.Ymin, -5);
    EXPECT_EQ(l.Ymax, -3);
}

TEST(PlotCurveTest, PolylineThroughEveryPointInRowOrder) {
    GraphSession g;
    const double twoPi = 2 * std::numbers::pi;
    g.FillCurve(
        101, [&](int i) { return twoPi * (i - 1) / 100; }, [](double x) { return std::sin(x); });
    PlotCurve(g.ctx, kPlainGraph, 101);
    const PlotLimits& l = g.state.results.limits;
    EXPECT_EQ(l.Xmin, 0);
    EXPECT_DOUBLE_EQ(l.Xmax, twoPi);
    EXPECT_NEAR(l.Ymax, 1, 1e-12);
    EXPECT_NEAR(l.Ymin, -1, 1e-12);

    // Each stored point is looked for in a 3 x 3 block around its reference pixel, which absorbs
    // the rounding of the origin and of the mapping.
    for (int i = 1; i <= 101; ++i) {
        const double x = twoPi * (i - 1) / 100;
        const int column = static_cast<int>(std::lround(ReferenceColumn(x, 0, twoPi)));
        const int row = static_cast<int>(std::lround(ReferenceRow(std::sin(x), l.Ymin, l.Ymax)));
        EXPECT_FALSE(g.PixelsOf(14, column - 1, row - 1, column + 1, row + 1).empty())
            << "point " << i;
    }
    // Joined: every column of the area holds some of the curve, and nothing lies outside it.
    for (int x = 55; x <= 520; ++x)
        EXPECT_FALSE(g.PixelsOf(14, x, 15, x, 315).empty()) << "column " << x;
    EXPECT_EQ(g.PixelsOf(14, 0, 0, 639, 349).size(), g.PixelsOf(14, 55, 15, 520, 315).size());
}

TEST(PlotCurveTest, NearlyConstantCurveAndNarrowRangeStayInsideTheArea) {
    // The second function of FillCurve gets x rather than the row number, so it recovers i - 1 by
    // rounding (x - x0) / dx. The rounding matters because x has already lost digits: at 1000 a
    // step of 1e-6 is not stored exactly.
    struct Case {
        double x0, dx;  // X = x0 + dx * (i - 1)
        double y0, dy;  // Y = y0 - dy * (i - 1)
    };
    const Case cases[] = {
        {0, 1e-9, 1, 5e-17},       // an amplitude of 1 within rounding noise
        {1000, 1e-6, 0.5, 0.001},  // frequencies 1000 to 1000.0001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x from " << c.x0 << " y from " << c.y0);
        GraphSession g;
        g.FillCurve(
            101, [&](int i) { return c.x0 + c.dx * (i - 1); },
            [&](double x) { return c.y0 - c.dy * std::round((x - c.x0) / c.dx); });
        PlotCurve(g.ctx, kPlainGraph, 101);
        const auto yellow = g.PixelsOf(14, 0, 0, 639, 349);
        EXPECT_FALSE(yellow.empty());
        EXPECT_EQ(yellow.size(), g.PixelsOf(14, 55, 15, 520, 315).size());
        // Zero lies left of and below the range shown: the axes are on the area's edges.
        EXPECT_TRUE(g.PixelsOf(0, 55, 15, 55, 315).empty());
        // No black pixel may remain along the bottom edge: where the white axis is not seen, the
        // curve must cover it.
        EXPECT_TRUE(g.PixelsOf(0, 55, 315, 520, 315).empty());
    }
}

TEST(PlotCurveTest, PresetLimitsAreOnlyWidened) {
    GraphSession g;
    g.FillCurve(
        11, [](int i) { return 0.1 * i; }, [](double x) { return x; });
    // The order is Xmin, Xmax, Ymin, Ymax. The line runs from 0.1 to 1.1 both ways, so three
    // presets already enclose it and stay, while Ymax = 0.5 is too low and rises to 1.1.
    g.state.results.limits = {-10, 10, -20, 0.5};
    PlotCurve(g.ctx, kPlainGraph, 11);
    const PlotLimits& l = g.state.results.limits;
    EXPECT_EQ(l.Xmin, -10);
    EXPECT_EQ(l.Xmax, 10);
    EXPECT_EQ(l.Ymin, -20);
    EXPECT_DOUBLE_EQ(l.Ymax, 1.1);
}

// ---- The read-out panel -----------------------------------------------------------------

TEST(InfoPanelTest, TitleFootAndCaptions) {
    struct PanelCase {
        InfoPanel panel;
        std::string title;
        std::string captions;  // the two captions, or empty
        // First row of the blue foot. The parameter panel has two more lines there, at 272 and
        // 287, so its foot starts at 270 instead of 300.
        int footTop;
    };
    const PanelCase cases[] = {
        {InfoPanel::Locator, " Локатор"_cp866.str(), "XY", 300},
        {InfoPanel::Parameter, "Параметр"_cp866.str(), "", 270},
        {InfoPanel::Calculation, "  Расчет"_cp866.str(), "TY", 300},
        {InfoPanel::Coordinates, "Координаты"_cp866.str(), "XY", 300},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.panel));
        GraphSession g;
        DrawInfoPanel(g.ctx, c.panel);
        EXPECT_EQ(TextPicture(544, 237, c.title, 11, 1).DifferencesOn(g.gfx, 0), 0);
        EXPECT_EQ(TextPicture(544, 300, "Esc-Выход"_cp866, 11, 1).DifferencesOn(g.gfx, 0), 0);
        if (!c.captions.empty()) {
            const std::string first = std::string(1, c.captions[0]) + ":";
            const std::string second = std::string(1, c.captions[1]) + ":";
            EXPECT_EQ(TextPicture(530, 260, first, 0, 7).DifferencesOn(g.gfx, 0), 0);
            EXPECT_EQ(TextPicture(530, 275, second, 0, 7).DifferencesOn(g.gfx, 0), 0);
        }
        // Column 630 lies to the right of the texts, the longest of which is twelve characters
        // from 532 and ends at 627, so these two pixels show the bare colours on either side of
        // the foot's upper edge.
        EXPECT_EQ(g.Pixel(630, c.footTop), 1);
        EXPECT_EQ(g.Pixel(630, c.footTop - 1), 7);
        EXPECT_EQ(g.Pixel(525, 280), 15);
        EXPECT_EQ(g.Pixel(635, 240), 15);
        // The frame's right side is column 635, so the panel must leave column 636 black.
        EXPECT_EQ(g.Pixel(636, 240), 0);
    }
    GraphSession g;
    DrawInfoPanel(g.ctx, InfoPanel::Parameter);
    EXPECT_EQ(TextPicture(532, 272, "→:Увелич.пар"_cp866, 11, 1).DifferencesOn(g.gfx, 0), 0);
    EXPECT_EQ(TextPicture(532, 287, "←:Уменьш.пар"_cp866, 11, 1).DifferencesOn(g.gfx, 0), 0);
    // Values written next replace what stood there.
    SetColor(g.gfx, 1);
    TextAt(g.ctx, 536, 254, "1");
    EXPECT_EQ(TextPicture(536, 254, "1", 1, 7).DifferencesOn(g.gfx, 0), 0);
}

// ---- The locator ------------------------------------------------------------------------

using Keys = std::vector<ScanCode>;

// A graph of 100 pixels per unit both ways, origin at the bottom-left corner of the area.
void ScaleForLocator(GraphSession& g, int kind = kPlainGraph) {
    // The field is prepared before the scale is drawn on it. The 2 passed below leaves out the
    // axes, and 465 / 4.65 and 300 / 3 give the 100 pixels per unit.
    PlotField(g.ctx);
    DrawScale(g.ctx, kind, 2, 0, 0, 4.65, 3);
}

// Rows 1..rows at 0.0465 apart, the rest of the 101 left at zero.
void FillSteppingCurve(GraphSession& g, int rows) {
    for (int i = 1; i <= rows; ++i) {
        // Rows count from 1. A step of 0.0465 is 4.65 pixels, so row 4 lies at 55 + 13.95, column
        // 69, and row 101 at 4.65, the right edge.
        g.state.results.curve[i].X = 0.0465 * (i - 1);
        g.state.results.curve[i].Y = 1;
    }
}

void RunKeys(GraphSession& g, const Keys& keys, int kind, LocatorMode mode) {
    // The keys are queued before the locator starts, because it runs until Esc and the test gets
    // no turn in between.
    for (const ScanCode key : keys)
        g.Press(key);
    g.Esc();
    ASSERT_TRUE(g.Run([&] { RunLocator(g.ctx, kind, mode); }));
    // One wait per key and one more for Esc: the locator took the keys one at a time and left none
    // over.
    ASSERT_EQ(g.host.waitPictures.size(), keys.size() + 1);
}

// The read-out of the last wait shows these values, and the pointer stands at (px, py).
void ExpectCursor(const GraphSession& g, int px, int py, const std::string& x,
                  const std::string& y) {
    // The last wait is the one that Esc ended, so its picture shows the state after the whole key
    // sequence. The read-outs start at 546, right behind the two-character captions at 530.
    const DisplayFrame& last = g.host.waitPictures.back();
    EXPECT_EQ(g.host.pointerTips.back(), std::make_pair(px, py));
    EXPECT_EQ(TextPicture(546, 260, x, 1, 7).DifferencesOn(last), 0) << "x read-out " << x;
    EXPECT_EQ(TextPicture(546, 275, y, 1, 7).DifferencesOn(last), 0) << "y read-out " << y;
}

struct FreeCase {
    const char* name;
    Keys keys;
    int px, py;
};

TEST(LocatorTest, FreeCursorMovesAndWraps) {
    using enum ScanCode;
    // The pointer starts in the top left corner, (55, 15), and moves by 10 pixels, or by 1 after
    // F1, which switches back when pressed again. A step that would leave the area goes to the
    // opposite edge: 46 steps right reach 55 + 460 = 515, and the next would be 525, past 520, so
    // it returns to 55.
    const FreeCase cases[] = {
        {"start", {}, 55, 15},
        {"up from the top", {Up}, 55, 315},
        {"down", {Down}, 55, 25},
        {"down to the bottom", Keys(30, Down), 55, 315},
        {"down past the bottom", Keys(31, Down), 55, 15},
        {"left from the edge", {Left}, 520, 15},
        {"right from the right edge", {Left, Right}, 55, 15},
        {"right", Keys(46, Right), 515, 15},
        {"right past the edge", Keys(47, Right), 55, 15},
        {"fine", {F1, Right, Right, Right, Down, Down}, 58, 17},
        {"fine up from the top", {F1, Up}, 55, 315},
        {"coarse again", {F1, F1, Right}, 65, 15},
        {"marks do nothing", {Right, F2, F3, F10}, 65, 15},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphSession g;
        ScaleForLocator(g);
        RunKeys(g, c.keys, kPlainGraph, LocatorMode::FreeCursor);
        ExpectCursor(g, c.px, c.py, FormatScientific((c.px - 55) / 100.0, 10),
                     FormatScientific((315 - c.py) / 100.0, 10));
        EXPECT_EQ(g.state.results.desired.DesiredX[1], kNotSet);
    }
}

TEST(LocatorTest, LogarithmicKindsReadFrequencies) {
    GraphSession g;
    ScaleForLocator(g, 5);
    // Ten steps of 10 pixels put the pointer at column 155, where x = (155 - 55) / 100 = 1. The y
    // value is not raised to a power: row 15 reads 300 / 100 = 3.
    RunKeys(g, Keys(10, ScanCode::Right), 5, LocatorMode::FreeCursor);
    // lg 10 = 1: 10.
    ExpectCursor(g, 155, 15, " 1.000E+01", " 3.000E+00");
}

TEST(LocatorTest, PointSteppingWalksThe101Points) {
    using enum ScanCode;
    struct SteppingCase {
        const char* name;
        int rows;
        Keys keys;
        int px, py;
        const char* x;
    };
    // Left and right go from point to point, and the x shown is the stored value: column 69 alone
    // would read 0.14, but point 4 holds 0.1395. Wrapping goes to point 101 whatever the curve's
    // length, so with 50 rows filled the pointer reaches a zero entry and stands at column 55.
    const SteppingCase cases[] = {
        {"left from the first point", 101, {Left}, 520, 15, " 4.650E+00"},
        {"right from the last point", 101, {Left, Right}, 55, 15, " 0.000E+00"},
        {"three points on", 101, {Right, Right, Right}, 69, 15, " 1.395E-01"},
        {"fine leaves the point step", 101, {F1, Right}, 60, 15, " 4.650E-02"},
        {"fine moves one row", 101, {F1, Down}, 55, 16, " 0.000E+00"},
        {"beyond a short curve", 50, {Left}, 55, 15, " 0.000E+00"},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphSession g;
        ScaleForLocator(g);
        FillSteppingCurve(g, c.rows);
        RunKeys(g, c.keys, kPlainGraph, LocatorMode::PointStepping);
        // The y value comes from the pointer's row, not from the curve, whose Y of 1 would lie on
        // row 215.
        ExpectCursor(g, c.px, c.py, c.x, FormatScientific((315 - c.py) / 100.0, 10));
    }
}

TEST(LocatorTest, MarksOfTheDesiredCharacteristic) {
    using enum ScanCode;
    // Three points to the right give column 69, and five steps down give row 15 + 50 = 65, where y
    // = (315 - 65) / 100 = 2.5.
    const Keys toPoint4 = {Right, Right, Right, Down, Down, Down, Down, Down};  // (69, 65)
    auto then = [&](Keys more) {
        Keys keys = toPoint4;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    struct MarkCase {
        const char* name;
        Keys keys;
        std::vector<std::pair<int, int>> boxes;  // centres of the marks left on the page
        bool set;
        double desiredY;
    };
    // A mark belongs to its point, not to the pointer's height: setting it again 10 rows lower
    // moves it to 2.4, and F3 removes it from two steps further up as well. Pressing F2 twice on
    // one pixel must leave the mark visible, although a second exclusive-or of the same box would
    // erase it.
    const MarkCase cases[] = {
        {"mark", then({F2}), {{69, 65}}, true, 2.5},
        // A point set again moves: the old mark goes, the new one shows.
        {"two heights", then({F2, Down, F2}), {{69, 75}}, true, 2.4},
        {"unmark the moved point", then({F2, Down, F2, F3}), {}, false, 0},
        {"same pixel twice", then({F2, F2}), {{69, 65}}, true, 2.5},
        {"unmark where nothing is set", then({F3}), {}, false, 0},
        {"unmark from elsewhere", then({F2, Up, Up, F3}), {}, false, 0},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphSession g;
        ScaleForLocator(g);
        FillSteppingCurve(g, 101);
        const auto before = g.Page(0);
        RunKeys(g, c.keys, kPlainGraph, LocatorMode::PointStepping);

        const auto after = g.Page(0);
        int wrong = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The expected page is the one from before the locator ran, with colour 14
                // exclusive-ored into a box of 5 x 3 pixels around each mark. Comparing the whole
                // page also catches remains of erased marks and of the panel.
                int expected = before[static_cast<std::size_t>(y * 640 + x)];
                for (const auto& [bx, by] : c.boxes) {
                    if (std::abs(x - bx) <= 2 && std::abs(y - by) <= 1)
                        expected ^= 14;
                }
                wrong += after[static_cast<std::size_t>(y * 640 + x)] != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        const DesiredCurve& d = g.state.results.desired;
        if (c.set) {
            // The x of a mark is copied from the curve's point, hence the exact comparison; its y
            // is computed from the pointer's row.
            EXPECT_EQ(d.DesiredX[4], g.state.results.curve[4].X);
            EXPECT_DOUBLE_EQ(d.DesiredY[4], c.desiredY);
        } else {
            EXPECT_EQ(d.DesiredX[4], kNotSet);
            EXPECT_EQ(d.DesiredY[4], 0);
        }
        // The marks touch point 4 and no other, so the remaining 100 entries must still hold
        // kNotSet.
        for (int i = 1; i <= 101; ++i) {
            if (i != 4) {
                EXPECT_EQ(d.DesiredX[i], kNotSet) << "point " << i;
            }
        }
    }
}

TEST(LocatorTest, EscHidesThePointerAndClearsThePanel) {
    GraphSession g;
    ScaleForLocator(g);
    g.Press(ScanCode::Down);
    g.Byte('a');  // plain keys are ignored
    g.Esc();
    ASSERT_TRUE(g.Run([&] { RunLocator(g.ctx, kPlainGraph, LocatorMode::FreeCursor); }));
    // The waits before Down, before the plain key and before Esc. The third pointer position, one
    // step of 10 rows below the start, shows that the plain key did not move it.
    EXPECT_EQ(g.host.waitPictures.size(), 3u);
    EXPECT_EQ(g.host.pointerTips[2], std::make_pair(55, 25));
    DisplayFrame shown;
    g.gfx.Capture(shown);
    // The displayed picture equals the page itself, so no pointer is laid over it any more.
    EXPECT_EQ(shown.pixels, g.Page(0));
    // The panel covers columns 525 to 635 and rows 235 to 315, 111 by 81 pixels, and must be black
    // throughout.
    EXPECT_EQ(g.PixelsOf(0, 525, 235, 635, 315).size(), 111u * 81u);
    g.ExpectExclusiveOrWhiteLeft();
}

}  // namespace
}  // namespace vorelin
