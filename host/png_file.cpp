/*
 * Runs a caller's libpng encoder against a newly opened file and turns any failure into a plain
 * false. WritePngFile owns the file and the libpng structs, and EncodeInto arms the jump that
 * OnPngError takes. Success and failure both return through the same cleanup, so the encoder
 * releases nothing itself.
 */
#include "host/png_file.h"

#include <csetjmp>
#include <cstdio>
#include <system_error>

namespace vorelin {

namespace {

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Everything the libpng calls touch lives outside the function that holds the jump buffer, so
// an error jump skips no destructor.
struct WriteJob {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const PngEncoder* encode = nullptr;
};

bool EncodeInto(WriteJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_init_io(job.png, job.file);
    (*job.encode)(job.png, job.info);
    return true;
}

}  // namespace

bool WritePngFile(const std::filesystem::path& path, const PngEncoder& encode) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    WriteJob job;
    job.file = file;
    job.encode = &encode;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (job.png != nullptr)
        job.info = png_create_info_struct(job.png);

    bool ok = job.info != nullptr && EncodeInto(job);
    png_destroy_write_struct(&job.png, job.info != nullptr ? &job.info : nullptr);
    // fclose writes out what stdio still buffers, so a full disk may show up only here, after the
    // encoder has succeeded.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace vorelin
