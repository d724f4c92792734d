#pragma once

// vorelin-cli: the model computations from the command line.
//
//   vorelin-cli import MODEL.txt OUT.mod   text model -> model file
//   vorelin-cli export FILE.mod            model file -> text model on standard output
//   vorelin-cli export FILE --to FORM      an Octave, Python or JSON form (tools/cli/cli_export.h)
//   vorelin-cli tf FILE                    equivalent transfer function, ascending powers
//   vorelin-cli roots FILE                 roots of its denominator, one "re im" a line
//   vorelin-cli tf FILE --open B           the return ratio at block B's output
//   vorelin-cli margins, stepinfo          margins and step-response figures
//                                          (tools/cli/cli_margins.h)
//   vorelin-cli freq, step                 curves as rows of numbers (tools/cli/cli_curves.h)
//   vorelin-cli locus, routh               roots as a coefficient varies, the Routh verdict
//                                          (tools/cli/cli_stability.h)
//   vorelin-cli boundary                   the exact stability boundary of two coefficients
//                                          (tools/cli/cli_boundary.h)
//   vorelin-cli fit                        coefficients tuned to desired points
//                                          (tools/cli/cli_fit.h)
//   vorelin-cli prints STREAM DIR          a printer stream as A4 pages, PNG and PDF
//                                          (tools/cli/cli_prints.h)
//
// --json after the command's words (tf, roots, margins, stepinfo, locus, routh, boundary, freq,
// step, fit) prints one JSON document with the same numbers instead of the text lines
// (tools/cli/cli_json.h).
// FILE is a model or structure file, or a text model when its name ends in ".txt".
// Exit status: 0 done; 1 the scheme was refused (its message on standard error); 2 a file could
// not be read, parsed or written, or the command line is wrong.

#include <ostream>
#include <span>
#include <string>

#include "core/texts.h"

namespace vorelin {

inline constexpr int kCliOk = 0;
inline constexpr int kCliRefused = 1;
inline constexpr int kCliFileError = 2;

// args are the words after the program name. errIsTerminal: err is a terminal, where a long
// run tells its progress.
// The screens' messages are written in the language given.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false, Language language = Language::Russian);

}  // namespace vorelin
