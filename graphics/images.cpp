// Moving pixels in blocks: the byte-wide block store through off-screen memory, images to and
// from the caller's buffers, and rectangle copies between pages.

#include <algorithm>
#include <vector>

#include "graphics/kernel_impl.h"

namespace vorelin {

namespace {

int FloorDiv8(int v) {
    // An arithmetic shift rounds towards minus infinity, which division does not: -1 >> 3 is -1,
    // while -1 / 8 is 0. Pixels left of the page therefore get negative columns, which the caller
    // can clip.
    return v >> 3;
}

}  // namespace

// Copies a band of whole bytes between a page, at the current position, and a packed area at
// offset in video memory. Saving takes from the read page, restoring goes to the write page. With
// x = 5 and width = 10 the band is 1 + 1 - 0 = 2 bytes wide, because the pixel at x + width counts
// as inside.
void KernelImpl::BlockStore(int width, int rows, int offset, bool save) {
    const int x = curX_;
    const int y = curY_;
    // Widened to whole bytes on both sides.
    const int rowBytes = FloorDiv8(x + width) + 1 - FloorDiv8(x);
    if (rowBytes <= 0 || rows <= 0)
        return;
    // The command word is signed; passing through 16 unsigned bits turns -1536 into offset 64000.
    const auto packedStart = static_cast<std::uint32_t>(static_cast<std::uint16_t>(offset));
    const PageWindow& page = save ? read_ : write_;
    const int columns = width_ / 8;
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(rows, page.lines - y);
    const int firstColumn = FloorDiv8(x);
    const int j0 = std::max(0, -firstColumn);
    const int j1 = std::min(rowBytes, columns - firstColumn);
    for (int i = firstRow; i < endRow && j0 < j1; ++i) {
        const std::uint32_t onPage = ByteAddress(page, (firstColumn + j0) * 8, y + i);
        // Packed rows keep the full rowBytes stride even when columns are clipped, so a save and a
        // restore at the same place line up.
        const std::uint32_t packed = packedStart + static_cast<std::uint32_t>(i * rowBytes + j0);
        if (save) {
            vram_.CopyBytes(onPage, packed, j1 - j0);
        } else {
            vram_.CopyBytes(packed, onPage, j1 - j0);
        }
    }
    if (save) {
        Touch(packedStart, static_cast<std::uint32_t>(rows) * static_cast<std::uint32_t>(rowBytes));
    } else {
        TouchWritePage();
    }
}

void KernelImpl::GetImage(const KernelCommand& c, bool packed) {
    const int w = c.p[0];
    const int h = c.p[1];
    if (w <= 0 || h <= 0)
        return;
    const auto buffer = buffers_.Writable(HandleAt(c, 2));
    // Packed rows hold two pixels per byte and an odd last pixel takes a byte of its own: 5 pixels
    // need 3 bytes.
    const std::size_t rowBytes =
        packed ? static_cast<std::size_t>(w + 1) / 2 : static_cast<std::size_t>(w);
    if (buffer.size() < rowBytes * static_cast<std::size_t>(h))
        return;
    for (int j = 0; j < h; ++j) {
        std::uint8_t* row = buffer.data() + rowBytes * static_cast<std::size_t>(j);
        // The nibbles are ORed in below, so whatever the caller's buffer held must be cleared
        // first.
        if (packed)
            std::fill_n(row, rowBytes, 0);
        for (int i = 0; i < w; ++i) {
            const int x = curX_ + i;
            const int y = curY_ + j;
            const auto colour =
                static_cast<std::uint8_t>(InPage(read_, x, y) ? ReadPixel(read_, x, y) : 0);
            if (!packed) {
                row[i] = colour;
            } else {
                row[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? colour << 4 : colour);
            }
        }
    }
}

void KernelImpl::PutImage(const KernelCommand& c, bool packed) {
    const int w = c.p[0];
    const int h = c.p[1];
    if (w <= 0 || h <= 0)
        return;
    const auto buffer = buffers_.Readable(HandleAt(c, 2));
    const std::size_t rowBytes =
        packed ? static_cast<std::size_t>(w + 1) / 2 : static_cast<std::size_t>(w);
    if (buffer.size() < rowBytes * static_cast<std::size_t>(h))
        return;
    TouchWritePage();
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* row = buffer.data() + rowBytes * static_cast<std::size_t>(j);
        for (int i = 0; i < w; ++i) {
            const int colour =
                packed ? (i % 2 == 0 ? row[i / 2] >> 4 : row[i / 2]) & 15 : row[i] & 15;
            // With a transparent background it is the pixels of the current drawing colour that
            // are left out, not those of background_.
            if (transparent_ && colour == colour_)
                continue;
            WritePixel(curX_ + i, curY_ + j, colour, RasterOp());
        }
    }
}

// Clipping limits the offsets i and j rather than the coordinates, so source and target stay in
// step: tx = -3 starts at i = 3 and reads from sx + 3.
void KernelImpl::CopyBlock(int sx, int sy, int tx, int ty, int w, int h) {
    // Only the part that lands inside the write page matters.
    const int i0 = std::max(0, -tx);
    const int i1 = std::min(w, width_ - tx);
    const int j0 = std::max(0, -ty);
    const int j1 = std::min(h, write_.lines - ty);
    if (i0 >= i1 || j0 >= j1)
        return;
    const int cw = i1 - i0;
    // Read the whole source first, so a target that overlaps it copies the source as it was.
    std::vector<int> source(static_cast<std::size_t>(cw) * static_cast<std::size_t>(j1 - j0), -1);
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            // Source pixels outside the read page keep the -1 filled in above, and the second pass
            // leaves their targets untouched.
            if (InPage(read_, sx + i, sy + j)) {
                source[static_cast<std::size_t>((j - j0) * cw + (i - i0))] =
                    ReadPixel(read_, sx + i, sy + j);
            }
        }
    }
    TouchWritePage();
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            const int colour = source[static_cast<std::size_t>((j - j0) * cw + (i - i0))];
            if (colour >= 0)
                WritePixel(tx + i, ty + j, colour, RasterOp());
        }
    }
}

}  // namespace vorelin
