/*
 * Checks the step against the roots of the denominator, first stripped of leading zero
 * coefficients so that the degree is the true one; a root outside the open left half-plane ends
 * the check without a result.
 */
#include "analysis/euler_step_limit.h"

#include <cmath>
#include <complex>
#include <limits>

#include "analysis/roots.h"

namespace vorelin {

std::optional<double> EulerStepLimitExceeded(const EquivalentTF& tf, double step) {
    const int count = tf.DenDeg + 1;
    int first = 1;
    while (first <= count && tf.Den[first] == 0)
        ++first;
    if (first > count)
        return std::nullopt;
    PolyCoefs den;
    for (int i = first; i <= count; ++i)
        den[i - first + 1] = tf.Den[i];
    const int degree = count - first;
    const RootSet roots = FindRoots(den, degree);
    double limit = std::numeric_limits<double>::infinity();
    bool exceeded = false;
    for (int i = 1; i <= degree; ++i) {
        const std::complex<double> root(roots.RootRe[i], roots.RootIm[i]);
        // Negated so that a NaN real part is turned away too.
        if (!(root.real() < 0))
            return std::nullopt;
        const double magnitude = std::abs(root);
        // Root -10 gives 20 / 10 / 10 = 0.2; a step of 0.25 gives |1 - 2.5| = 1.5 and exceeds it.
        limit = std::min(limit, -2 * root.real() / magnitude / magnitude);
        if (std::abs(1.0 + step * root) >= 1)
            exceeded = true;
    }
    if (!exceeded || !std::isfinite(limit))
        return std::nullopt;
    return limit;
}

}  // namespace vorelin
