// What the display shows: the captured frame, and the revision that tells the host when the
// frame may have changed.

#include <bit>
#include <cstring>

#include "graphics/kernel_impl.h"

namespace vorelin {

namespace {

static_assert(std::endian::native == std::endian::little, "Capture lays out pixels little-endian");

constexpr std::uint32_t kWindowBytes = kVideoAddressMask + 1;

// Each bit of a plane byte as one byte, leftmost pixel (bit 7) first in memory.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
    std::array<std::uint64_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        std::uint64_t spread = 0;
        for (int i = 0; i < 8; ++i) {
            spread |= static_cast<std::uint64_t>((v >> (7 - i)) & 1) << (8 * i);
        }
        table[static_cast<std::size_t>(v)] = spread;
    }
    return table;
}
constexpr auto kSpread = MakeSpread();

// Whether two ranges of the 64 KB window, each of which may wrap past its end, share a byte.
bool Overlap(std::uint32_t a, std::uint32_t aLength, std::uint32_t b, std::uint32_t bLength) {
    if (aLength == 0 || bLength == 0)
        return false;
    if (aLength >= kWindowBytes || bLength >= kWindowBytes)
        return true;
    return ((b - a) & kVideoAddressMask) < aLength || ((a - b) & kVideoAddressMask) < bLength;
}

}  // namespace

void KernelImpl::Touch(std::uint32_t start, std::uint32_t length) {
    const auto rowBytes = static_cast<std::uint32_t>(bpl_);
    const int splitAt = splitLine_ >= 0 && splitLine_ < height_ ? splitLine_ : height_;
    // A fine pan shows one byte more at the end of the last row.
    const std::uint32_t shownBytes =
        static_cast<std::uint32_t>(splitAt) * rowBytes + (finePan_ != 0 ? 1 : 0);
    const bool shown =
        Overlap(start, length, displayStart_, shownBytes) ||
        Overlap(start, length, 0, static_cast<std::uint32_t>(height_ - splitAt) * rowBytes);
    if (shown)
        ++revision_;
}

void KernelImpl::Capture(DisplayFrame& frame) const {
    frame.width = width_;
    frame.height = height_;
    frame.textMode = textMode_;
    frame.palette = shownColours_;
    frame.pixels.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    if (textMode_)
        return;  // the picture belongs to the host's text display: blank here

    const auto& planes = vram_.Planes();
    // Raw pointers keep the loop below cheap in unoptimised builds too, where the headless
    // host's capture after every step of a curtain otherwise dominates a scripted run.
    const std::uint8_t* const plane0 = planes[0].data();
    const std::uint8_t* const plane1 = planes[1].data();
    const std::uint8_t* const plane2 = planes[2].data();
    const std::uint8_t* const plane3 = planes[3].data();
    const std::uint64_t* const spread = kSpread.data();
    const std::uint64_t enable = planeEnable_ * 0x0101010101010101ULL;
    const int columns = width_ / 8;
    for (int y = 0; y < height_; ++y) {
        const bool belowSplit = splitLine_ >= 0 && y >= splitLine_;
        const std::uint32_t rowStart =
            belowSplit
                ? static_cast<std::uint32_t>(y - splitLine_) * static_cast<std::uint32_t>(bpl_)
                : displayStart_ + static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(bpl_);
        const int pan = belowSplit ? 0 : finePan_;
        std::uint8_t* out =
            frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        if (pan == 0) {
            for (int c = 0; c < columns; ++c) {
                const std::uint32_t at =
                    (rowStart + static_cast<std::uint32_t>(c)) & kVideoAddressMask;
                const std::uint64_t eight = spread[plane0[at]] | spread[plane1[at]] << 1 |
                                            spread[plane2[at]] << 2 | spread[plane3[at]] << 3;
                const std::uint64_t shown = eight & enable;
                std::memcpy(out + 8 * c, &shown, sizeof shown);
            }
        } else {
            for (int x = 0; x < width_; ++x) {
                const int position = x + pan;
                const std::uint32_t at = rowStart + static_cast<std::uint32_t>(position / 8);
                out[x] =
                    static_cast<std::uint8_t>(vram_.Pixel(at, 7 - position % 8) & planeEnable_);
            }
        }
    }
}

int KernelImpl::PagePixel(int page, int x, int y) const {
    const PageWindow window = PageOf(page);
    if (!InPage(window, x, y))
        return -1;
    const std::uint32_t address = ByteAddress(window, x, y) & kVideoAddressMask;
    const int bit = 7 - (x & 7);
    const int hidden = pointer_.Under(address, bit);
    return hidden >= 0 ? hidden : vram_.Pixel(address, bit);
}

}  // namespace vorelin
