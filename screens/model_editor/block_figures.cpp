#include "screens/model_editor/block_figures.h"

namespace vorelin {

namespace {

// Draws a straight line from (x0, y0) to (x1, y1).
void Line(GraphicsKernel& gfx, int x0, int y0, int x1, int y1) {
    MoveTo(gfx, x0, y0);
    DrawLine(gfx, x1, y1);
}

int Direction(int from, int to) {
    return to > from ? 1 : -1;
}
int Sign(int value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// A block lying along a row: the input lead, the box, the output lead and the arrow notch.
// `d` points from the block's origin px towards its end; y is the row.
void HorizontalFigure(GraphicsKernel& gfx, BlockKind kind, int px, int y, int d) {
    if (kind == BlockKind::ShortLine) {
        Line(gfx, px + 4 * d, y, px + 40 * d, y);
        FillRect(gfx, px + 41 * d, y - 1, px + 44 * d, y + 1);
        return;
    }
    Line(gfx, px + 4 * d, y, px + 13 * d, y);
    FillRect(gfx, px + 14 * d, y - 7, px + 34 * d, y + 7);
    if (kind == BlockKind::Inverter) {
        FillRect(gfx, px + 13 * d, y - 6, px + 35 * d, y + 6);  // hollows the box out
    }
    Line(gfx, px + 35 * d, y, px + 44 * d, y);
    FillRect(gfx, px + 31 * d, y - 1, px + 34 * d, y + 1);
    if (kind == BlockKind::Inverter) {
        FillRect(gfx, px + 17 * d, y - 1, px + 27 * d, y + 1);
    } else if (kind == BlockKind::MacroBlock) {
        FillRect(gfx, px + 19 * d, y - 5, px + 29 * d, y + 5);
    }
}

// The same figure turned to run along a column x from the origin row py.
void VerticalFigure(GraphicsKernel& gfx, BlockKind kind, int x, int py, int d) {
    if (kind == BlockKind::ShortLine) {
        Line(gfx, x, py + 3 * d, x, py + 26 * d);
        FillRect(gfx, x - 2, py + 29 * d, x + 2, py + 27 * d);
        return;
    }
    Line(gfx, x, py + 3 * d, x, py + 8 * d);
    FillRect(gfx, x - 10, py + 9 * d, x + 10, py + 23 * d);
    if (kind == BlockKind::Inverter) {
        FillRect(gfx, x - 9, py + 8 * d, x + 9, py + 24 * d);
    }
    Line(gfx, x, py + 24 * d, x, py + 29 * d);
    FillRect(gfx, x - 2, py + 23 * d, x + 2, py + 21 * d);
    if (kind == BlockKind::Inverter) {
        FillRect(gfx, x - 2, py + 12 * d, x + 2, py + 18 * d);
    } else if (kind == BlockKind::MacroBlock) {
        FillRect(gfx, x - 7, py + 11 * d, x + 7, py + 19 * d);
    }
}

void LongLineFigure(GraphicsKernel& gfx, PixelPos from, PixelPos to) {
    const int dx = Sign(to.x - from.x);
    const int dy = Sign(to.y - from.y);
    Line(gfx, from.x + 4 * dx, from.y + 3 * dy, to.x - 4 * dx, to.y - 3 * dy);
}

}  // namespace

void DrawBlockFigure(GraphicsKernel& gfx, BlockKind kind, PixelPos from, PixelPos to) {
    switch (kind) {
        case BlockKind::LongLine:
            LongLineFigure(gfx, from, to);
            return;
        case BlockKind::Linear:
        case BlockKind::Inverter:
        case BlockKind::ShortLine:
        case BlockKind::MacroBlock:
            break;
        default:
            return;
    }
    if (from.y == to.y && from.x != to.x) {
        HorizontalFigure(gfx, kind, from.x, to.y, Direction(from.x, to.x));
    } else if (from.x == to.x && from.y != to.y) {
        VerticalFigure(gfx, kind, to.x, from.y, Direction(from.y, to.y));
    }
    // A block from a node to itself, or between nodes in neither one row nor one column, has
    // no picture.
}

void DrawMarkerBox(GraphicsKernel& gfx, PixelPos at) {
    FillRect(gfx, at.x - 6, at.y - 4, at.x + 6, at.y + 4);
}

void DrawInputMarkAt(GraphicsKernel& gfx, PixelPos at) {
    FillRect(gfx, at.x - 10, at.y - 7, at.x - 4, at.y - 3);
}

void DrawOutputMarkAt(GraphicsKernel& gfx, PixelPos at) {
    FillRect(gfx, at.x + 10, at.y - 7, at.x + 4, at.y - 3);
}

}  // namespace vorelin
