#pragma once

// vorelin-cli prints STREAM DIR: the paper a printer byte stream (the program's prn) prints,
// as continuous paper cut into A4 sheets: DIR/page-NNN.png for each sheet (from 001) and
// DIR/prints.pdf with all of them. The names of the files written go to standard output.

#include <ostream>
#include <string>

namespace vorelin {

// More sheets than the three-digit names hold is refused.
inline constexpr int kMaxPrintedSheets = 999;

int PrintSheets(const std::string& stream, const std::string& dir, std::ostream& out,
                std::ostream& err);

}  // namespace vorelin
