#pragma once

// vorelin-cli's tuning command:
//
//   vorelin-cli fit FILE --target freq:KIND:FROM:TO|step:INPUT:TIME:STEP
//                        --coef B:num|den:K:MIN:MAX:STEP [--coef ...]
//                        --method rosenbrock|simplex|gauss|subplex --steps N --desired POINTS
//                        [--out OUT.mod]
//
// The search of the optimisation screen (subplex: the bounded search that ends when the
// coefficients change by less than 1e-10 of their size): up to five coefficients (the coefficient
// of p^K of linear block B, with its limits and step) tuned in binding order towards the desired
// points of the frequency characteristic KIND (2..6) over FROM..TO, or of the response to input
// INPUT over TIME with integration step STEP. POINTS is a text file of "i y" lines (row i = 1..101
// of the characteristic and its desired ordinate), "#" starting a comment. Prints "B:num:K VALUE"
// (or den) for each tuned coefficient, then "deviation D" (computed again at the tuned values)
// and "evaluations K" (the search's own count); --out writes the tuned model.
//
// Exit status: 1 for the screen's refusals (the model, the target's settings, and the checks
// before a run: messages 14, 10, 16, 17, 18) and for tuned values that cannot be computed;
// 2 for a wrong command line or POINTS file, or a file that cannot be read or written.

#include <ostream>
#include <span>
#include <string>

namespace vorelin {

// args are the words after the program name, starting with "fit".
// json: one document instead of the lines.
int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                  bool json = false);

}  // namespace vorelin
