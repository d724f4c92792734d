#pragma once

// A file the person uploads through the page, put into the model or macro library of the
// working directory: a model file (.mod), a macro file (.mac) or a model in the text form of
// core/text_model.h (any other name). Only a file that reads as what it claims to be is kept.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/texts.h"

namespace vorelin {

// The library name an uploaded file gets: its name's stem cut to letters, digits, "_" and "-",
// at most eight of them, in lower case ("model" when nothing is left), and the library's
// extension (".mac" for a macro file, ".mod" for the others).
std::string LibraryNameForUpload(std::string_view uploadName);

// Checks the file and writes it into dir under LibraryNameForUpload; a file of that name is
// kept as NAME~ first. Returns the line the page shows, in the program's language: what was
// stored, or why not.
std::string StoreUpload(const std::filesystem::path& dir, std::string_view uploadName,
                        std::span<const std::uint8_t> bytes, Language language = Language::Russian);

}  // namespace vorelin
