/*
 * Checks that rectangles of pixels survive being moved: between a page and off-screen video
 * memory, through buffers registered with the kernel, and within one page. The fixture's kernel
 * starts in mode 1, where a row takes 80 bytes and a page 350 rows, so 28000 is the first byte
 * after page 0. Saves and restores start at the current position on the pages selected at that
 * moment, so the order of MoveTo, SetPages and BlockStore matters. Results are read back as pixels
 * or straight from the four planes.
 */
#include <gtest/gtest.h>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

using BlocksTest = KernelTest;

constexpr std::uint32_t kPage1 = 32768;

// Fills the write page with a pattern in which every byte of every plane differs from its
// neighbours.
void DrawBusyPicture(GraphicsKernel& k) {
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; x += 3) {
            // Each run to the right adds 21, which moves the colour on by 5 modulo 16, and each
            // row down moves it on by 3. The last run starts at x 639 and reaches past the right
            // edge.
            SetColor(k, (x * 7 + y * 3) % 16);
            FillRect(k, x, y, x + 2, y);
        }
    }
}

int PixelIn(const std::array<VideoPlane, 4>& planes, std::uint32_t rowStart, int x) {
    int colour = 0;
    // Plane k supplies bit k of the colour, and bit 7 of a byte is its leftmost pixel. For x = 10
    // that is byte 1 of the row, bit 5.
    for (std::size_t k = 0; k < 4; ++k)
        colour |= (planes[k][rowStart + static_cast<std::uint32_t>(x / 8)] >> (7 - x % 8) & 1) << k;
    return colour;
}

TEST_F(BlocksTest, BlockIsWidenedToWholeBytes) {
    struct Case {
        int x, width, bytes;
    };
    // The expected counts follow (x % 8 + width) / 8 + 1. At x 7 a width of 1 gives 8 / 8 + 1 = 2
    // bytes, and even a width of 0 copies one byte.
    for (const Case c : {Case{56, 462, 58}, Case{0, 8, 2}, Case{7, 1, 2}, Case{0, 7, 1},
                         Case{8, 0, 1}, Case{636, 3, 1}}) {
        SCOPED_TRACE(c.x);
        // Opening the mode again clears video memory, so the 58 bytes of 0xFF from the first case
        // cannot lengthen the count of a later one.
        OpenGraphics(k, 1);
        SetColor(k, 15);
        FillRect(k, 0, 0, 639, 0);
        MoveTo(k, c.x, 0);
        BlockStore(k, c.width, 1, 28000, BlockDirection::Save);
        int copied = 0;
        while (k.VideoMemory()[0][28000 + static_cast<std::size_t>(copied)] == 0xFF)
            ++copied;
        EXPECT_EQ(copied, c.bytes);
    }
}

