#pragma once

// vorelin-cli's root distribution and stability commands:
//
//   vorelin-cli locus FILE --coef B:num:K --from A --to B
//       the roots of the denominator for 25 equally spaced values A..B of the coefficient of
//       p^K (K = 0..5) in the numerator (num) or denominator (den) of linear block B: for each
//       value a line "p VALUE", then one "re im" line per root
//   vorelin-cli routh FILE
//       "stable" or "unstable": Routh's criterion on the denominator
//
// Exit status as for the other commands (0 also when the answer is "unstable").

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "core/state.h"

namespace vorelin {

// The reading, checking and number printing every command shares.
struct CliModelAccess {
    // Any model file; nullopt after its message on err.
    std::optional<SchemeModel> (*readModel)(const std::string& path, std::ostream& err);
    // The editors' checks, the transformation and the cancellation of common factors p;
    // nullopt after the refusal's message on err.
    std::optional<EquivalentTF> (*transform)(const SchemeModel& model, std::ostream& err);
    std::string (*number)(double value);
};

// args are the words after the program name, starting with "locus" or "routh".
int RunStabilityCommand(std::span<const std::string> args, const CliModelAccess& access,
                        std::ostream& out, std::ostream& err);

}  // namespace vorelin
