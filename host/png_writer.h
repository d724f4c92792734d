#pragma once

// Writes the displayed picture to a PNG file: a 4-bit palette image with the frame's 16 colours,
// so every pixel keeps its colour index exactly.

#include <filesystem>

#include "graphics/display.h"

namespace vorelin {

// False (and no file left behind) when the frame is empty or inconsistent (pixel count not
// width x height, an index above 15) or the file cannot be written.
bool WriteDisplayPng(const DisplayFrame& frame, const std::filesystem::path& path);

}  // namespace vorelin
