#pragma once

// All roots of a characteristic polynomial, real and complex.

#include "core/state.h"

namespace vorelin {

// Roots of den (coefficients 1..denDeg + 1, descending powers) at indexes 1..denDeg; every other
// entry is 0. Factors are found one after another (a real root or a quadratic factor), each
// filling the highest free indexes; a complex pair has +Im at the higher index. Zero constant
// terms give roots 0; an all-zero polynomial gives no roots (all entries 0).
// The roots other than the zeros are then refined together on den itself (see RefineRoots), each
// keeping its index. Roots whose geometric mean is far from 1 are found in a variable scaled by a
// power of two, so that they are right across the whole range of double; a root beyond that
// range comes out infinite (see RootsRepresentable). Coefficients that are not finite give no
// roots.
RootSet FindRoots(const PolyCoefs& den, int denDeg);

// Whether roots 1..denDeg are all finite.
bool RootsRepresentable(const RootSet& roots, int denDeg);

// The factor search of FindRoots without the refinement.
RootSet FindRootsUnrefined(const PolyCoefs& den, int denDeg);

}  // namespace vorelin
