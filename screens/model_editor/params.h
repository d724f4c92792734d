#pragma once

// The model editor's parameter step: the person selects Linear and MacroBlock blocks with the
// arrow keys, types the coefficients of a linear block, loads a macro into a macro-block, or
// in binding mode points at the coefficients an analysis is to vary.

#include "screens/screen_context.h"

namespace vorelin {

// Runs until F2 finds every linear block with a non-zero numerator and denominator row; the
// scheme must hold at least one selectable block. Ends with the lower panel cleared and write
// mode 0.
void ParameterStep(ScreenContext& ctx);

// The first Linear block whose numerator or denominator row is all zero is shown with message
// 20, the scheme editor's marker is put on it and its frame flashes; returns its number, 0 when
// there is none. Leaves write mode 3 and colour 15.
int ReportLinearBlockWithZeroRow(ScreenContext& ctx);

}  // namespace vorelin
