#pragma once

// Simultaneous polishing of all roots of a real polynomial on the polynomial itself, so that
// errors piled up by a factor-by-factor search with deflation do not survive.

#include <complex>
#include <span>

namespace vorelin {

// Refines approximations of all roots of the polynomial with the given coefficients (descending
// powers; the first and the last nonzero, so no root is 0) by Aberth–Ehrlich iterations started
// from the approximations themselves. roots holds one approximation per root (as many as the
// degree) and receives the refined roots; each stays at the position of the approximation it
// started from, so an existing numbering of the roots is kept.
//
// A refined root within rounding of the real axis becomes real; complex roots come out as exact
// conjugate pairs with +Im at the higher position. Where the refinement does not lower the
// residual of a root (or of the roots tied to it as pairs), the approximation is kept.
// Approximations that are not finite are replaced by starting points on a circle.
void RefineRoots(std::span<const double> descending, std::span<std::complex<double>> roots);

}  // namespace vorelin
