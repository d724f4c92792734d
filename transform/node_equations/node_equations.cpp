/*
 * Builds the polynomial system, samples its two determinants on circles and turns the interpolated
 * coefficients into a numerator and denominator. Checks run from cheap to costly: the structural
 * degree bound, then one circle, then all circles, and the first that settles a failure returns
 * its status. Shared block denominators are divided out on the sampled circles, after which the
 * coefficients are picked afresh. The degrees are therefore final only after that step.
 */
#include "transform/node_equations/node_equations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "transform/node_equations/circle_sampling.h"
#include "transform/node_equations/exact_division.h"
#include "transform/node_equations/node_system.h"

namespace vorelin {

using node_equations::BlockPoly;
using node_equations::Circle;
using node_equations::Coefficient;
using node_equations::DegreeOf;
using node_equations::NodeSystem;

NodeEquationsResult SolveNodeEquations(const SchemeModel& model) {
    NodeEquationsResult result;
    NodeSystem system;
    if (!system.Build(model)) {
        result.status = NodeEquationsStatus::NotOnPath;
        return result;
    }
    // With the leading coefficients regular, det M has the degree bound exactly, and no common
    // factor can bring it down far enough.
    const int cancellable = system.CancellableDegree();
    if (system.DegreeBound() - cancellable > kMaxDegree && system.ReachesDegreeBound()) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    // A polynomial of degree at most n has n + 1 coefficients, so this count covers both
    // determinants.
    const int count = system.DegreeBound() + 1;
    // The middle circle first: what it shows above rounding is so, and it often decides alone.
    const std::vector<double>& radii = system.Radii();
    const std::size_t middle = radii.size() / 2;
    auto solve = [&system](ExtendedComplex s) { return system.Solve(s); };
    std::vector<Circle> circles{node_equations::SampleCircle(solve, radii[middle], count)};
    const Circle& first = circles.front();
    // The highest coefficient above rounding, -1 when there is none.
    auto highest = [](const std::vector<ExtendedReal>& coefs, ExtendedReal noise) {
        int k = static_cast<int>(coefs.size()) - 1;
        while (k >= 0 && std::abs(coefs[static_cast<std::size_t>(k)]) <= noise)
            --k;
        return k;
    };
    // Only the denominator is tested here: a vanishing numerator is a valid zero function.
    if (first.empty || highest(first.den, first.denNoise) < 0) {
        result.status = NodeEquationsStatus::Singular;
        return result;
    }
    // Even if everything cancellable went, the degree would stay too high: with a limit of 20 and
    // 3 cancellable, degree 24 fails here, while 23 goes on.
    if (highest(first.den, first.denNoise) - cancellable > kMaxDegree ||
        highest(first.num, first.numNoise) - cancellable > kMaxDegree) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    // Appending can reallocate the vector, so the reference first must not be read from here on.
    for (std::size_t i = 0; i < radii.size(); ++i) {
        if (i != middle)
            circles.push_back(node_equations::SampleCircle(solve, radii[i], count));
    }
    std::vector<Coefficient> den = node_equations::BestCoefficients(circles, true);
    std::vector<Coefficient> num = node_equations::BestCoefficients(circles, false);
    const std::vector<BlockPoly> shared =
        cancellable > 0 && DegreeOf(den) >= 0
            ? node_equations::SharedBlockDenominators(system.Denominators(), num, den)
            : std::vector<BlockPoly>{};
    if (!shared.empty()) {
        int sharedDegree = 0;
        for (const BlockPoly& f : shared)
            sharedDegree += f.degree;
        // Taken before den and num are replaced below, since they need the degrees from before the
        // division.
        const int reducedDen = DegreeOf(den) - sharedDegree;
        const int reducedNum = DegreeOf(num) - sharedDegree;
        for (Circle& c : circles)
            node_equations::DivideOnCircle(c, shared);
        den = node_equations::BestCoefficients(circles, true);
        num = node_equations::BestCoefficients(circles, false);
        // The quotients' degrees are known; above them only rounding is left.
        for (std::size_t k = 0; k < den.size(); ++k) {
            if (static_cast<int>(k) > reducedDen)
                den[k].mantissa = 0;
            if (static_cast<int>(k) > reducedNum)
                num[k].mantissa = 0;
        }
    }
    const int denDeg = DegreeOf(den);
    const int numDeg = DegreeOf(num);
    if (denDeg < 0) {
        result.status = NodeEquationsStatus::Singular;
        return result;
    }
    // The earlier checks assumed full cancellation; this one judges what really cancelled.
    if (denDeg > kMaxDegree || numDeg > kMaxDegree) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    // The determinants' own scale, unless it leaves the range of the reals.
    long top = LONG_MIN;
    // Finds the binary exponent of the denominator's largest coefficient.
    for (const Coefficient& c : den) {
        if (c.mantissa != 0)
            top = std::max(top, std::ilogb(c.mantissa) + static_cast<long>(c.exponent));
    }
    // With top = 950 the shift is -950, bringing the largest denominator coefficient into [1, 2).
    // The numerator gets the same shift, so the ratio is unchanged.
    const long shift = std::abs(top) > 900 ? -top : 0;
    auto value = [&](const Coefficient& c) {
        return static_cast<double>(std::ldexp(c.mantissa, static_cast<int>(c.exponent + shift)));
    };

    EquivalentTF& tf = result.tf;
    // A zero numerator has degree -1 and is stored as degree 0 with one zero coefficient.
    tf.NumDeg = static_cast<std::int16_t>(std::max(numDeg, 0));
    tf.DenDeg = static_cast<std::int16_t>(denDeg);
    // Ascending from 0 becomes descending from 1: for degree 2, Num[1] takes num[2] and Num[3]
    // takes num[0].
    for (int i = 1; i <= tf.NumDeg + 1; ++i)
        tf.Num[i] = value(num[static_cast<std::size_t>(tf.NumDeg + 1 - i)]);
    for (int i = 1; i <= tf.DenDeg + 1; ++i)
        tf.Den[i] = value(den[static_cast<std::size_t>(tf.DenDeg + 1 - i)]);
    return result;
}

}  // namespace vorelin
