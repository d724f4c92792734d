#include <gtest/gtest.h>

#include <string>

#include "graphics/kernel.h"
#include "screens/model_editor/block_figures.h"

namespace vorelin {
namespace {

struct Box {
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    friend bool operator==(const Box&, const Box&) = default;
};

std::string ToString(const Box& b) {
    if (b.empty())
        return "empty";
    return "(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) +
           "," + std::to_string(b.y1) + ")";
}

class SchemeFiguresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenGraphics(gfx, 1);
        SetWriteMode(gfx, WriteMode::Xor);
        SetColor(gfx, 15);
    }

    // The smallest rectangle holding every lit pixel of the grid field on page 0.
    Box LitBox() const {
        Box b;
        for (int y = 0; y <= 320; ++y) {
            for (int x = 0; x <= 480; ++x) {
                if (gfx.PagePixel(0, x, y) == 0)
                    continue;
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
        return b;
    }

    GraphicsKernel gfx;
};

// Node 45 sits in the middle of the grid, with a neighbour on every side.
constexpr PixelPos kCentre{216, 146};
constexpr PixelPos kRight{264, 146};
constexpr PixelPos kLeft{168, 146};
constexpr PixelPos kBelow{216, 178};
constexpr PixelPos kAbove{216, 114};

struct ExtentCase {
    BlockKind kind;
    PixelPos from;
    PixelPos to;
    Box extent;
};

TEST_F(SchemeFiguresTest, EachFigureLiesBetweenItsNodesAndASecondDrawingErasesIt) {
    const ExtentCase cases[] = {
        {BlockKind::Linear, kCentre, kRight, {220, 139, 260, 153}},
        {BlockKind::Linear, kCentre, kLeft, {172, 139, 212, 153}},
        {BlockKind::Linear, kCentre, kBelow, {206, 149, 226, 175}},
        {BlockKind::Linear, kCentre, kAbove, {206, 117, 226, 143}},
        {BlockKind::Inverter, kCentre, kRight, {220, 139, 260, 153}},
        {BlockKind::Inverter, kCentre, kAbove, {206, 117, 226, 143}},
        {BlockKind::MacroBlock, kCentre, kLeft, {172, 139, 212, 153}},
        {BlockKind::MacroBlock, kCentre, kBelow, {206, 149, 226, 175}},
        {BlockKind::ShortLine, kCentre, kRight, {220, 145, 260, 147}},
        {BlockKind::ShortLine, kCentre, kAbove, {214, 117, 218, 143}},
        // Wrapped around a row: from node 10 back to node 1, pointing left from node 10.
        {BlockKind::Linear, {456, 18}, {24, 18}, {412, 11, 452, 25}},
        {BlockKind::LongLine, kCentre, {312, 178}, {220, 149, 308, 175}},
        {BlockKind::LongLine, kCentre, {216, 306}, {216, 149, 216, 303}},
        {BlockKind::LongLine, kCentre, {24, 146}, {28, 146, 212, 146}},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " from (" << c.from.x << ","
                     << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")");
        DrawBlockFigure(gfx, c.kind, c.from, c.to);
        EXPECT_EQ(ToString(LitBox()), ToString(c.extent));
        DrawBlockFigure(gfx, c.kind, c.from, c.to);
        EXPECT_TRUE(LitBox().empty());
    }
}

TEST_F(SchemeFiguresTest, BlocksWithoutARowOrColumnHaveNoPicture) {
    const ExtentCase cases[] = {
        {BlockKind::Linear, kCentre, kCentre, {}},
        {BlockKind::ShortLine, kCentre, {264, 178}, {}},
        {BlockKind::None, kCentre, kRight, {}},
    };
    for (const ExtentCase& c : cases) {
        DrawBlockFigure(gfx, c.kind, c.from, c.to);
        EXPECT_TRUE(LitBox().empty()) << static_cast<int>(c.kind);
    }
}

struct Probe {
    int along;   // pixels from the origin node towards the end node
    int across;  // pixels to the side (down for a row, right for a column)
    int colour;
};

struct KindProbes {
    BlockKind kind;
    std::vector<Probe> probes;
};

// Pixels that tell the kinds apart: the solid box and the notch of a linear block, the
// hollow box with its bar of an inverter, the box with a hole of a macro-block, the plain
// line of a short line.
TEST_F(SchemeFiguresTest, KindsAreToldApartInEveryDirection) {
    const KindProbes table[] = {
        {BlockKind::Linear, {{9, 0, 15}, {24, 0, 15}, {24, -5, 15}, {32, 0, 0}, {40, 0, 15}}},
        {BlockKind::Inverter, {{24, 0, 15}, {24, -4, 0}, {20, 4, 0}, {14, -7, 15}}},
        {BlockKind::MacroBlock, {{24, 0, 0}, {24, -3, 0}, {16, -6, 15}, {32, 0, 0}}},
        {BlockKind::ShortLine, {{20, 0, 15}, {20, -3, 0}, {24, 1, 0}}},
    };
    struct Direction {
        PixelPos to;
        int ax, ay;  // unit step along the block
        int sx, sy;  // unit step across it
    };
    const Direction directions[] = {
        {kRight, 1, 0, 0, 1},
        {kLeft, -1, 0, 0, 1},
    };
    for (const KindProbes& k : table) {
        for (const Direction& d : directions) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << static_cast<int>(k.kind) << " towards x " << d.to.x);
            DrawBlockFigure(gfx, k.kind, kCentre, d.to);
            for (const Probe& p : k.probes) {
                const int x = kCentre.x + p.along * d.ax + p.across * d.sx;
                const int y = kCentre.y + p.along * d.ay + p.across * d.sy;
                EXPECT_EQ(gfx.PagePixel(0, x, y), p.colour)
                    << "probe " << p.along << "," << p.across;
            }
            DrawBlockFigure(gfx, k.kind, kCentre, d.to);
        }
    }
}

