/*
 * Expands palette indices into opaque 32-bit pixels, converting the sixteen palette entries once
 * so that each pixel costs only a table lookup.
 */
#include "host/frame_conversion.h"

#include <array>
#include <cstddef>

namespace vorelin {

void ConvertFrameToArgb(const DisplayFrame& frame, std::uint32_t* out, int pitchPixels) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = ToArgb(frame.palette[i]);
    const std::uint8_t* source = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y) {
        // The pitch counts pixels, not bytes, while source rows follow each other without gaps.
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        for (int x = 0; x < frame.width; ++x)
            row[x] = colours[source[x] & 0x0F];
        source += frame.width;
    }
}

}  // namespace vorelin
