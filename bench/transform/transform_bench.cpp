#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "core/scheme_checks.h"
#include "core/state.h"
#include "tests/support/scheme_builders.h"
#include "transform/node_equations/node_equations.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::SchemeBuilder;

// Ten blocks: a lag, a two-block forward path with an inner feedback loop, an outer loop.
SchemeModel TenBlocks() {
    return SchemeBuilder()
        .Add(11, 12, BlockKind::ShortLine)
        .Add(12, 13, BlockKind::Linear, {20}, {1})
        .Add(13, 14, BlockKind::Linear, {1}, {1, 0.5})
        .Add(14, 15, BlockKind::Linear, {1}, {0, 1})
        .Add(14, 24, BlockKind::Inverter)
        .Add(24, 23, BlockKind::ShortLine)
        .Add(23, 13, BlockKind::ShortLine)
        .Add(15, 5, BlockKind::Inverter)
        .Add(5, 2, BlockKind::LongLine)
        .Add(2, 12, BlockKind::ShortLine)
        .Build(11, 15);
}

// 94 blocks in a chain, then interlaced loops that reduce only after the summing point has been
// moved past every chain node: all 100 blocks, the full 101 cycles.
SchemeModel LateInterlacedLoops() {
    SchemeBuilder b;
    for (int node = 1; node <= 94; ++node)
        b.Add(node, node + 1, BlockKind::Linear);
    b.Add(95, 96, BlockKind::Linear, {1}, {1, 1})
        .Add(96, 97, BlockKind::Linear, {1}, {2, 1})
        .Add(97, 98, BlockKind::Linear, {1}, {3, 1})
        .Add(98, 99, BlockKind::Linear, {1}, {1})
        .Add(97, 95, BlockKind::Inverter)
        .Add(98, 96, BlockKind::Inverter);
    return b.Build(1, 99);
}

// 50 nodes, each with two lines in and two out (to the next node and to the thirteenth next):
// nothing joins in series or in parallel, the list stays long and every one of the 101 cycles
// scans it all. The slowest of the regular schemes tried (rings of 20 to 50 nodes with 2 to 5
// blocks per node, various strides and kinds).
SchemeModel DenseRing() {
    SchemeBuilder b;
    for (int node = 1; node <= 50; ++node) {
        b.Add(node, node % 50 + 1, BlockKind::ShortLine);
        b.Add(node, (node + 12) % 50 + 1, BlockKind::ShortLine);
    }
    return b.Build(1, 26);
}

// 100 random blocks over 25 nodes (a path through all of them, a way back to the input, the rest
// at random), which passes the editors' checks but never reduces: the summing-point moves keep
// creating parallel blocks and loops, so the passes do their full work in many of the 101
// cycles. Among the slowest of some 6000 such schemes tried.
SchemeModel RandomTangle() {
    constexpr int kNodes = 25;
    std::mt19937 random(1657);
    std::set<std::pair<int, int>> joined;
    SchemeBuilder b;
    auto add = [&](int from, int to) {
        if (from == to || joined.count({from, to}) || joined.count({to, from}) ||
            b.Count() == kMaxBlocks) {
            return;
        }
        joined.insert({from, to});
        const unsigned kind = random() % 3;
        const double lag = 1.0 + random() % 5;
        const double p = random() % 2;
        b.Add(from, to,
              kind == 0   ? BlockKind::Linear
              : kind == 1 ? BlockKind::Inverter
                          : BlockKind::ShortLine,
              {1}, {lag, p});
    };
    for (int node = 1; node < kNodes; ++node)
        add(node, node + 1);
    add(kNodes, 1);
    while (b.Count() < kMaxBlocks) {
        const int from = 1 + static_cast<int>(random() % kNodes);
        add(from, 1 + static_cast<int>(random() % kNodes));
    }
    return b.Build(1, kNodes);
}

void Transform(benchmark::State& state, const SchemeModel& model) {
    for (auto _ : state) {
        TransformResult r = TransformScheme(model);
        benchmark::DoNotOptimize(r);
    }
    const TransformResult r = TransformScheme(model);
    state.counters["cycles"] = r.TransformCycles;
    state.counters["status"] = static_cast<double>(r.status);
    state.counters["exitCheck"] = static_cast<double>(CheckSchemeForExit(model).message);
}

void BM_TransformTenBlocks(benchmark::State& state) {
    Transform(state, TenBlocks());
}
void BM_TransformHundredLateLoops(benchmark::State& state) {
    Transform(state, LateInterlacedLoops());
}
void BM_TransformHundredDenseRing(benchmark::State& state) {
    Transform(state, DenseRing());
}

void BM_TransformHundredRandomTangle(benchmark::State& state) {
    Transform(state, RandomTangle());
}

// Fills the builder to 100 blocks over `nodes` nodes: a chain from node 1 to the last, then
// links between random pairs of nodes not yet joined either way. `addBlock(from, to)` puts in
// each link's block.
template <class AddBlock>
void ChainThenRandomLinks(SchemeBuilder& b, int nodes, std::mt19937& random, AddBlock addBlock) {
    std::set<std::pair<int, int>> joined;
    auto link = [&](int from, int to) {
        if (from == to || joined.count(std::minmax(from, to)) || b.Count() == kMaxBlocks)
            return;
        joined.insert(std::minmax(from, to));
        addBlock(from, to);
    };
    for (int node = 1; node < nodes; ++node)
        link(node, node + 1);
    while (b.Count() < kMaxBlocks)
        link(1 + static_cast<int>(random() % nodes), 1 + static_cast<int>(random() % nodes));
}

