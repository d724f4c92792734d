/*
 * Checks operations that work from tables held in registered buffers, namely fonts and shaded
 * discs, and the setting of the bytes per line. A buffer is registered first, and its 32-bit
 * handle then travels in two 16-bit parameters, low half first. The kernel reads glyphs from such
 * a buffer and also writes the disc into one, so the tests look both at the buffer and at the
 * page.
 */
#include <gtest/gtest.h>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using FontsAndSpritesTest = KernelTest;

// The font is a table of 256 glyphs with one byte per row, so the buffer must hold at least 256 *
// height bytes.
void SelectFont(GraphicsKernel& k, std::uint32_t handle, int height, int format) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::SelectFont);
    PutHandle(c, 0, handle);
    c.p[2] = static_cast<std::int16_t>(height);
    c.p[3] = static_cast<std::int16_t>(format);
    k.Execute(c);
}

TEST_F(FontsAndSpritesTest, AnyGlyphTableCanBecomeTheTextFont) {
    std::vector<std::uint8_t> font(256 * 3, 0);
    // A glyph starts at its code times the height. 0x81 sets the leftmost and rightmost bits, so
    // text at (8, 4) lights x 8 and 15 in row 5.
    font['x' * 3 + 1] = 0x81;  // glyph x: the middle row's outer pixels
    const std::uint32_t handle = k.RegisterBuffer(font);
    SelectFont(k, handle, 3, 0);
    SetBackground(k, -1);
    MoveTo(k, 8, 4);
    OutText(k, "x");
    EXPECT_EQ(Lit(0, 20), (PointSet{{8, 5}, {15, 5}}));

    // A table too small for its height, or an unknown handle, leaves the font as it was.
    SelectFont(k, handle, 4, 0);
    SelectFont(k, 0xBAD, 3, 0);
    OutText(k, "x");
    // The second x follows at x 16 in the unchanged font and adds two pixels to the first two.
    EXPECT_EQ(Lit(0, 20).size(), 4u);

    // The loadable soft-font format is not drawn.
    SelectFont(k, handle, 3, 1);
    const auto before = Snapshot();
    OutText(k, "xxx");
    EXPECT_EQ(Snapshot(), before);
    Op(KernelOp::GetPosition, {});
    // Two glyphs of 8 pixels moved the position from 8 to 24, and the three undrawn ones did not
    // move it.
    EXPECT_EQ(last.p[0], 24);
}

TEST_F(FontsAndSpritesTest, ShadedDiscIsADiscDrawnInItsThreeShadesWithinTheClip) {
    constexpr int r = 10;
    // The disc fills a square of 2r by 2r bytes. Starting from 0xFF exposes any byte left
    // unwritten, because shades go up to 3 only.
    std::vector<std::uint8_t> sprite(4 * r * r, 0xFF);
    const std::uint32_t handle = k.RegisterBuffer(sprite);
    Op(KernelOp::MakeShadedDisc,
       {static_cast<int>(handle & 0xFFFF), static_cast<int>(handle >> 16), r});
    int lit = 0;
    for (int j = 0; j < 2 * r; ++j) {
        for (int i = 0; i < 2 * r; ++i) {
            // Distance is measured from the pixel's centre, hence the half. Corner pixel (0, 0)
            // lies 9.5 away on both axes and is outside the disc.
            const double dx = i + 0.5 - r;
            const double dy = j + 0.5 - r;
            const int shade = sprite[static_cast<std::size_t>(j * 2 * r + i)];
            EXPECT_EQ(shade != 0, dx * dx + dy * dy <= r * r) << i << "," << j;
            EXPECT_LE(shade, 3);
            lit += shade != 0;
        }
    }
    // The disc is shaded from the upper left: (6, 6) must have a higher shade than (15, 15).
    EXPECT_GT(sprite[static_cast<std::size_t>(6 * 2 * r + 6)],
              sprite[static_cast<std::size_t>(15 * 2 * r + 15)]);

    Op(KernelOp::SetSpriteClip, {100, 100, 50, 50});  // normalised to 50..100
    Op(KernelOp::DrawSprite,
       {static_cast<int>(handle & 0xFFFF), static_cast<int>(handle >> 16), r, 60, 60, 1, 2, 3});
    // The disc lies wholly inside the clip, so each nonzero byte of the sprite must appear on the
    // page.
    EXPECT_EQ(CountColour(0, 1) + CountColour(0, 2) + CountColour(0, 3), lit);
    Op(KernelOp::DrawSprite,
       {static_cast<int>(handle & 0xFFFF), static_cast<int>(handle >> 16), r, 45, 60, 9, 9, 9});
    // Column 49 is the last one left of the clip.
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(k.PagePixel(0, 49, y), 0);
}

TEST_F(FontsAndSpritesTest, LineWidthSetsTheBytesPerLine) {
    Op(KernelOp::SetLineWidth, {50});  // 100 bytes a line
    Op(KernelOp::PutPixel, {0, 1, 15});
    EXPECT_EQ(k.VideoMemory()[0][100], 0x80);
    Op(KernelOp::SetLineWidth, {0});  // ignored
    Op(KernelOp::PutPixel, {0, 2, 15});
    // Row 2 starts at byte 200, so the width of 0 left the 100 bytes per line in force.
    EXPECT_EQ(k.VideoMemory()[0][200], 0x80);
}

}  // namespace
}  // namespace vorelin::testing
