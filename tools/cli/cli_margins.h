#pragma once

// vorelin-cli's figures of the equivalent function:
//
//   vorelin-cli tf FILE --open B [--json]
//       the return ratio of the loop opened at the output of block B (numbered as --coef
//       numbers them), ascending powers as tf prints
//   vorelin-cli margins FILE [--open B] [--json]
//       W (or that return ratio) as an open loop: its crossovers, margins, peak gain and
//       bandwidth, one item a line
//   vorelin-cli stepinfo FILE [--json]
//       "stable yes" or "stable no", then the figures of the exact unit-step response
//
// With --json, one document of the same items, a figure that is none as null.
// Exit status as for the other commands; a block on no loop is refused with 1.

#include <ostream>
#include <span>
#include <string>

namespace vorelin {

// args are the words after the program name without --json, starting with "tf", "margins" or
// "stepinfo"; json tells whether --json was given.
int RunFiguresCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                      bool json);

}  // namespace vorelin
