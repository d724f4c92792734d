#pragma once

// Binding block coefficients as the variable parameters of an analysis: which binding a
// BindingMode fills, how the mode steps on, and how a binding reads on screen and on paper.

#include <array>
#include <string>

#include "core/state.h"

namespace vorelin {

// Binds `ref` to the parameter that bindings.ParamSelectMode names and steps the mode on
// (the stability region's two alternate, the tuning's five go round). Returns the line of the upper
// panel that shows the binding, or 0 when the mode binds nothing.
int BindCoefficient(ParameterBindings& bindings, CoefRef ref);

// The bindings the upper panel lists for a mode, line by line (1..5).
struct BindingLines {
    int count = 0;
    std::array<CoefRef, 5> refs{};
};
BindingLines BindingsShownFor(const ParameterBindings& bindings);

// "A0   B0    P2": the block's node names and the coefficient; empty when `ref` is unbound.
std::string BindingText(const SchemeModel& model, CoefRef ref);
// "A0-B0 Q2": the same in short, for naming an analysis picture's axes and parameter; empty
// when `ref` is unbound.
std::string BindingShortText(const SchemeModel& model, CoefRef ref);
// "### A0-B0 ###" for the printed coefficient listing; empty when `ref` is unbound.
std::string BindingPrinterText(const SchemeModel& model, CoefRef ref);

}  // namespace vorelin
