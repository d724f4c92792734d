#pragma once

// vorelin-cli's curve commands, printing the rows the screens' tables list:
//
//   vorelin-cli freq FILE --kind K --from A --to B
//       frequency characteristic K (1..6) over 101 frequencies A..B: "x y" a line, "x y w" for
//       the amplitude-phase kind (w the frequency)
//   vorelin-cli step FILE --input I --time T --step H
//       the response to input I (1..5) from 0 to T with step H: the stored "t y" rows
//
// The options come in any order. Exit status as for the other commands: a range, time, step or
// model the screens refuse prints their message and gives 1.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/state.h"

namespace vorelin {

// What the curve commands share with the other commands.
struct CurveCommandAccess {
    // Any model file; nullopt after its message on err.
    std::optional<SchemeModel> (*readModel)(const std::string& path, std::ostream& err);
    // The editors' checks, the transformation and the cancellation of common factors p;
    // nullopt after the refusal's message on err.
    std::optional<EquivalentTF> (*transform)(const SchemeModel& model, std::ostream& err);
    std::string (*number)(double value);
    // A numbered message as a line on err.
    void (*refusal)(std::ostream& err, int message, std::string_view detail);
};

// args are the words after the program name, starting with "freq" or "step".
int RunCurveCommand(std::span<const std::string> args, const CurveCommandAccess& access,
                    std::ostream& out, std::ostream& err);

}  // namespace vorelin
