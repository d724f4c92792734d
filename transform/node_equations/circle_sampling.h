#pragma once

// A determinant's coefficients from its values on circles around the origin: the values at
// count points of a circle interpolated by a discrete Fourier transform, with a bound of what
// rounding leaves in the coefficients, and each coefficient taken from the circle on which that
// bound is smallest beside it.

#include <vector>

#include "transform/complex_arithmetic.h"
#include "transform/node_equations/bordered_lu.h"

namespace vorelin::node_equations {

// Coefficients (ascending, scaled by radius^k) of a real polynomial from its values at the
// points radius * w^j, j = 0..count-1, of which only j = 0..count/2 are given (the others are
// their conjugates).
std::vector<ExtendedReal> Interpolate(const std::vector<ExtendedComplex>& values, int count);

// One circle's interpolated coefficients (ascending, times radius^k, times 2^-exponent) and
// the size of what rounding leaves in them.
struct Circle {
    ExtendedReal radius = 1;
    int count = 0;
    std::vector<PointValue> points;  // at radius * w^j, j = 0..count/2
    int exponent = 0;
    std::vector<ExtendedReal> den;
    std::vector<ExtendedReal> num;
    ExtendedReal denNoise = 0;
    ExtendedReal numNoise = 0;
    bool empty = true;  // both determinants zero at every point
};

// radius * w^j, w = exp(2 pi i / count).
ExtendedComplex PointOnCircle(ExtendedReal radius, int j, int count);

// The circle's coefficients from its point values.
void InterpolateCircle(Circle& circle);

// Samples both determinants (solve: ExtendedComplex -> PointValue) at count points of the circle
// and interpolates them.
template <typename Solve>
Circle SampleCircle(Solve&& solve, ExtendedReal radius, int count) {
    Circle circle;
    circle.radius = radius;
    circle.count = count;
    circle.points.reserve(static_cast<std::size_t>(count / 2 + 1));
    for (int j = 0; j <= count / 2; ++j)
        circle.points.push_back(solve(PointOnCircle(radius, j, count)));
    InterpolateCircle(circle);
    return circle;
}

// Coefficient k, taken from the circle on which rounding leaves the least in it: mantissa times
// two to the exponent, or zero when it vanishes within rounding there.
struct Coefficient {
    ExtendedReal mantissa = 0;
    int exponent = 0;
    ExtendedReal noise = 0;  // what rounding can leave in the mantissa
};

// Of the denominator's determinant or the numerator's.
std::vector<Coefficient> BestCoefficients(const std::vector<Circle>& circles, bool denominator);

// The highest power with a nonzero coefficient; -1 when there is none.
int DegreeOf(const std::vector<Coefficient>& c);

}  // namespace vorelin::node_equations
