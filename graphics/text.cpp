// Text: characters from the current bitmap font at the current position, and font selection.

#include <algorithm>

#include "graphics/kernel_impl.h"
#include "graphics/rom_fonts.h"

namespace vorelin {

namespace {
constexpr int kCellWidth = 8;
constexpr int kMaxTextBytes = kKernelParamWords * 2;
constexpr int kMaxGlyphHeight = 255;
}  // namespace

void KernelImpl::OutText(const KernelCommand& c) {
    const int n = std::min<int>(c.count, kMaxTextBytes);
    if (n <= 0)
        return;
    // The loadable soft-font format is not supported: such a font draws nothing.
    if (softFont_)
        return;
    const auto glyphs = buffers_.Readable(fontHandle_);
    const int h = glyphHeight_;
    if (glyphs.size() < static_cast<std::size_t>(256 * h))
        return;
    TouchWritePage();

    const PlaneBytes fg = SpreadColour(colour_);
    const PlaneBytes bg = SpreadColour(background_);
    const WriteMode op = RasterOp();
    const int columns = width_ / 8;
    const std::uint8_t* text = c.ParamBytes();
    for (int k = 0; k < n; ++k) {
        const int x = curX_ + kCellWidth * k;
        const int column = x >> 3;  // floor, also left of the page
        const int shift = x & 7;
        const std::uint8_t* glyph =
            &glyphs[static_cast<std::size_t>(text[k]) * static_cast<std::size_t>(h)];
        for (int r = 0; r < h; ++r) {
            const int y = curY_ + r;
            if (y < 0 || y >= write_.lines)
                continue;
            const std::uint8_t bits = glyph[r];
            // The cell row as 8 pixels: which are written, and the colour each plane gets.
            const std::uint8_t mask = transparent_ ? bits : 0xFF;
            PlaneBytes source{};
            for (std::size_t p = 0; p < 4; ++p) {
                source[p] = transparent_
                                ? fg[p]
                                : static_cast<std::uint8_t>((fg[p] & bits) | (bg[p] & ~bits));
            }
            const std::uint32_t rowStart = ByteAddress(write_, 0, y);
            // At x mod 8 = s the row straddles two bytes: its left 8 - s pixels, then the rest.
            if (column >= 0 && column < columns) {
                PlaneBytes left{};
                for (std::size_t p = 0; p < 4; ++p)
                    left[p] = static_cast<std::uint8_t>(source[p] >> shift);
                vram_.Write(rowStart + static_cast<std::uint32_t>(column),
                            static_cast<std::uint8_t>(mask >> shift), left, op, planeMask_);
            }
            if (shift != 0 && column + 1 >= 0 && column + 1 < columns) {
                PlaneBytes right{};
                for (std::size_t p = 0; p < 4; ++p) {
                    right[p] = static_cast<std::uint8_t>(source[p] << (8 - shift));
                }
                vram_.Write(rowStart + static_cast<std::uint32_t>(column + 1),
                            static_cast<std::uint8_t>(mask << (8 - shift)), right, op, planeMask_);
            }
        }
    }
    curX_ = Wrap16(curX_ + kCellWidth * n);
}

void KernelImpl::SelectRomFont(KernelCommand& c) {
    const bool small = c.p[0] == kSmallGlyphHeight;
    const bool makeCurrent = c.p[1] == 1;
    const std::uint32_t handle = small ? smallFontHandle_ : tallFontHandle_;
    if (makeCurrent) {
        fontHandle_ = handle;
        glyphHeight_ = small ? kSmallGlyphHeight : kTallGlyphHeight;
        softFont_ = false;
    }
    c.p[0] = 1;
    PutHandle(c, 1, handle);
}

void KernelImpl::SelectFont(const KernelCommand& c) {
    const std::uint32_t handle = HandleAt(c, 0);
    const int height = c.p[2];
    const bool soft = c.p[3] != 0;
    const auto bytes = buffers_.Readable(handle);
    if (bytes.empty())
        return;  // an unknown font leaves the current one in place
    if (!soft && (height <= 0 || height > kMaxGlyphHeight ||
                  bytes.size() < static_cast<std::size_t>(256 * height))) {
        return;
    }
    fontHandle_ = handle;
    glyphHeight_ = soft ? glyphHeight_ : height;
    softFont_ = soft;
}

}  // namespace vorelin
