#pragma once

// Stability at points of the plane of two block coefficients: the characteristic polynomial as
// a bilinear function of the two, verified against direct transformations, or a transformation
// at every point where that form does not hold.

#include "core/state.h"
#include "transform/transform_scheme.h"

namespace vorelin {

// The rectangle [min1, max1] x [min2, max2] with the grid step used in both directions.
struct ParamRectangle {
    double min1 = 0;
    double max1 = 0;
    double min2 = 0;
    double max2 = 0;
    double step = 0;
};

// Den(p1, p2) = c0 + p1 c1 + p2 c2 + p1 p2 c12, coefficient by coefficient (descending powers).
struct BilinearCharPoly {
    PolyCoefs c0, c1, c2, c12;
    int degree = 0;
};

// From the denominators at (-1, -1), (+1, -1), (-1, +1) and (+1, +1), in this order.
BilinearCharPoly BilinearFromCorners(const PolyCoefs& a, const PolyCoefs& b, const PolyCoefs& c,
                                     const PolyCoefs& d, int degree);

// Writes Den(p1, p2) into den[1..form.degree + 1].
void CharPolyAt(const BilinearCharPoly& form, double p1, double p2, PolyCoefs& den);

// Same degree, and every coefficient within 1e-9 of the other's once both are divided by their
// coefficient of largest magnitude (a transformation may scale a polynomial as a whole).
bool SamePolynomialUpToScale(const PolyCoefs& a, int degreeA, const PolyCoefs& b, int degreeB);

class StabilityEvaluator {
  public:
    // Builds the bilinear form from the four transformations at p1, p2 = +-1 and keeps it when
    // it agrees with direct transformations at the rectangle's centre and its four corners.
    StabilityEvaluator(const SchemeModel& model, CoefRef param1, CoefRef param2,
                       const ParamRectangle& rect);

    // Routh's criterion on the characteristic polynomial at (p1, p2). A point whose
    // transformation fails is unstable.
    bool Stable(double p1, double p2);

    bool UsesBilinearForm() const { return usesForm_; }
    // The polynomial of the last point tested.
    const PolyCoefs& LastPolynomial() const { return last_; }
    int LastDegree() const { return lastDegree_; }

  private:
    // Transforms the model with the two values; false when the transformation fails.
    bool TransformAt(double p1, double p2, PolyCoefs& den, int& degree);

    SchemeModel trial_;
    CoefRef param1_, param2_;
    BilinearCharPoly form_;
    bool usesForm_ = false;
    PolyCoefs last_;
    int lastDegree_ = 0;
};

}  // namespace vorelin
