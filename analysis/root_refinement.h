#pragma once

// Simultaneous polishing of all roots of a real polynomial on the polynomial itself, so that
// errors piled up by a factor-by-factor search with deflation do not survive.

#include <complex>
#include <span>

namespace vorelin {

// Refines approximations of all roots of the polynomial with the given coefficients (descending
// powers; the first and the last nonzero, so no root is 0) by Aberth–Ehrlich iterations started
// from the approximations themselves. roots holds one approximation per root (as many as the
// degree) and receives the refined roots; each takes the position of the approximation nearest
// to it that the pairs leave free, so an existing numbering of the roots is kept.
//
// Near convergence the polynomial is evaluated with compensated arithmetic, so that the roots of
// a cluster are told apart. Roots that do not settle are refined once more from fresh points. A
// pair within rounding of the real axis becomes two real roots only where the real values solve
// the polynomial no worse; complex roots come out as exact conjugate pairs at neighbouring
// positions, +Im at the higher. Where the refinement does not lower the residual of a root (or
// of the roots tied to it by pairing or an exchange of places), the approximation is kept.
// Approximations that are not finite are replaced by starting points on a circle.
void RefineRoots(std::span<const double> descending, std::span<std::complex<double>> roots);

}  // namespace vorelin
