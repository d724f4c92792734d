#pragma once

// vorelin-cli's exact stability boundary:
//
//   vorelin-cli boundary FILE --x B:num|den:K --y B:num|den:K --xfrom A --xto B
//                             --yfrom C --yto D
//       the curves of the plane of the two coefficients (as locus counts them) inside the
//       rectangle [A, B] x [C, D] where a root of the characteristic polynomial crosses the
//       imaginary axis, one point a line: "complex W X Y" (the roots +-jW), "real 0 X Y" (a root
//       at 0) or "infinite - X Y" (the leading coefficient vanishes), each curve as consecutive
//       lines along it and a blank line after it; then "unstable-roots N X Y" for a point inside
//       each region the curves cut out, N the number of roots with a positive real part there.
//
// A coefficient that is not one of a linear block, a rectangle without extent and a scheme that
// does not reduce are refused (exit status 1) with the stability screen's messages.

#include <ostream>
#include <span>
#include <string>

#include "analysis/boundary_regions.h"

namespace vorelin {

// args are the words after the program name, starting with "boundary". json: one document
// {"curves": [{"kind", "points": [{"w", "x", "y"}]}], "regions": [{"unstable_roots", "x", "y"}]}
// instead of the lines.
int RunBoundaryCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                       bool json = false);

// The lines above for a computed boundary.
void PrintBoundary(const StabilityBoundary& boundary, std::ostream& out);

}  // namespace vorelin
