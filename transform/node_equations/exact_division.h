#pragma once

// Cancelling the block denominators the two determinants share: a denominator shared by blocks
// entering different nodes is in several rows' products, and all but the copies the function
// keeps divide both determinants. Whether a block polynomial divides a determinant is decided
// on the coefficients, within their rounding bounds; the division itself is then done on the
// circles' values, which is as accurate as they are.

#include <optional>
#include <vector>

#include "transform/complex_arithmetic.h"
#include "transform/node_equations/circle_sampling.h"
#include "transform/node_equations/node_system.h"

namespace vorelin::node_equations {

// A determinant's coefficients (ascending) on one scale: c[k] * 2^exponent, each with the bound
// of what rounding can leave in it; no coefficients above the degree.
struct ScaledPoly {
    std::vector<ExtendedReal> c;
    std::vector<ExtendedReal> noise;
    int exponent = 0;
};

ScaledPoly ToScaled(const std::vector<Coefficient>& coefs);

// The quotient of p by the exact block polynomial d when d divides p up to rounding; nullopt
// when it does not (or d's degree is above p's).
std::optional<ScaledPoly> DivideExactly(const ScaledPoly& p, const BlockPoly& d);

// The block denominators that divide both determinants, each as often as it does.
std::vector<BlockPoly> SharedBlockDenominators(const std::vector<BlockPoly>& denominators,
                                               const std::vector<Coefficient>& num,
                                               const std::vector<Coefficient>& den);

// Divides both determinants' values on the circle by the product of the factors and
// interpolates again: dividing the values is as accurate as they are, where dividing the
// coefficients would magnify their errors.
void DivideOnCircle(Circle& circle, const std::vector<BlockPoly>& factors);

}  // namespace vorelin::node_equations
