#pragma once

// vorelin-cli's curve commands, printing the rows the screens' tables list:
//
//   vorelin-cli freq FILE --kind K --from A --to B
//       frequency characteristic K (1..6) over 101 frequencies A..B: "x y" a line, "x y w" for
//       the amplitude-phase kind (w the frequency)
//   vorelin-cli step FILE --input I --time T --step H [--max-steps N]
//       the response to input I (1..5) from 0 to T with step H: the stored "t y" rows; a run of
//       more than N steps (default 10^10) is refused with its count
//
// The options come in any order. Exit status as for the other commands: a range, time, step or
// model the screens refuse prints their message and gives 1.

#include <ostream>
#include <span>
#include <string>

namespace vorelin {

// args are the words after the program name, starting with "freq" or "step". errIsTerminal:
// a long run tells its progress on err.
// json: one document instead of the rows.
int RunCurveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                    bool errIsTerminal = false, bool json = false);

}  // namespace vorelin
