#pragma once

// The file side of writing a PNG, shared by the picture writers: opens the file, sets libpng up
// with errors that jump back instead of aborting, and leaves no file behind on any failure.

#include <png.h>

#include <filesystem>
#include <functional>

namespace vorelin {

// Writes the image header, rows and end through `png`/`info`. A libpng error jumps out of it, so
// it must hold no local object with a destructor (keep buffers outside and pass references).
using PngEncoder = std::function<void(png_structp png, png_infop info)>;

// True when `encode` ran to its end and the file was closed; false (and `path` removed) when
// the file cannot be created, libpng reports an error, or closing fails.
bool WritePngFile(const std::filesystem::path& path, const PngEncoder& encode);

}  // namespace vorelin
