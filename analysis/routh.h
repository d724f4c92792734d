#pragma once

// The Routh criterion on a characteristic polynomial.

#include "core/state.h"

namespace vorelin {

// Whether den (coefficients 1..denDeg + 1, descending powers) has all its roots in the open left
// half-plane. A zero coefficient or a zero first-column element counts as unstable. The
// polynomial is judged with its sign normalised, so -1, -2, -3 counts as stable as 1, 2, 3 does,
// and scaled to a largest coefficient of about 1, so that 1e-30 (1, 1, 1) counts as 1, 1, 1
// does. Coefficients that are not finite count as unstable.
bool RouthStable(const PolyCoefs& den, int denDeg);

}  // namespace vorelin

namespace vorelin {

// The number of roots of den (coefficients 1..denDeg + 1, descending powers) with a positive
// real part, from the sign changes in the first column of Routh's array; roots on the imaginary
// axis are not counted. Leading zero coefficients lower the degree and trailing ones are roots
// at 0. -1 when a coefficient is not finite or every coefficient is zero.
int UnstableRootCount(const PolyCoefs& den, int denDeg);

}  // namespace vorelin
