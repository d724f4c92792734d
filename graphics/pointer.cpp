// The arrow pointer: drawn straight into the write page over a saved copy of what it covers,
// and kept out of the way of every operation that draws or reads pixels.

#include "graphics/kernel_impl.h"

namespace vorelin {

namespace {

enum class PointerFunction : std::int16_t { Show = 0, Hide = 1, Colours = 2, Shape = 3 };
// Word 0 is the function number; the outline rows, the inner rows and the two hot spot words
// follow in that order.
constexpr int kShapeOutlineWord = 1;
constexpr int kShapeInnerWord = kShapeOutlineWord + kPointerRows;
constexpr int kShapeHotWord = kShapeInnerWord + kPointerRows;
constexpr int kPointerWidth = 16;

}  // namespace

// Colours and Shape only store their values, so an arrow already on screen keeps its look until it
// is next drawn. An unknown function number is ignored.
void KernelImpl::PointerCommand(const KernelCommand& c) {
    const auto& p = c.p;
    switch (static_cast<PointerFunction>(p[0])) {
        case PointerFunction::Colours:
            pointer_.innerColour = p[1] & 15;
            pointer_.outlineColour = p[2] & 15;
            break;
        case PointerFunction::Shape:
            for (int r = 0; r < kPointerRows; ++r) {
                pointer_.outline[static_cast<std::size_t>(r)] =
                    static_cast<std::uint16_t>(p[static_cast<std::size_t>(kShapeOutlineWord + r)]);
                pointer_.inner[static_cast<std::size_t>(r)] =
                    static_cast<std::uint16_t>(p[static_cast<std::size_t>(kShapeInnerWord + r)]);
            }
            pointer_.hotX = p[kShapeHotWord];
            pointer_.hotY = p[kShapeHotWord + 1];
            break;
        // The old background must go back before the new save, or the save would capture the arrow
        // itself.
        case PointerFunction::Show:
            if (pointer_.visible)
                RestorePointerBackground();
            pointer_.left = p[1] - pointer_.hotX;
            pointer_.top = p[2] - pointer_.hotY;
            SaveAndDrawPointer();
            pointer_.visible = true;
            break;
        case PointerFunction::Hide:
            if (pointer_.visible)
                RestorePointerBackground();
            pointer_.visible = false;
            break;
        default:
            break;
    }
}

// Saves the whole background before drawing anything. The page, line pitch and position are
// recorded with it, so the restore still finds the right bytes after write_, bpl_ or the pointer
// position changes.
void KernelImpl::SaveAndDrawPointer() {
    PointerState& ptr = pointer_;
    ptr.savedPage = write_;
    ptr.savedBytesPerLine = bpl_;
    ptr.savedTop = ptr.top;
    // The shift rounds down for negative positions: left = -3 gives column -1, which is skipped
    // below, where a division would give 0.
    ptr.savedColumn = ptr.left >> 3;
    const int columns = width_ / 8;
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = ptr.top + r;
        if (row < 0 || row >= write_.lines)
            continue;
        // An arrow that is not byte-aligned reaches into a third column: from x = 5 it ends at x =
        // 20, touching columns 0 to 2.
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = ptr.savedColumn + b;
            if (column < 0 || column >= columns)
                continue;
            vram_.CopyByte(
                ByteAddress(write_, column * 8, row),
                kPointerSaveOffset + static_cast<std::uint32_t>(r * kPointerSaveBytesPerRow + b));
        }
    }
    const PlaneBytes outline = SpreadColour(ptr.outlineColour);
    const PlaneBytes inner = SpreadColour(ptr.innerColour);
    for (int r = 0; r < kPointerRows; ++r) {
        const int y = ptr.top + r;
        // The inner mask is drawn second, so it wins where both masks have a bit set. Bit 15 is
        // the leftmost pixel.
        for (const auto& [masks, colour] :
             {std::pair{&ptr.outline, &outline}, std::pair{&ptr.inner, &inner}}) {
            const std::uint16_t bits = (*masks)[static_cast<std::size_t>(r)];
            for (int i = 0; i < kPointerWidth; ++i) {
                const int x = ptr.left + i;
                if (!((bits >> (15 - i)) & 1) || !InPage(write_, x, y))
                    continue;
                vram_.Write(ByteAddress(write_, x, y), static_cast<std::uint8_t>(0x80 >> (x & 7)),
                            *colour, WriteMode::Replace, kAllPlanes);
            }
        }
    }
    TouchWritePage();
}

// Skips the same rows and columns as the save did, so that no unsaved slot is copied back. This
// relies on width_ being what it was at save time.
void KernelImpl::RestorePointerBackground() {
    const PointerState& ptr = pointer_;
    const int columns = width_ / 8;
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = ptr.savedTop + r;
        if (row < 0 || row >= ptr.savedPage.lines)
            continue;
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = ptr.savedColumn + b;
            if (column < 0 || column >= columns)
                continue;
            const std::uint32_t onPage =
                ptr.savedPage.start +
                static_cast<std::uint32_t>(row * ptr.savedBytesPerLine + column);
            vram_.CopyByte(
                kPointerSaveOffset + static_cast<std::uint32_t>(r * kPointerSaveBytesPerRow + b),
                onPage);
        }
    }
    Touch(ptr.savedPage.start,
          static_cast<std::uint32_t>(ptr.savedPage.lines * ptr.savedBytesPerLine));
}

// Calls nest and must be paired with DropPointer; only the outermost one removes the arrow. The
// visible flag stays true while the arrow is lifted.
void KernelImpl::LiftPointer() {
    if (pointer_.nesting++ == 0 && pointer_.visible) {
        RestorePointerBackground();
        pointer_.lifted = true;
    }
}

void KernelImpl::DropPointer() {
    if (--pointer_.nesting == 0 && pointer_.lifted) {
        pointer_.lifted = false;
        // Takes a fresh save, so whatever was drawn while the arrow was away becomes the new
        // background.
        SaveAndDrawPointer();
    }
}

// Gives the saved colour, 0 to 15, of a pixel in a byte the arrow's save area covers, or -1 when
// video memory itself holds the true pixel. It works by whole bytes, so pixels beside the arrow's
// shape are answered from the save too.
int KernelImpl::UnderPointer(std::uint32_t address, int bit) const {
    const PointerState& ptr = pointer_;
    if (!ptr.visible || ptr.lifted)
        return -1;
    address &= kVideoAddressMask;
    const int columns = width_ / 8;
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = ptr.savedTop + r;
        if (row < 0 || row >= ptr.savedPage.lines)
            continue;
        const std::uint32_t rowStart =
            ptr.savedPage.start + static_cast<std::uint32_t>(row * ptr.savedBytesPerLine);
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = ptr.savedColumn + b;
            if (column < 0 || column >= columns)
                continue;
            // Both sides are masked because page offsets wrap within the video window.
            if (((rowStart + static_cast<std::uint32_t>(column)) & kVideoAddressMask) == address) {
                return vram_.Pixel(kPointerSaveOffset +
                                       static_cast<std::uint32_t>(r * kPointerSaveBytesPerRow + b),
                                   bit);
            }
        }
    }
    return -1;
}

}  // namespace vorelin
