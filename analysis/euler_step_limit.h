#pragma once

// Whether Euler's method with a given step keeps a stable model stable: each mode e^(lambda t)
// becomes (1 + h lambda)^k, which decays only while |1 + h lambda| < 1.

#include <optional>

#include "core/state.h"

namespace vorelin {

// For a model whose roots all lie in the left half-plane and some root lambda of which has
// |1 + step * lambda| >= 1: the largest step below which every mode decays, the least of
// -2 Re(lambda) / |lambda|^2. Nothing otherwise (the step is small enough, the model is not
// stable, or its denominator is zero throughout).
std::optional<double> EulerStepLimitExceeded(const EquivalentTF& tf, double step);

}  // namespace vorelin
