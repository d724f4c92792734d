#pragma once

// The root distribution: the roots of the characteristic polynomial at 25 equally spaced values
// of one block coefficient.

#include <functional>

#include "core/state.h"
#include "transform/transform_scheme.h"

namespace vorelin {

struct RootLocusResult {
    // Table, counts, step 1 current, the distance between steps, the range and the limits of
    // the common scale (widened by 1 each way where a range is empty; -1..1 without any root).
    RootLocus locus;
    // The parameter value of each step.
    IndexedArray<double, 1, kRootSteps> values;
    // The transformation at the last value.
    TransformResult last;
    // Steps whose function or roots leave the range of real numbers (they have no roots).
    int outOfRangeSteps = 0;
};

// The parameter value of step k = 1..25 of the interval [pmin, pmax]: the ends exactly, the
// others weighted between them, so that a value a sum of steps would miss by rounding (0 in the
// middle of -1..1, where a bound leading coefficient of 1e-16 would add a root near -1e16 and
// squash every other step onto one point of the common scale) comes out exact.
double RootStepValue(double pmin, double pmax, int k);

// Writes each value into the bound coefficient of a copy of the model and transforms it: every
// step has the roots of its own transformation, also where the scheme's structure changes with
// the value. A step whose transformation fails (also by leaving the range of real numbers), whose
// denominator is zero throughout, or with a root beyond the range of real numbers, has no roots.
// beforeStep (may be empty) is called with k = 1..25 before step k is computed.
RootLocusResult ComputeRootLocus(const SchemeModel& model, CoefRef param, double pmin, double pmax,
                                 const std::function<void(int)>& beforeStep = {});

}  // namespace vorelin
