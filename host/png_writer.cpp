#include "host/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <vector>

namespace vorelin {

namespace {

constexpr int kPaletteSize = 16;

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

bool FrameIsConsistent(const DisplayFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    if (frame.pixels.size() !=
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
        return false;
    }
    for (const std::uint8_t index : frame.pixels) {
        if (index >= kPaletteSize)
            return false;
    }
    return true;
}

// Everything the libpng calls touch lives outside the function that holds the jump buffer, so
// an error jump skips no destructor.
struct WriteJob {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const DisplayFrame* frame = nullptr;
    png_bytep* rows = nullptr;
    const png_color* palette = nullptr;
};

bool EncodeInto(WriteJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_init_io(job.png, job.file);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.frame->width),
                 static_cast<png_uint_32>(job.frame->height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(job.png, job.info, job.palette, kPaletteSize);
    png_write_info(job.png, job.info);
    png_set_packing(job.png);  // rows hold one index per byte; libpng packs them two to a byte
    png_write_image(job.png, job.rows);
    png_write_end(job.png, nullptr);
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
    std::vector<png_color> palette(kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        const Rgb& c = frame.palette[static_cast<std::size_t>(i)];
        palette[static_cast<std::size_t>(i)] = png_color{c.r, c.g, c.b};
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    WriteJob job;
    job.file = file;
    job.frame = &frame;
    job.rows = rows.data();
    job.palette = palette.data();
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (job.png != nullptr)
        job.info = png_create_info_struct(job.png);

    bool ok = job.info != nullptr && EncodeInto(job);
    png_destroy_write_struct(&job.png, job.info != nullptr ? &job.info : nullptr);
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace vorelin
