// Rectangle and polygon fills, the fill pattern, and clearing a page.

#include <algorithm>

#include "graphics/kernel_impl.h"
#include "graphics/line_steps.h"

namespace vorelin {

namespace {
// A point takes two words, x then y, so this many fit in one command.
constexpr int kMaxPoints = kKernelParamWords / 2;
}  // namespace

// Fills x0 to x1 inclusive on one row of the write page, after clipping to the page. It builds one
// source byte per plane and writes whole bytes under bit masks. FloodFill passes false for
// skipTransparent, because a pixel left unpainted would still have the seed colour and be found
// again.
void KernelImpl::FillSpan(int y, int x0, int x1, WriteMode op, std::uint8_t planeMask,
                          bool skipTransparent) {
    if (y < 0 || y >= write_.lines)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 > x1)
        return;

    PlaneBytes source = SpreadColour(colour_);
    std::uint8_t keep = 0xFF;
    if (patterned_) {
        // Byte columns start at multiples of 8, so bit i of every byte is pattern column i.
        source = {};
        const auto* row = &fillPattern_[static_cast<std::size_t>((y & 7) * kFillCell)];
        for (int i = 0; i < kFillCell; ++i) {
            const auto bit = static_cast<std::uint8_t>(0x80 >> i);
            for (int k = 0; k < 4; ++k) {
                if ((row[i] >> k) & 1)
                    source[static_cast<std::size_t>(k)] |= bit;
            }
            // With a transparent background, pattern cells in the current colour leave the page as
            // it is, so their bits drop out of every mask below.
            if (skipTransparent && transparent_ && row[i] == colour_)
                keep &= ~bit;
        }
    }
    const std::uint32_t rowStart = ByteAddress(write_, 0, y);
    const int first = x0 >> 3;
    const int last = x1 >> 3;
    // The masks cut the end bytes to the span. For x0 = 3 and x1 = 12 the bytes are 0 and 1, with
    // masks 0x1F (pixels 3 to 7) and 0xF8 (pixels 8 to 12).
    const auto leftMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
    const auto rightMask = static_cast<std::uint8_t>(0xFF << (7 - (x1 & 7)));
    // Both ends share a byte, so both masks apply at once: x0 = 2 and x1 = 5 give 0x3F & 0xFC =
    // 0x3C. Two separate writes would apply op twice to the same pixels.
    if (first == last) {
        vram_.Write(rowStart + static_cast<std::uint32_t>(first),
                    static_cast<std::uint8_t>(leftMask & rightMask & keep), source, op, planeMask);
        return;
    }
    // A partial left byte, whole middle bytes, a partial right byte.
    vram_.Write(rowStart + static_cast<std::uint32_t>(first),
                static_cast<std::uint8_t>(leftMask & keep), source, op, planeMask);
    // WriteRun takes no bit mask, so it serves only when no pixel is left out.
    if (keep == 0xFF) {
        vram_.WriteRun(rowStart + static_cast<std::uint32_t>(first + 1), last - first - 1, source,
                       op, planeMask);
    } else {
        for (int c = first + 1; c < last; ++c) {
            vram_.Write(rowStart + static_cast<std::uint32_t>(c), keep, source, op, planeMask);
        }
    }
    vram_.Write(rowStart + static_cast<std::uint32_t>(last),
                static_cast<std::uint8_t>(rightMask & keep), source, op, planeMask);
}

// The corners may come in any order and both belong to the rectangle. Rows are clipped here,
// columns in FillSpan.
void KernelImpl::FillRect(int x0, int y0, int x1, int y1) {
    if (x0 >= x1)
        std::swap(x0, x1);
    if (y0 >= y1)
        std::swap(y0, y1);
    TouchWritePage();
    const int top = std::max(y0, 0);
    const int bottom = std::min(y1, write_.lines - 1);
    for (int y = top; y <= bottom; ++y)
        FillSpan(y, x0, x1, RasterOp(), planeMask_, true);
}

// Marks rows as empty by putting the left end at the last column and the right end at 0. The first
// pixel recorded then sets both ends, and a row still untouched has left > right.
void KernelImpl::ResetSpanTables(int rows) {
    rows = std::min(rows, static_cast<int>(spanLeft_.size()));
    std::fill_n(spanLeft_.begin(), rows, static_cast<std::int16_t>(width_ - 1));
    std::fill_n(spanRight_.begin(), rows, static_cast<std::int16_t>(0));
}

void KernelImpl::FillPolygon(const KernelCommand& c) {
    const int points = std::min<int>(c.count, kMaxPoints);
    if (points <= 0)
        return;
    TouchWritePage();
    auto pointX = [&c](int i) { return static_cast<int>(c.p[static_cast<std::size_t>(2 * i)]); };
    auto pointY = [&c](int i) {
        return static_cast<int>(c.p[static_cast<std::size_t>(2 * i + 1)]);
    };
    // The last point becomes the current position and also the start of the first edge, which
    // closes the outline without the caller repeating a point.
    curX_ = pointX(points - 1);
    curY_ = pointY(points - 1);

    const int rows = std::min(write_.lines, static_cast<int>(spanLeft_.size()));
    ResetSpanTables(rows);
    // The outline is stepped like a line, but its pixels widen the row spans instead of being
    // drawn. Only pixels inside the page count, so the spans come out clipped to it.
    auto widenSpan = [&](int x, int y) {
        if (y >= 0 && y < rows && x >= 0 && x < width_) {
            auto& left = spanLeft_[static_cast<std::size_t>(y)];
            auto& right = spanRight_[static_cast<std::size_t>(y)];
            left = static_cast<std::int16_t>(std::min<int>(left, x));
            right = static_cast<std::int16_t>(std::max<int>(right, x));
        }
    };
    int fromX = curX_;
    int fromY = curY_;
    for (int i = 0; i < points; ++i) {
        StepLine(fromX, fromY, pointX(i), pointY(i), widenSpan);
        fromX = pointX(i);
        fromY = pointY(i);
    }
    for (int y = 0; y <= rows - 2; ++y) {
        const int left = spanLeft_[static_cast<std::size_t>(y)];
        const int right = spanRight_[static_cast<std::size_t>(y)];
        if (left <= right)
            FillSpan(y, left, right, RasterOp(), planeMask_, true);
    }
}

// Zeroes the write page in all four planes directly, so the write mode, plane mask and fill
// pattern have no effect. Addresses wrap inside the video window.
void KernelImpl::ClearPage() {
    TouchWritePage();
    auto& planes = vram_.Planes();
    const auto bytes = static_cast<std::uint32_t>(write_.words) * 2;
    for (std::uint32_t i = 0; i < bytes; ++i) {
        const std::uint32_t at = (write_.start + i) & kVideoAddressMask;
        for (auto& plane : planes)
            plane[at] = 0;
    }
}

void KernelImpl::SetFillPattern(const KernelCommand& c) {
    const std::uint8_t* bytes = c.ParamBytes();
    for (std::size_t i = 0; i < fillPattern_.size(); ++i) {
        fillPattern_[i] = static_cast<std::uint8_t>(bytes[i] & 15);
    }
    // A pattern with all cells equal counts as solid, and FillSpan then uses the current colour,
    // not the pattern's value.
    patterned_ = std::any_of(fillPattern_.begin(), fillPattern_.end(),
                             [this](std::uint8_t v) { return v != fillPattern_[0]; });
}

}  // namespace vorelin
