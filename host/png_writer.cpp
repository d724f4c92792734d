/*
 * Checks a frame, builds the row pointers and colour table libpng wants, and hands WritePngFile a
 * lambda that emits the image in order: header, palette, rows, end. The frame is checked first, so
 * a bad one never opens or truncates the target file.
 */
#include "host/png_writer.h"

#include <vector>

#include "host/png_file.h"

namespace vorelin {

namespace {

constexpr int kPaletteSize = 16;

bool FrameIsConsistent(const DisplayFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    // Multiplying as std::size_t keeps large sides from overflowing int; the row pointers built
    // later rely on this exact size.
    if (frame.pixels.size() !=
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
        return false;
    }
    for (const std::uint8_t index : frame.pixels) {
        // Each index must fit the file's four bits, so 15 passes and 16 is refused.
        if (index >= kPaletteSize)
            return false;
    }
    return true;
}

}  // namespace

bool WriteDisplayPng(const DisplayFrame& frame, const std::filesystem::path& path) {
    if (!FrameIsConsistent(frame))
        return false;

    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // libpng copies each row before packing it, so the frame is never written to.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(frame.pixels.data() + static_cast<std::size_t>(y) *
                                                            static_cast<std::size_t>(frame.width));
    }
    // rows and palette stay outside the lambda because an error jump out of it would skip their
    // destructors.
    std::vector<png_color> palette(kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        const Rgb& c = frame.palette[static_cast<std::size_t>(i)];
        palette[static_cast<std::size_t>(i)] = png_color{c.r, c.g, c.b};
    }

    return WritePngFile(path, [&frame, &rows, &palette](png_structp png, png_infop info) {
        png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                     static_cast<png_uint_32>(frame.height), 4, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), kPaletteSize);
        png_write_info(png, info);
        png_set_packing(png);  // rows hold one index per byte; libpng packs them two to a byte
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    });
}

}  // namespace vorelin
