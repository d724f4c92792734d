#pragma once

// Pictures of printed paper as PNG files: one bit a pixel, black on white, marked with the
// paper's 360 pixels per inch so that viewers show them at their printed size.

#include <filesystem>

#include "host/printer_paper.h"

namespace vorelin {

// The whole paper of a stream, kPaperWidth wide and as long as the paper, drawn strip by strip
// so that long paper needs little memory. False (and no file left) when it cannot be written.
bool WritePaperPng(const PrintedPaper& paper, const std::filesystem::path& path);
// One drawn sheet.
bool WriteBitmapPng(const PaperBitmap& bitmap, const std::filesystem::path& path);

}  // namespace vorelin
