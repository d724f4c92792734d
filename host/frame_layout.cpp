/*
 * Fits a fixed shape into an area, both to place the picture and to choose the window's first
 * size. The way back from a window point to a frame pixel asks the same placement function, so it
 * follows the same bars and rounding.
 */
#include "host/frame_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorelin {

namespace {

// The largest size of the ratio's shape within w x h.
PixelSize FitShape(int w, int h, PixelSize ratio) {
    if (w <= 0 || h <= 0 || ratio.w <= 0 || ratio.h <= 0)
        return {0, 0};
    // Cross-multiplied in 64 bits, so the shapes compare without division or overflow: 1000 x 600
    // at 4:3 gives 3000 against 2400, so the height limits and the width becomes 800.
    const std::int64_t widthLimited = std::int64_t{w} * ratio.h;
    const std::int64_t heightLimited = std::int64_t{h} * ratio.w;
    if (widthLimited <= heightLimited) {
        const auto fitted = static_cast<int>((widthLimited + ratio.w / 2) / ratio.w);
        // Rounded to nearest, then clamped so that a very thin area still gets one pixel.
        return {w, std::clamp(fitted, 1, h)};
    }
    const auto fitted = static_cast<int>((heightLimited + ratio.h / 2) / ratio.h);
    return {std::clamp(fitted, 1, w), h};
}

}  // namespace

PixelRect LetterboxRect(int outW, int outH, PixelSize ratio) {
    const PixelSize size = FitShape(outW, outH, ratio);
    return {(outW - size.w) / 2, (outH - size.h) / 2, size.w, size.h};
}

PixelSize InitialWindowSize(PixelSize logical, PixelSize area) {
    const PixelSize doubled{2 * logical.w, 2 * logical.h};
    if (doubled.w <= area.w && doubled.h <= area.h)
        return doubled;
    const PixelSize fitted = FitShape(area.w, area.h, logical);
    if (fitted.w == 0)
        return logical;  // nothing known about the desktop
    return fitted;
}

std::optional<FramePoint> FramePointAt(double wx, double wy, PixelSize window, PixelSize output,
                                       PixelSize frame) {
    if (window.w <= 0 || window.h <= 0 || frame.w <= 0 || frame.h <= 0)
        return std::nullopt;
    const double ox = wx * output.w / window.w;
    const double oy = wy * output.h / window.h;
    const PixelRect place = LetterboxRect(output.w, output.h);
    if (place.w <= 0 || place.h <= 0)
        return std::nullopt;
    // Floor rather than a plain cast, which would turn -0.5 into 0 and accept a point just off the
    // picture.
    const double fx = std::floor((ox - place.x) * frame.w / place.w);
    const double fy = std::floor((oy - place.y) * frame.h / place.h);
    if (fx < 0 || fy < 0 || fx >= frame.w || fy >= frame.h)
        return std::nullopt;
    return FramePoint{static_cast<int>(fx), static_cast<int>(fy)};
}

}  // namespace vorelin
