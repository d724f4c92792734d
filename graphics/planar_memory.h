#pragma once

// The four bit planes of video memory and the byte-wide writes every drawing operation is made
// of: up to 8 pixels of one byte offset, selected by a bit mask, combined with the present
// pixels by a raster operation, in the planes a plane mask enables.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "graphics/kernel.h"

namespace vorelin {

inline constexpr std::uint32_t kVideoAddressMask = 0xFFFF;  // offsets wrap within the window
inline constexpr std::uint8_t kAllPlanes = 0x0F;

// A colour's 4 bits spread over the planes: plane k holds 0xFF where bit k is set.
using PlaneBytes = std::array<std::uint8_t, 4>;

constexpr PlaneBytes SpreadColour(int colour) {
    PlaneBytes out{};
    for (int k = 0; k < 4; ++k)
        out[k] = ((colour >> k) & 1) ? 0xFF : 0x00;
    return out;
}

constexpr std::uint8_t Combine(std::uint8_t present, std::uint8_t source, WriteMode op) {
    switch (op) {
        case WriteMode::And:
            return present & source;
        case WriteMode::Or:
            return present | source;
        case WriteMode::Xor:
            return present ^ source;
        case WriteMode::Replace:
            break;
    }
    return source;
}

class PlanarMemory {
  public:
    std::array<VideoPlane, 4>& Planes() { return planes_; }
    const std::array<VideoPlane, 4>& Planes() const { return planes_; }

    void Clear() {
        for (auto& plane : planes_)
            plane.fill(0);
    }

    // Combines `source` into the pixels of byte `offset` that `mask` selects.
    void Write(std::uint32_t offset, std::uint8_t mask, const PlaneBytes& source, WriteMode op,
               std::uint8_t planeMask) {
        switch (op) {
            case WriteMode::Replace:
                return WriteWith<WriteMode::Replace>(offset, mask, source, planeMask);
            case WriteMode::And:
                return WriteWith<WriteMode::And>(offset, mask, source, planeMask);
            case WriteMode::Or:
                return WriteWith<WriteMode::Or>(offset, mask, source, planeMask);
            case WriteMode::Xor:
                return WriteWith<WriteMode::Xor>(offset, mask, source, planeMask);
        }
    }

    // Combines `source` into every pixel of `count` consecutive bytes from `offset`.
    void WriteRun(std::uint32_t offset, int count, const PlaneBytes& source, WriteMode op,
                  std::uint8_t planeMask) {
        for (int k = 0; k < 4; ++k) {
            if (!((planeMask >> k) & 1))
                continue;
            const std::uint8_t value = source[static_cast<std::size_t>(k)];
            std::uint8_t* plane = planes_[static_cast<std::size_t>(k)].data();
            std::uint32_t at = offset & kVideoAddressMask;
            for (int left = count; left > 0;) {
                const int chunk = std::min<int>(left, static_cast<int>(kVideoPlaneBytes - at));
                std::uint8_t* p = plane + at;
                switch (op) {
                    case WriteMode::Replace:
                        std::memset(p, value, static_cast<std::size_t>(chunk));
                        break;
                    case WriteMode::And:
                        for (int i = 0; i < chunk; ++i)
                            p[i] &= value;
                        break;
                    case WriteMode::Or:
                        for (int i = 0; i < chunk; ++i)
                            p[i] |= value;
                        break;
                    case WriteMode::Xor:
                        for (int i = 0; i < chunk; ++i)
                            p[i] ^= value;
                        break;
                }
                left -= chunk;
                at = 0;
            }
        }
    }

    int Pixel(std::uint32_t offset, int bit) const {
        offset &= kVideoAddressMask;
        int colour = 0;
        for (int k = 0; k < 4; ++k) {
            colour |= ((planes_[static_cast<std::size_t>(k)][offset] >> bit) & 1) << k;
        }
        return colour;
    }

    // The pixels of byte `offset` that have exactly `colour`, as a bit mask.
    std::uint8_t Matching(std::uint32_t offset, int colour) const {
        offset &= kVideoAddressMask;
        std::uint8_t same = 0xFF;
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t bits = planes_[static_cast<std::size_t>(k)][offset];
            same &= ((colour >> k) & 1) ? bits : static_cast<std::uint8_t>(~bits);
        }
        return same;
    }

    // Copies one byte offset in all four planes.
    void CopyByte(std::uint32_t from, std::uint32_t to) {
        for (auto& plane : planes_)
            plane[to & kVideoAddressMask] = plane[from & kVideoAddressMask];
    }

    // Copies `count` bytes in all four planes, byte after byte from the first, as the
    // adapter's latches do (so an overlapping copy upwards repeats what it has written).
    void CopyBytes(std::uint32_t from, std::uint32_t to, int count) {
        if (count <= 0)
            return;
        from &= kVideoAddressMask;
        to &= kVideoAddressMask;
        const auto n = static_cast<std::uint32_t>(count);
        const bool wraps = from + n > kVideoPlaneBytes || to + n > kVideoPlaneBytes;
        const bool likeMemmove = to <= from || to >= from + n;
        for (auto& plane : planes_) {
            if (!wraps && likeMemmove) {
                std::memmove(plane.data() + to, plane.data() + from, n);
            } else {
                for (std::uint32_t i = 0; i < n; ++i) {
                    plane[(to + i) & kVideoAddressMask] = plane[(from + i) & kVideoAddressMask];
                }
            }
        }
    }

  private:
    template <WriteMode Op>
    void WriteWith(std::uint32_t offset, std::uint8_t mask, const PlaneBytes& source,
                   std::uint8_t planeMask) {
        offset &= kVideoAddressMask;
        for (std::size_t k = 0; k < 4; ++k) {
            if (!((planeMask >> k) & 1))
                continue;
            std::uint8_t& cell = planes_[k][offset];
            const std::uint8_t combined = Combine(cell, source[k], Op);
            cell = static_cast<std::uint8_t>((cell & ~mask) | (combined & mask));
        }
    }

    std::array<VideoPlane, 4> planes_{};
};

}  // namespace vorelin
