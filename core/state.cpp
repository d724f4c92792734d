/*
 * Resets parts of the shared state and maps node numbers to grid pixels and names, on a grid of
 * ten columns by ten rows with cells 48 pixels wide and 32 high.
 */
#include "core/state.h"

namespace vorelin {

void InitialiseState(State& state) {
    state = State{};
}

// Node 23 has r = 2 and c = 2, so its centre is (120, 82); NodeAt(120, 82) gives 2 * 10 + 2 + 1 =
// 23 again.
PixelPos NodePosition(int node) {
    const int r = (node - 1) / 10;
    const int c = (node - 1) % 10;
    return PixelPos{static_cast<std::int16_t>(24 + 48 * c), static_cast<std::int16_t>(18 + 32 * r)};
}

int NodeAt(int x, int y) {
    return (y / 32) * 10 + (x / 48) + 1;
}

std::string NodeName(int node) {
    if (node < 1 || node > kNodeCount)
        return {};
    static constexpr char kColumns[] = "ABCDEFGHIK";
    const int r = (node - 1) / 10;
    const int c = (node - 1) % 10;
    return {kColumns[c], static_cast<char>('0' + r)};
}

void ClearBindings(ParameterBindings& bindings) {
    bindings.RootParam = {};
    bindings.StabParam1 = {};
    bindings.StabParam2 = {};
    bindings.OptParam.Fill(CoefRef{});
}

void ClearCoefficients(SchemeModel& model, int n) {
    for (int i = 1; i <= n && i <= kMaxBlocks; ++i) {
        model.Coef[NumeratorRow(i)].Fill(0.0);
        model.Coef[DenominatorRow(i)].Fill(0.0);
    }
}

}  // namespace vorelin
