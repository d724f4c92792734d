#pragma once

// A PDF of printed sheets, one A4 page each at their printed size, for any modern printer.

#include <filesystem>
#include <span>

#include "host/printer_paper.h"

namespace vorelin {

// Writes the sheets (each kPaperWidth x kA4Height) as the pages of one PDF. False, and no
// file left behind, when it cannot be written.
bool WriteSheetsPdf(const PrintedPaper& paper, std::span<const PaperSlice> sheets,
                    const std::filesystem::path& path);

}  // namespace vorelin
