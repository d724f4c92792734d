/*
 * Decodes PNG files through libpng into either RGB colours or raw palette indices. DecodeFile does
 * the shared work: ReadHeader checks the file and picks the conversions, the pixel buffer is sized
 * from the result, and ReadRows fills it. The two public functions only reshape those bytes. Both
 * libpng phases arm their own setjmp and hold no vectors, so a jump returns false to DecodeFile,
 * which owns the buffers and frees the structs.
 */
#include "host/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace vorelin {

namespace {

// Pictures larger than this are not ones the program wrote; refuse them instead of allocating.
constexpr png_uint_32 kMaxSide = 16384;

// libpng requires that an error handler never returns; the jump lands in whichever of ReadHeader
// or ReadRows last called setjmp.
[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

enum class Decode { Rgb, Indices };

struct ReadJob {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Decode decode = Decode::Rgb;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = 0;
    int bitDepth = 0;
    std::size_t rowBytes = 0;
};

// Reads the header and sets up the conversions; no object with a destructor lives here.
bool ReadHeader(ReadJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_init_io(job.png, job.file);
    // The limits have to be set before png_read_info, which then rejects an oversized header
    // before DecodeFile sizes any buffer from it.
    png_set_user_limits(job.png, kMaxSide, kMaxSide);
    png_read_info(job.png, job.info);
    png_get_IHDR(job.png, job.info, &job.width, &job.height, &job.bitDepth, &job.colorType, nullptr,
                 nullptr, nullptr);
    if (job.decode == Decode::Indices) {
        if (job.colorType != PNG_COLOR_TYPE_PALETTE)
            return false;
        // Spreads 1, 2 and 4-bit indices to one byte each: a 4-bit byte 0x3A becomes 3 and 10.
        png_set_packing(job.png);
    } else {
        // Together these bring every colour type to three 8-bit samples per pixel, the layout
        // ReadPngRgb indexes with 3 * i.
        png_set_expand(job.png);
        png_set_strip_16(job.png);
        png_set_strip_alpha(job.png);
        png_set_gray_to_rgb(job.png);
    }
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    // Valid only after png_read_update_info, because the conversions change the row size: a
    // 640-pixel row is 1920 bytes as RGB and 640 as indices.
    job.rowBytes = png_get_rowbytes(job.png, job.info);
    return true;
}

bool ReadRows(ReadJob& job, png_bytep* rows) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_read_image(job.png, rows);
    png_read_end(job.png, nullptr);
    return true;
}

// Decodes the whole file into bytes, rowBytes to a row; nullopt on any failure.
struct Decoded {
    ReadJob job;
    std::vector<std::uint8_t> bytes;
    std::vector<png_color> palette;
};

std::optional<Decoded> DecodeFile(const std::filesystem::path& path, Decode decode) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return std::nullopt;
    Decoded out;
    ReadJob& job = out.job;
    job.file = file.get();
    job.decode = decode;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (job.png == nullptr)
        return std::nullopt;
    job.info = png_create_info_struct(job.png);

    bool ok = job.info != nullptr && ReadHeader(job);
    if (ok) {
        out.bytes.resize(job.rowBytes * job.height);
        std::vector<png_bytep> rows(job.height);
        for (png_uint_32 y = 0; y < job.height; ++y)
            rows[y] = out.bytes.data() + y * job.rowBytes;
        ok = ReadRows(job, rows.data());
    }
    if (ok && decode == Decode::Indices) {
        png_colorp entries = nullptr;
        int count = 0;
        // A palette above 16 entries is refused here, so ReadDisplayPng never copies past colour
        // 15. The entries belong to libpng and must be copied before the structs are destroyed.
        ok = png_get_PLTE(job.png, job.info, &entries, &count) != 0 && count <= 16;
        if (ok)
            out.palette.assign(entries, entries + count);
    }
    png_destroy_read_struct(&job.png, job.info != nullptr ? &job.info : nullptr, nullptr);
    if (!ok)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<RgbImage> ReadPngRgb(const std::filesystem::path& path) {
    const auto decoded = DecodeFile(path, Decode::Rgb);
    if (!decoded)
        return std::nullopt;
    RgbImage image;
    image.width = static_cast<int>(decoded->job.width);
    image.height = static_cast<int>(decoded->job.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] =
            Rgb{decoded->bytes[3 * i], decoded->bytes[3 * i + 1], decoded->bytes[3 * i + 2]};
    }
    return image;
}

std::optional<DisplayFrame> ReadDisplayPng(const std::filesystem::path& path) {
    auto decoded = DecodeFile(path, Decode::Indices);
    if (!decoded)
        return std::nullopt;
    DisplayFrame frame;
    frame.width = static_cast<int>(decoded->job.width);
    frame.height = static_cast<int>(decoded->job.height);
    frame.pixels = std::move(decoded->bytes);
    for (std::size_t i = 0; i < decoded->palette.size(); ++i) {
        const png_color& c = decoded->palette[i];
        frame.palette[i] = Rgb{c.red, c.green, c.blue};
    }
    // The pixel data can hold an index that the palette lacks: with 4 entries, index 4 is refused.
    for (const std::uint8_t index : frame.pixels) {
        if (index >= decoded->palette.size())
            return std::nullopt;
    }
    return frame;
}

}  // namespace vorelin
