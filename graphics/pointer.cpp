/*
 * Draws a two-colour pointer straight into the planes of a page and keeps the bytes it covers in a
 * save area of the same video memory, so that they can be copied back. Command shows, hides,
 * recolours or reshapes it; Lift and Drop take it off and put it back in nested pairs. Both paths
 * meet in SaveAndDraw and Restore, which must alternate, because there is one save area and one
 * record of where its bytes came from. Each change is returned as video memory ranges for the
 * caller.
 */
#include "graphics/pointer.h"

#include <utility>

namespace vorelin {

namespace {

enum class PointerFunction : std::int16_t { Show = 0, Hide = 1, Colours = 2, Shape = 3 };
// A Shape command holds the function in p[0], 16 outline rows in p[1..16], 16 inner rows in
// p[17..32] and the hot spot in p[33] and p[34].
constexpr int kShapeOutlineWord = 1;
constexpr int kShapeInnerWord = kShapeOutlineWord + kPointerRows;
constexpr int kShapeHotWord = kShapeInnerWord + kPointerRows;
constexpr int kPointerWidth = 16;

constexpr std::array<std::uint16_t, kPointerRows> kArrowOutline = {
    0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80,
    0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x03C0};
constexpr std::array<std::uint16_t, kPointerRows> kArrowInner = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180};

}  // namespace

Pointer::Pointer(PlanarMemory& vram) : vram_(vram), outline_(kArrowOutline), inner_(kArrowInner) {}

PointerChanges Pointer::Command(const KernelCommand& c, const PointerPage& page) {
    const auto& p = c.p;
    PointerChanges changes;
    switch (static_cast<PointerFunction>(p[0])) {
        case PointerFunction::Colours:
            // New colours, like a new shape, only change the stored state; a pointer already on
            // the page keeps its look until it is next drawn.
            innerColour_ = p[1] & 15;
            outlineColour_ = p[2] & 15;
            break;
        case PointerFunction::Shape:
            for (int r = 0; r < kPointerRows; ++r) {
                outline_[static_cast<std::size_t>(r)] =
                    static_cast<std::uint16_t>(p[static_cast<std::size_t>(kShapeOutlineWord + r)]);
                inner_[static_cast<std::size_t>(r)] =
                    static_cast<std::uint16_t>(p[static_cast<std::size_t>(kShapeInnerWord + r)]);
            }
            hotX_ = p[kShapeHotWord];
            hotY_ = p[kShapeHotWord + 1];
            break;
        case PointerFunction::Show:
            // The old pointer has to come off first: SaveAndDraw overwrites the save area, and
            // where the two positions overlap it would save pointer pixels as background.
            if (visible_)
                changes.restored = Restore();
            left_ = p[1] - hotX_;
            top_ = p[2] - hotY_;
            changes.drawn = SaveAndDraw(page);
            visible_ = true;
            break;
        case PointerFunction::Hide:
            if (visible_)
                changes.restored = Restore();
            visible_ = false;
            break;
        default:
            break;
    }
    return changes;
}

PointerChanges Pointer::Lift() {
    PointerChanges changes;
    // Only the outermost Lift restores the page; lifted_ records that it did, so the matching Drop
    // leaves a hidden pointer hidden.
    if (nesting_++ == 0 && visible_) {
        changes.restored = Restore();
        lifted_ = true;
    }
    return changes;
}

PointerChanges Pointer::Drop(const PointerPage& page) {
    PointerChanges changes;
    if (--nesting_ == 0 && lifted_) {
        lifted_ = false;
        changes.drawn = SaveAndDraw(page);
    }
    return changes;
}

// Drops the pointer without copying the saved bytes back, so a later Show does not write them over
// the page. nesting_ stays as it is, which keeps open Lift and Drop pairs balanced.
void Pointer::Forget(int x, int y) {
    visible_ = false;
    lifted_ = false;
    left_ = x - hotX_;
    top_ = y - hotY_;
}

