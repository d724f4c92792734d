// Lines, frames, runs and single pixels.

#include <bit>
#include <cstdlib>

#include "graphics/kernel_impl.h"
#include "graphics/line_steps.h"

namespace vorelin {

namespace {
// Each point takes two parameter words, so this caps the points one command can carry.
constexpr int kMaxPoints = kKernelParamWords / 2;
constexpr std::uint16_t kPatternTopBit = 0x8000;
}  // namespace

// The top bit of the pattern decides this pixel and the rotation brings up the next, so 0xF0F0
// starts with four pixels on and four off. An off pixel takes background_, or is left alone when
// transparent_ is set; the pattern moves on either way.
void KernelImpl::PlotLinePixel(int x, int y) {
    if (!dashed_) {
        WritePixel(x, y, colour_, RasterOp());
        return;
    }
    const bool on = (linePattern_ & kPatternTopBit) != 0;
    linePattern_ = std::rotl(linePattern_, 1);
    if (on) {
        WritePixel(x, y, colour_, RasterOp());
    } else if (!transparent_) {
        WritePixel(x, y, background_, RasterOp());
    }
}

// Leaves linePattern_ where the segment ended, so the caller decides whether dashes restart or run
// on.
void KernelImpl::LineSegment(int x0, int y0, int x1, int y1) {
    StepLine(x0, y0, x1, y1, [this](int x, int y) { PlotLinePixel(x, y); });
}

// Starts at the current position but does not move curX_ or curY_. An inner vertex is plotted
// twice, as the end of one segment and the start of the next.
void KernelImpl::DrawPolyline(const KernelCommand& c) {
    const int points = std::min<int>(c.count, kMaxPoints);
    if (points <= 0)
        return;
    TouchWritePage();
    int fromX = curX_;
    int fromY = curY_;
    for (int i = 0; i < points; ++i) {
        const int toX = c.p[static_cast<std::size_t>(2 * i)];
        const int toY = c.p[static_cast<std::size_t>(2 * i + 1)];
        linePattern_ = lineReset_;
        LineSegment(fromX, fromY, toX, toY);
        fromX = toX;
        fromY = toY;
    }
}

void KernelImpl::FrameRect(int x0, int y0, int x1, int y1) {
    TouchWritePage();
    // The dash pattern runs on over all four edges; each edge's end point is plotted twice,
    // which under exclusive-or leaves the corners (x0, y0) and (x1, y1) as they were.
    const int edges[4][4] = {
        {x0, y0, x1, y0}, {x0, y1, x1, y1}, {x0, y0, x0, y1}, {x1, y0, x1, y1}};
    for (const auto& e : edges) {
        LineSegment(e[0], e[1], e[2], e[3]);
        PlotLinePixel(e[2], e[3]);
    }
}

// A bad length or direction returns before colour_ changes. The position ends one past the run:
// from x = 10 with length 5, direction 1 writes 10 down to 6 and leaves curX_ at 5.
void KernelImpl::DrawRun(int colour, int length, int direction) {
    if (length <= 0 || direction < 0 || direction > 3)
        return;
    colour_ = colour & 15;
    TouchWritePage();
    switch (direction) {
        case 0:
            // Rightward runs are the one kind that takes the fill pattern.
            FillSpan(curY_, curX_, curX_ + length - 1, RasterOp(), planeMask_, true);
            curX_ = Wrap16(curX_ + length);
            break;
        case 1:
            for (int i = 0; i < length; ++i)
                WritePixel(curX_ - i, curY_, colour_, RasterOp());
            curX_ = Wrap16(curX_ - length);
            break;
        case 2:
            for (int i = 0; i < length; ++i)
                WritePixel(curX_, curY_ - i, colour_, RasterOp());
            curY_ = Wrap16(curY_ - length);
            break;
        default:
            for (int i = 0; i < length; ++i)
                WritePixel(curX_, curY_ + i, colour_, RasterOp());
            curY_ = Wrap16(curY_ + length);
            break;
    }
}

}  // namespace vorelin
