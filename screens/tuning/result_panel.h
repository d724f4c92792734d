#pragma once

// The panel that stays over the tuned graph after a run until a key: each tuned coefficient
// with its start and end value, the final deviation, the evaluations and why the search ended.

#include "analysis/optimisation/optimisation.h"
#include "screens/screen_context.h"

namespace vorelin {

// What the final deviation measures: the sum of |desired - computed| over the desired points,
// or the sum of the requirements' relative violations.
enum class DeviationKind { DesiredPoints, Requirements };

struct RunSummary {
    int count = 0;
    OptPoint start;
    OptPoint end;
    DeviationKind kind = DeviationKind::DesiredPoints;
    bool computed = true;  // false: not even the best point could be computed
    double deviation = 0;
    int evaluations = 0;
    SearchEnd reason = SearchEnd::Budget;
};

// Coefficients are named as the binding lines of the model editor name them
// (ctx.state.bindings.OptParam). The picture under the panel is back when it returns.
void ShowRunResult(ScreenContext& ctx, const RunSummary& summary);

}  // namespace vorelin