VideoRange Pointer::SaveAndDraw(const PointerPage& page) {
    const PageWindow& window = page.window;
    const int bpl = page.bytesPerLine;
    auto inPage = [&](int x, int y) {
        return x >= 0 && x < page.width && y >= 0 && y < window.lines;
    };
    auto address = [&](int x, int y) {
        return window.start + static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(bpl) +
               static_cast<std::uint32_t>(x >> 3);
    };
    // Restore and Under work from this copy, so they still find the right bytes after left_, top_
    // or the page has changed.
    savedPage_ = window;
    savedBytesPerLine_ = bpl;
    savedTop_ = top_;
    // The shift rounds down, so left_ = -3 gives column -1, which is skipped, where a division
    // would give 0. With left_ = 13 the pixels 13..28 touch columns 1 to 3.
    savedColumn_ = left_ >> 3;
    savedColumns_ = page.width / 8;
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = top_ + r;
        if (row < 0 || row >= window.lines)
            continue;
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = savedColumn_ + b;
            if (column < 0 || column >= savedColumns_)
                continue;
            vram_.CopyByte(address(column * 8, row), SaveByte(r, b));
        }
    }
    const PlaneBytes outline = SpreadColour(outlineColour_);
    const PlaneBytes inner = SpreadColour(innerColour_);
    for (int r = 0; r < kPointerRows; ++r) {
        const int y = top_ + r;
        // The inner mask is drawn second and wins where both have a bit, leaving the outline as a
        // border.
        for (const auto& [masks, colour] :
             {std::pair{&outline_, &outline}, std::pair{&inner_, &inner}}) {
            const std::uint16_t bits = (*masks)[static_cast<std::size_t>(r)];
            for (int i = 0; i < kPointerWidth; ++i) {
                const int x = left_ + i;
                if (!((bits >> (15 - i)) & 1) || !inPage(x, y))
                    continue;
                // Replace and all planes keep the pointer independent of the drawing write mode
                // and plane mask.
                vram_.Write(address(x, y), static_cast<std::uint8_t>(0x80 >> (x & 7)), *colour,
                            WriteMode::Replace, kAllPlanes);
            }
        }
    }
    return {window.start,
            static_cast<std::uint32_t>(window.lines) * static_cast<std::uint32_t>(bpl)};
}

VideoRange Pointer::Restore() {
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = savedTop_ + r;
        // These skips must match those in SaveAndDraw, or bytes that were never saved would land
        // on the page.
        if (row < 0 || row >= savedPage_.lines)
            continue;
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = savedColumn_ + b;
            if (column < 0 || column >= savedColumns_)
                continue;
            const std::uint32_t onPage =
                savedPage_.start + static_cast<std::uint32_t>(row * savedBytesPerLine_ + column);
            vram_.CopyByte(SaveByte(r, b), onPage);
        }
    }
    return {savedPage_.start, static_cast<std::uint32_t>(savedPage_.lines * savedBytesPerLine_)};
}

// Gives the colour saved from beneath the pointer, or -1 when it is not drawn or its saved columns
// do not include this byte.
int Pointer::Under(std::uint32_t address, int bit) const {
    if (!visible_ || lifted_)
        return -1;
    address &= kVideoAddressMask;
    for (int r = 0; r < kPointerRows; ++r) {
        const int row = savedTop_ + r;
        if (row < 0 || row >= savedPage_.lines)
            continue;
        const std::uint32_t rowStart =
            savedPage_.start + static_cast<std::uint32_t>(row * savedBytesPerLine_);
        for (int b = 0; b < kPointerSaveBytesPerRow; ++b) {
            const int column = savedColumn_ + b;
            if (column < 0 || column >= savedColumns_)
                continue;
            // Both sides are wrapped to the video window, so a page running past its end still
            // matches.
            if (((rowStart + static_cast<std::uint32_t>(column)) & kVideoAddressMask) == address)
                return vram_.Pixel(SaveByte(r, b), bit);
        }
    }
    return -1;
}

}  // namespace vorelin
