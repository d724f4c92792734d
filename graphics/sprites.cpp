// Shaded discs: a sprite built into the caller's buffer and drawn clipped to the sprite clip
// rectangle.

#include <algorithm>
#include <cmath>

#include "graphics/kernel_impl.h"

namespace vorelin {

namespace {

// Builds shaded discs and paints them. A disc is a square of 2 * radius bytes a side, row by row,
// where 0 is transparent and 1 to kSpriteShades pick a colour. MakeShadedDisc fills the buffer
// behind a handle and DrawSprite reads one back, taking the radius from its own command; the
// radius gives the row length, so both must use the same one. SetSpriteClip sets the rectangle
// that limits DrawSprite.
constexpr int kMaxDiscRadius = 1024;
constexpr double kHighlightOffset = 0.35;  // of the radius, up and to the left of the centre
constexpr double kShadeReach = 1.35;       // of the radius, where the light has faded out

// A small linear congruential generator, so the dithering of a disc is the same every time.
class Dither {
  public:
    explicit Dither(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to, but not including, 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
    }

  private:
    std::uint32_t state_;
};

}  // namespace

void KernelImpl::SetSpriteClip(int x0, int y0, int x1, int y1) {
    // The corners may come in any order; DrawSprite counts both edges as inside.
    spriteClip_ = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

void KernelImpl::MakeShadedDisc(std::uint32_t handle, int radius) {
    if (radius <= 0 || radius > kMaxDiscRadius)
        return;
    const int side = 2 * radius;
    const auto buffer = buffers_.Writable(handle);
    if (buffer.size() < static_cast<std::size_t>(side) * static_cast<std::size_t>(side))
        return;
    const double r = radius;
    const double highlight = r - kHighlightOffset * r;
    // The seed depends on the radius alone, so equal radii give identical discs.
    Dither dither(static_cast<std::uint32_t>(radius) * 2654435761u);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const double px = i + 0.5;
            const double py = j + 0.5;
            std::uint8_t shade = 0;
            if ((px - r) * (px - r) + (py - r) * (py - r) <= r * r) {
                const double light = std::clamp(
                    1.0 - std::hypot(px - highlight, py - highlight) / (kShadeReach * r), 0.0, 1.0);
                // The noise shifts the level by up to half a shade, which blurs the band edges. At
                // light 0 the level runs from -0.5 to 0.5, floor gives -1 or 0, and the clamp
                // makes both 1, so no pixel inside the disc turns transparent.
                const double level = light * kSpriteShades + (dither.Next() - 0.5);
                shade = static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(std::floor(level)) + 1, 1, kSpriteShades));
            }
            buffer[static_cast<std::size_t>(j * side + i)] = shade;
        }
    }
}

void KernelImpl::DrawSprite(const KernelCommand& c) {
    const int radius = c.p[2];
    if (radius <= 0 || radius > kMaxDiscRadius)
        return;
    const int side = 2 * radius;
    const auto sprite = buffers_.Readable(HandleAt(c, 0));
    if (sprite.size() < static_cast<std::size_t>(side) * static_cast<std::size_t>(side))
        return;
    const int left = c.p[3] - radius;
    const int top = c.p[4] - radius;
    const std::array<int, kSpriteShades> colours = {c.p[5] & 15, c.p[6] & 15, c.p[7] & 15};
    TouchWritePage();
    for (int j = 0; j < side; ++j) {
        const int y = top + j;
        if (y < spriteClip_[1] || y > spriteClip_[3])
            continue;
        for (int i = 0; i < side; ++i) {
            const int x = left + i;
            const int shade = sprite[static_cast<std::size_t>(j * side + i)];
            // The buffer may hold any bytes; this test also keeps the index into colours in range.
            if (shade < 1 || shade > kSpriteShades || x < spriteClip_[0] || x > spriteClip_[2])
                continue;
            WritePixel(x, y, colours[static_cast<std::size_t>(shade - 1)], RasterOp());
        }
    }
}

}  // namespace vorelin
