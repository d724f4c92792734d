#pragma once

// The scheme's transfer function straight from its node equations: each node's signal is the sum
// of the outputs of the blocks entering it (plus the input signal at the input node), a block's
// output is its function times its start node's signal. Used where the reduction rules cannot
// finish; slower, but it reduces every scheme whose equations have a unique solution.

#include "core/state.h"

namespace vorelin {

enum class NodeEquationsStatus {
    Ok,
    NotOnPath,      // some block lies on no path from the input node to the output node
    Singular,       // the equations have no unique solution (for example a positive unit loop)
    OrderOverflow,  // the function's numerator or denominator is above degree 20
};

struct NodeEquationsResult {
    NodeEquationsStatus status = NodeEquationsStatus::Ok;
    // Numerator and denominator in descending powers, leading coefficients nonzero, coefficients
    // that vanish within rounding exactly zero; not yet normalised by a power of ten.
    EquivalentTF tf;
};

// Every row of the equations is multiplied by the product of the distinct denominators of the
// blocks entering its node, which makes the matrix M(s) polynomial. The function is then
// det(M with the output's column replaced by the input vector) / det(M); both determinants are
// evaluated on a circle, one complex LU factorisation per point, and interpolated. Block
// denominators that divide both determinants (a denominator shared by blocks entering different
// nodes is in several rows) are cancelled before the degree is judged.
NodeEquationsResult SolveNodeEquations(const SchemeModel& model);

}  // namespace vorelin
