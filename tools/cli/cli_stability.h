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

#include <ostream>
#include <span>
#include <string>

namespace vorelin {

// args are the words after the program name, starting with "locus" or "routh".
// json: one document instead of the lines.
int RunStabilityCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                        bool json = false);

}  // namespace vorelin
