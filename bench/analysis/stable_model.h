#pragma once

// The model the response benchmarks run on: stable poles, real ones and lightly damped pairs.

#include <complex>
#include <cstdint>
#include <vector>

#include "core/state.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {

// `degree` poles in all, lightly damped pairs first and real poles at -1.5 for the rest, with
// `numDegree` real zeros.
inline EquivalentTF StableModel(int degree, int numDegree) {
    std::vector<std::complex<double>> poles;
    for (int k = 0; static_cast<int>(poles.size()) + 2 <= degree; ++k) {
        poles.push_back({-0.2 - 0.1 * k, 0.5 + 0.4 * k});
        poles.push_back({-0.2 - 0.1 * k, -0.5 - 0.4 * k});
    }
    while (static_cast<int>(poles.size()) < degree)
        poles.push_back(-1.5);
    std::vector<std::complex<double>> zeros;
    for (int k = 0; k < numDegree; ++k)
        zeros.push_back(-0.7 - 0.3 * k);
    EquivalentTF tf;
    tf.Den = testing::PolyCoefsWithRoots(poles);
    tf.DenDeg = static_cast<std::int16_t>(degree);
    tf.Num = testing::PolyCoefsWithRoots(zeros);
    tf.NumDeg = static_cast<std::int16_t>(numDegree);
    return tf;
}

}  // namespace vorelin
