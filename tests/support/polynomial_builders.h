#pragma once

// Polynomials for the tests and benchmarks, written the way people write them:
// coefficient lists in descending powers, or their roots.

#include <complex>
#include <cstdint>
#include <vector>

#include "core/state.h"

namespace vorelin::testing {

// Descending coefficients into the 1-based store.
inline PolyCoefs ToPolyCoefs(const std::vector<double>& descending) {
    PolyCoefs c;
    for (std::size_t i = 0; i < descending.size() && i < static_cast<std::size_t>(kPolyCoefs); ++i)
        c[static_cast<int>(i) + 1] = descending[i];
    return c;
}

// The monic polynomial with the given roots, descending powers (conjugate pairs give real
// coefficients).
inline std::vector<double> WithRoots(const std::vector<std::complex<double>>& roots) {
    std::vector<std::complex<double>> c{1.0};
    for (const auto& root : roots) {
        c.push_back(0.0);
        for (std::size_t i = c.size() - 1; i >= 1; --i)
            c[i] -= root * c[i - 1];
    }
    std::vector<double> real;
    for (const auto& v : c)
        real.push_back(v.real());
    return real;
}

// The same, in the 1-based store.
inline PolyCoefs PolyCoefsWithRoots(const std::vector<std::complex<double>>& roots) {
    return ToPolyCoefs(WithRoots(roots));
}

// num / den, both in descending powers, as the transformation leaves them.
inline EquivalentTF Tf(const std::vector<double>& num, const std::vector<double>& den) {
    EquivalentTF tf;
    tf.Num = ToPolyCoefs(num);
    tf.Den = ToPolyCoefs(den);
    tf.NumDeg = static_cast<std::int16_t>(num.size() - 1);
    tf.DenDeg = static_cast<std::int16_t>(den.size() - 1);
    return tf;
}

}  // namespace vorelin::testing
