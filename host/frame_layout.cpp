#include "host/frame_layout.h"

#include <algorithm>
#include <cstdint>

namespace vorelin {

namespace {

// The largest size of the ratio's shape within w x h.
PixelSize FitShape(int w, int h, PixelSize ratio) {
    if (w <= 0 || h <= 0 || ratio.w <= 0 || ratio.h <= 0)
        return {0, 0};
    const std::int64_t widthLimited = std::int64_t{w} * ratio.h;
    const std::int64_t heightLimited = std::int64_t{h} * ratio.w;
    if (widthLimited <= heightLimited) {
        const auto fitted = static_cast<int>((widthLimited + ratio.w / 2) / ratio.w);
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

}  // namespace vorelin
