#pragma once

// Schemes built block by block, for the tests and benchmarks.

#include <cstdint>
#include <initializer_list>

#include "core/state.h"

namespace vorelin::testing {

// Appends a block with its numerator and denominator in ascending powers, as the model keeps
// them; returns its number.
inline int AddBlock(SchemeModel& model, int from, int to, BlockKind kind,
                    std::initializer_list<double> num, std::initializer_list<double> den) {
    const int i = ++model.BlockCount;
    model.Blocks[i] = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), kind};
    int k = 1;
    for (const double c : num)
        model.Coef[NumeratorRow(i)][k++] = c;
    k = 1;
    for (const double c : den)
        model.Coef[DenominatorRow(i)][k++] = c;
    return i;
}

// Coefficient k (1..6, of p^(k-1)) of the denominator of a block.
inline CoefRef DenOfBlock(int block, int k) {
    return {static_cast<std::int16_t>(DenominatorRow(block)), static_cast<std::int16_t>(k)};
}

class SchemeBuilder {
  public:
    SchemeBuilder& Add(int from, int to, BlockKind kind, std::initializer_list<double> num = {1},
                       std::initializer_list<double> den = {1}) {
        AddBlock(model_, from, to, kind, num, den);
        return *this;
    }
    int Count() const { return model_.BlockCount; }
    SchemeModel Build(int input, int output) {
        model_.InputNode = static_cast<std::int16_t>(input);
        model_.OutputNode = static_cast<std::int16_t>(output);
        return model_;
    }

  private:
    SchemeModel model_;
};

// 87 blocks over 41 nodes: a chain of gains with three lags, every node fed back from three
// nodes on by an inverter or a gain, forward links seven nodes on, and an integrator before the
// output. The loops interlace so thoroughly that the rules never get the list down to one block.
inline SchemeModel InterlacedLadder() {
    SchemeBuilder b;
    for (int node = 1; node < 40; ++node) {
        if (node % 13 == 5)
            b.Add(node, node + 1, BlockKind::Linear, {2}, {1 + node / 10.0, 1});
        else
            b.Add(node, node + 1, BlockKind::Linear, {0.9 + node / 100.0});
    }
    for (int node = 1; node + 3 < 40; ++node) {
        if (node % 2 == 0)
            b.Add(node + 3, node, BlockKind::Inverter);
        else
            b.Add(node + 3, node, BlockKind::Linear, {0.2 + node / 200.0});
    }
    for (int node = 2; node + 7 < 40; node += 3)
        b.Add(node, node + 7, BlockKind::Linear, {0.05});
    b.Add(40, 41, BlockKind::Linear, {3}, {0, 1});
    return b.Build(1, 41);
}

// A chain of gains from node 1 to node last with a lag 1.5 / (1 + tau p) at every eighth node,
// every node fed back from three nodes on (inverters and gains by turns), forward links seven
// nodes on from every second node, then the lag 3 / (1 + p) and a gain to the output: the rules
// cannot reduce it, the node equations give a function of degree 1 + (lags in the chain).
// last = 27 gives 60 blocks and degree 4. Block 5's gain and the p^1 coefficient of block 4's
// denominator (which makes that gain a lag) span a region with a curved border across
// -5..5 x -5..5: stable above it, unstable below.
inline SchemeModel LagLadder(int last) {
    SchemeBuilder b;
    for (int node = 1; node < last; ++node) {
        if (node % 8 == 3)
            b.Add(node, node + 1, BlockKind::Linear, {1.5}, {1, 0.4 + node / 20.0});
        else
            b.Add(node, node + 1, BlockKind::Linear, {1.1 + node / 100.0});
    }
    for (int node = 1; node + 3 < last; ++node) {
        if (node % 2 == 0)
            b.Add(node + 3, node, BlockKind::Inverter);
        else
            b.Add(node + 3, node, BlockKind::Linear, {0.2 + node / 200.0});
    }
    for (int node = 2; node + 7 < last; node += 2)
        b.Add(node, node + 7, BlockKind::Linear, {0.05});
    b.Add(last, last + 1, BlockKind::Linear, {3}, {1, 1});
    b.Add(last + 1, last + 2, BlockKind::Linear, {0.8});
    return b.Build(1, last + 2);
}

}  // namespace vorelin::testing
