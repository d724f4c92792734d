#pragma once

// Reads PNG files back, so tests can look at the pixels of a picture the program wrote.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "graphics/display.h"

namespace vorelin {

// Any PNG as 8-bit RGB colours, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<RgbImage> ReadPngRgb(const std::filesystem::path& path);

// A palette PNG of at most 16 colours (as WriteDisplayPng writes them) with its exact colour
// indices; nullopt for any other kind of PNG or an unreadable file.
std::optional<DisplayFrame> ReadDisplayPng(const std::filesystem::path& path);

inline std::uint8_t IndexAt(const DisplayFrame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

}  // namespace vorelin
