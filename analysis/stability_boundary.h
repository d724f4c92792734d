#pragma once

// The exact border of stability in the plane of two block coefficients x and y. The
// characteristic polynomial D(p; x, y) = c0 + x c1 + y c2 + x y c12 has a root on the imaginary
// axis exactly where D(jW; x, y) = 0: for W > 0 its real and imaginary parts are two equations
// bilinear in (x, y), which eliminating x turns into a quadratic in y; W = 0 leaves the one
// bilinear equation of the constant coefficient (a real root through zero), and the vanishing
// of the leading coefficient is where a root passes through infinity. Between these curves the
// number of roots with a positive real part is constant.

#include <vector>

#include "analysis/stability_region.h"

namespace vorelin {

enum class BoundaryKind {
    Complex,   // a pair of roots +-jW, W > 0
    Real,      // a real root at 0 (W = 0)
    Infinite,  // the leading coefficient vanishes (no W)
};

struct BoundaryPoint {
    double omega = 0;  // W; 0 for the real and the infinite kinds
    double x = 0;
    double y = 0;
};

// Consecutive points along one curve, all inside the rectangle.
struct BoundaryBranch {
    BoundaryKind kind = BoundaryKind::Complex;
    std::vector<BoundaryPoint> points;
};

// The rectangle [min1, max1] x [min2, max2] (its step is not used) with the largest distance
// allowed between consecutive points, as a share of its width and of its height.
struct BoundaryRequest {
    ParamRectangle rect;
    double resolution = 1.0 / 400;
};

// The curves inside the rectangle. form.degree is the highest power any term reaches.
std::vector<BoundaryBranch> TraceExactBoundary(const BilinearCharPoly& form,
                                               const BoundaryRequest& request);

// D(jW; x, y) relative to the sum of the magnitudes of its terms (for the infinite kind: the
// leading coefficient relative to its terms): 0 on the curve, about the rounding near it.
double BoundaryResidual(const BilinearCharPoly& form, BoundaryKind kind, const BoundaryPoint& p);

}  // namespace vorelin
