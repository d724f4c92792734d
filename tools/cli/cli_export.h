#pragma once

// vorelin-cli export: a model for other tools.
//
//   vorelin-cli export FILE.mod                 the text model (importing it gives the same bytes)
//   vorelin-cli export FILE --to octave         a script for Octave's control package or MATLAB
//   vorelin-cli export FILE --to python         a script for python-control
//   vorelin-cli export FILE --to json           the scheme and its equivalent function
//   ... --open B                                 and the loop opened at block B's output
//
// The scripts build W = tf(num, den) from the equivalent function (coefficients to 17
// significant digits, descending powers) and carry the scheme as comments; with --open B also
// L = tf(num_loop, den_loop), the return ratio tf --open B prints, and the JSON document its
// "loop". Exit status as for tf: 1 when the scheme is refused or B lies on no loop, 2 for a file
// or the command line.

#include <ostream>
#include <span>
#include <string>

namespace vorelin {

// args are the words after the program name, starting with "export".
int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace vorelin