TEST_F(SchemeFiguresTest, ColumnFiguresKeepTheirMarks) {
    // Down from node 45: the box spans rows 155..169 with the notch in rows 167..169; an
    // inverter's outline closes at rows 154 and 170; a short line's arrow is rows 173..175.
    struct ColumnProbe {
        BlockKind kind;
        int dx, y, colour;
    };
    const ColumnProbe probes[] = {
        {BlockKind::Linear, 0, 160, 15},    {BlockKind::Linear, 0, 168, 0},
        {BlockKind::Linear, 8, 168, 15},    {BlockKind::Inverter, 5, 160, 0},
        {BlockKind::Inverter, 0, 162, 15},  {BlockKind::Inverter, -5, 154, 15},
        {BlockKind::Inverter, -5, 170, 15}, {BlockKind::Inverter, -10, 160, 15},
        {BlockKind::MacroBlock, 0, 162, 0}, {BlockKind::MacroBlock, -9, 162, 15},
        {BlockKind::ShortLine, 0, 165, 15}, {BlockKind::ShortLine, 2, 174, 15},
        {BlockKind::ShortLine, 1, 165, 0},
    };
    for (const ColumnProbe& p : probes) {
        DrawBlockFigure(gfx, p.kind, kCentre, kBelow);
        EXPECT_EQ(gfx.PagePixel(0, kCentre.x + p.dx, p.y), p.colour)
            << "kind " << static_cast<int>(p.kind) << " at " << p.dx << "," << p.y;
        DrawBlockFigure(gfx, p.kind, kCentre, kBelow);
    }
}

TEST_F(SchemeFiguresTest, MarkerAndNodeMarksSitAroundTheNode) {
    DrawMarkerBox(gfx, kCentre);
    EXPECT_EQ(ToString(LitBox()), ToString(Box{210, 142, 222, 150}));
    DrawMarkerBox(gfx, kCentre);
    DrawInputMarkAt(gfx, kCentre);
    EXPECT_EQ(ToString(LitBox()), ToString(Box{206, 139, 212, 143}));
    DrawInputMarkAt(gfx, kCentre);
    DrawOutputMarkAt(gfx, kCentre);
    EXPECT_EQ(ToString(LitBox()), ToString(Box{220, 139, 226, 143}));
}

}  // namespace
}  // namespace vorelin
