#pragma once

// Stability at points of the plane of two block coefficients: the characteristic polynomial as
// a bilinear function of the two, verified against direct transformations, or a transformation
// at every point where that form does not hold.

#include <array>
#include <cstddef>
#include <optional>

#include "core/state.h"
#include "transform/node_equations/node_equations_form.h"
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

// How the evaluator finds the characteristic polynomial at a point.
enum class StabilityMethod {
    // The bilinear form of the transformations at the four corners p1, p2 = +-1.
    BilinearForm,
    // The scheme is reduced by its node equations, whose raw determinants are bilinear: their
    // form, with a transformation only where a bound denominator becomes equal to another.
    NodeEquationsForm,
    TransformEveryPoint,
};

class StabilityEvaluator {
  public:
    // Builds the bilinear form from the four transformations at p1, p2 = +-1 and keeps it when
    // it agrees with direct transformations at the rectangle's centre and its four corners.
    // Where it does not and those transformations come from the node equations, the form of
    // their raw determinants takes the same test.
    StabilityEvaluator(const SchemeModel& model, CoefRef param1, CoefRef param2,
                       const ParamRectangle& rect);

    // Routh's criterion on the characteristic polynomial at (p1, p2). A point whose
    // transformation fails is unstable.
    bool Stable(double p1, double p2);

    StabilityMethod Method() const { return method_; }
    // Whether a form stands for the transformations (either kind).
    bool UsesBilinearForm() const { return method_ != StabilityMethod::TransformEveryPoint; }
    // The characteristic polynomial as a bilinear function of the two values, up to a positive
    // factor, when a form stands for the transformations.
    std::optional<BilinearCharPoly> Form() const;
    // The polynomial of the last point tested, as its transformation gives it.
    const PolyCoefs& LastPolynomial() const;
    int LastDegree() const;

  private:
    // Transforms the model with the two values.
    TransformResult TransformAt(double p1, double p2);
    // The transformations at the check points, each made once.
    using CheckTransforms = std::array<std::optional<TransformResult>, 5>;
    const TransformResult& CheckedAt(const ParamRectangle& rect, std::size_t i,
                                     CheckTransforms& checks);
    // The bilinear form of the corners' transformations, when it agrees with the
    // transformations at the check points.
    bool RulesFormHolds(const std::array<TransformResult, 4>& corners, const ParamRectangle& rect,
                        CheckTransforms& checks);
    // The node equations' form, when it agrees with the transformations at the check points.
    bool TryNodeEquationsForm(const SchemeModel& model, const ParamRectangle& rect,
                              CheckTransforms& checks);
    bool StableByTransformation(double p1, double p2);

    SchemeModel trial_;
    CoefRef param1_, param2_;
    BilinearCharPoly form_;
    std::optional<NodeEquationsForm> nodeForm_;
    StabilityMethod method_ = StabilityMethod::TransformEveryPoint;
    // The node equations' form judges a point by its denominator alone; the function of the
    // last such point is made when it is asked for.
    void SettleLast() const;
    mutable PolyCoefs last_;
    mutable int lastDegree_ = 0;
    mutable bool lastPending_ = false;
    double lastP1_ = 0;
    double lastP2_ = 0;
};

// Whether a transformation delivered a usable function.
bool Transformed(const TransformResult& r);

// The points at which a form is checked against direct transformations: the rectangle's centre
// and its four corners.
std::array<std::array<double, 2>, 5> FormCheckPoints(const ParamRectangle& rect);

}  // namespace vorelin