TEST_F(BlocksTest, GraphGridTravelsFromPageOneToPageZeroThroughOffScreenMemory) {
    SetPages(k, 1, 1);
    DrawBusyPicture(k);
    // This has to be a copy, because the save below overwrites part of page 1: 302 rows of 58
    // bytes from 28000 end at 45516, beyond the page's start at 32768. Row r is written at 28000 +
    // 58r and read from 33975 + 80r, so copying from the top down lands only on bytes already
    // read.
    const auto planesBefore = k.VideoMemory();
    MoveTo(k, 56, 15);
    BlockStore(k, 462, 302, 28000, BlockDirection::Save);
    // Packed from the start of video memory, 58 bytes a row, all four planes.
    for (std::size_t plane = 0; plane < 4; ++plane) {
        for (std::size_t row : {0u, 1u, 40u}) {
            for (std::size_t b = 0; b < 58; ++b) {
                ASSERT_EQ(k.VideoMemory()[plane][28000 + row * 58 + b],
                          planesBefore[plane][kPage1 + (15 + row) * 80 + 7 + b]);
            }
        }
    }
    SetPages(k, 0, 0);
    SetWriteMode(k, WriteMode::Xor);  // plays no part
    // The position is still (56, 15), set before the pages changed. One row fewer is restored than
    // was saved.
    BlockStore(k, 462, 301, 28000, BlockDirection::Restore);
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The 58 bytes from x 56 reach x 519, two pixels more than the width of 462, and 301
            // rows from 15 end at 315.
            const bool restored = y >= 15 && y < 316 && x >= 56 && x < 520;
            const int expected =
                restored ? PixelIn(planesBefore, kPage1 + static_cast<std::uint32_t>(y * 80), x)
                         : 0;
            ASSERT_EQ(k.PagePixel(0, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(BlocksTest, PanelStripsExchangeBetweenPages) {
    SetColor(k, 4);
    FillRect(k, 100, 50, 107, 99);
    SetPages(k, 1, 1);
    SetColor(k, 9);
    FillRect(k, 100, 50, 107, 99);
    // Save both strips, then restore each into the other page.
    MoveTo(k, 100, 50);
    SetPages(k, 0, 0);
    // At x 100 a width of 8 widens to two bytes, so a strip of 50 rows takes 100 bytes, and the
    // second one at 28256 does not touch the first.
    BlockStore(k, 8, 50, 28000, BlockDirection::Save);
    SetPages(k, 1, 1);
    BlockStore(k, 8, 50, 28256, BlockDirection::Save);
    BlockStore(k, 8, 50, 28000, BlockDirection::Restore);
    SetPages(k, 0, 0);
    BlockStore(k, 8, 50, 28256, BlockDirection::Restore);
    EXPECT_EQ(k.PagePixel(0, 100, 50), 9);
    EXPECT_EQ(k.PagePixel(0, 107, 99), 9);
    EXPECT_EQ(k.PagePixel(1, 100, 50), 4);
    EXPECT_EQ(k.PagePixel(0, 108, 50), 0);  // widened by one byte, which held colour 0
}

TEST_F(BlocksTest, ImagesRoundTripThroughCallerBuffers) {
    for (int x = 0; x < 16; ++x) {
        SetColor(k, x);
        FillRect(k, 10 + x, 20, 10 + x, 22);
    }
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        // A plain image takes one byte per pixel, a packed one half a byte.
        std::vector<std::uint8_t> buffer(packed ? 8 * 3 : 16 * 3, 0xEE);
        const std::uint32_t handle = k.RegisterBuffer(buffer);
        KernelCommand c;
        MoveTo(k, 10, 20);
        c.op = static_cast<std::int16_t>(packed ? KernelOp::GetPackedImage : KernelOp::GetImage);
        c.p[0] = 16;
        c.p[1] = 3;
        PutHandle(c, 2, handle);
        k.Execute(c);
        // Pixels 2 and 3 share packed byte 1, the left one in the high half: 0x23. In a plain
        // image, byte 2 is pixel 2 by itself.
        EXPECT_EQ(buffer[packed ? 1 : 2], packed ? 0x23 : 2);

        MoveTo(k, 100, 100);
        // Size and handle stay in the command from the call that fetched the image; only the
        // operation changes.
        c.op = static_cast<std::int16_t>(packed ? KernelOp::PutPackedImage : KernelOp::PutImage);
        k.Execute(c);
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(k.PagePixel(0, 100 + x, 102), x);

        // A buffer too small for the rectangle is left alone.
        c.p[1] = 4;
        c.op = static_cast<std::int16_t>(packed ? KernelOp::GetPackedImage : KernelOp::GetImage);
        buffer.assign(buffer.size(), 0xEE);
        k.Execute(c);
        EXPECT_EQ(buffer[0], 0xEE);
        k.ReleaseBuffer(handle);
    }
}

TEST_F(BlocksTest, TransparentPutImageSkipsTheDrawingColour) {
    std::vector<std::uint8_t> image = {3, 5, 3, 7};
    const std::uint32_t handle = k.RegisterBuffer(image);
    SetColor(k, 3);
    SetBackground(k, -1);
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::PutImage);
    c.p[0] = 4;
    c.p[1] = 1;
    PutHandle(c, 2, handle);
    k.Execute(c);
    // The two pixels of colour 3 are skipped, which leaves those of colours 5 and 7 at x 1 and 3.
    EXPECT_EQ(Lit(0, 2), (PointSet{{1, 0}, {3, 0}}));
}

TEST_F(BlocksTest, OverlappingCopyKeepsTheSource) {
    for (int x = 0; x < 10; ++x)
        Op(KernelOp::PutPixel, {x, 0, x + 1});
    // Source 0..9 and target 3..12 share seven pixels, so the copy must not read what it has just
    // written. Pixel 3 becomes 1 and pixel 12 becomes 10. The copy back overlaps in the other
    // direction.
    Op(KernelOp::CopyBlock, {0, 0, 3, 0, 10, 1});
    for (int x = 0; x < 13; ++x)
        EXPECT_EQ(k.PagePixel(0, x, 0), x < 3 ? x + 1 : x - 2) << x;
    Op(KernelOp::CopyBlock, {3, 0, 0, 0, 10, 1});
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(k.PagePixel(0, x, 0), x + 1) << x;
}

}  // namespace
}  // namespace vorelin::testing