// 100 blocks over 50 nodes, as users build large schemes: a chain from the input to the output,
// random links forward and back, mostly gains of assorted sizes and a number of first- and
// second-order lags (the function's degree is their total). The rules give up on it; the node
// equations do the work.
SchemeModel HundredMostlyGains(unsigned seed, int lags) {
    constexpr int kNodes = 50;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    SchemeBuilder b;
    int lagsLeft = lags;
    ChainThenRandomLinks(b, kNodes, random, [&](int from, int to) {
        const double gain = (unit(random) < 0.4 ? -1 : 1) * std::pow(10.0, 2 * unit(random) - 1);
        if (lagsLeft > 0 && unit(random) < 0.15) {
            --lagsLeft;
            if (lagsLeft % 2 == 0)
                b.Add(from, to, BlockKind::Linear, {gain}, {1 + 9 * unit(random), 1});
            else
                b.Add(from, to, BlockKind::Linear, {gain}, {1, 0.5 + unit(random), 0.1});
        } else {
            b.Add(from, to, BlockKind::Linear, {gain});
        }
    });
    return b.Build(1, kNodes);
}

// 100 lags of degree 5 over 50 nodes: the determinants' degree bound is in the hundreds, which
// would take hundreds of points on a circle; the leading coefficients show at once that the
// function is above degree 20 (message 22).
SchemeModel HundredFifthOrderLags() {
    constexpr int kNodes = 50;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> size(0.5, 2);
    SchemeBuilder b;
    ChainThenRandomLinks(b, kNodes, random, [&](int from, int to) {
        b.Add(from, to, BlockKind::Linear, {size(random)},
              {size(random), size(random), size(random), size(random), size(random), size(random)});
    });
    return b.Build(1, kNodes);
}

// 100 blocks: a lag, then 49 parallel paths each through a gain and a lag with one shared
// second-order denominator, then another lag. The determinants' degree bound is 102, the
// function's degree 6: the shared denominator cancels 48 times.
SchemeModel HundredSharedLags() {
    constexpr int kPaths = 49;
    constexpr int kJunction = 3 + kPaths;
    SchemeBuilder b;
    b.Add(1, 2, BlockKind::Linear, {2}, {1, 1.5, 0.5});
    for (int path = 0; path < kPaths; ++path) {
        b.Add(2, 3 + path, BlockKind::Linear, {0.5 + path / 50.0});
        b.Add(3 + path, kJunction, BlockKind::Linear, {1, 0.1 * (path % 5)}, {3, 2, 0.4});
    }
    b.Add(kJunction, kJunction + 1, BlockKind::Linear, {1.5}, {1, 0.7, 0.1});
    return b.Build(1, kJunction + 1);
}

void Solve(benchmark::State& state, const SchemeModel& model) {
    for (auto _ : state) {
        NodeEquationsResult r = SolveNodeEquations(model);
        benchmark::DoNotOptimize(r);
    }
    const NodeEquationsResult r = SolveNodeEquations(model);
    state.counters["status"] = static_cast<double>(r.status);
    state.counters["denDeg"] = r.tf.DenDeg;
    state.counters["blocks"] = model.BlockCount;
}

void BM_NodeEquationsInterlacedLadder(benchmark::State& state) {
    Solve(state, testing::InterlacedLadder());
}
void BM_NodeEquationsHundredMostlyGains(benchmark::State& state) {
    Solve(state, HundredMostlyGains(static_cast<unsigned>(state.range(0)),
                                    static_cast<int>(state.range(1))));
}
void BM_NodeEquationsHundredFifthOrderLags(benchmark::State& state) {
    Solve(state, HundredFifthOrderLags());
}
void BM_NodeEquationsHundredSharedLags(benchmark::State& state) {
    Solve(state, HundredSharedLags());
}
void BM_TransformHundredMostlyGains(benchmark::State& state) {
    Transform(state, HundredMostlyGains(static_cast<unsigned>(state.range(0)),
                                        static_cast<int>(state.range(1))));
}

BENCHMARK(BM_TransformTenBlocks);
BENCHMARK(BM_TransformHundredLateLoops);
BENCHMARK(BM_TransformHundredDenseRing);
BENCHMARK(BM_TransformHundredRandomTangle);
BENCHMARK(BM_NodeEquationsInterlacedLadder);
BENCHMARK(BM_NodeEquationsHundredMostlyGains)->Args({11, 4})->Args({12, 8})->Args({13, 12});
BENCHMARK(BM_NodeEquationsHundredFifthOrderLags);
BENCHMARK(BM_NodeEquationsHundredSharedLags);
BENCHMARK(BM_TransformHundredMostlyGains)->Args({11, 4})->Args({12, 8})->Args({13, 12});

}  // namespace
}  // namespace vorelin
