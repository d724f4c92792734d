#include "transform/node_equations/node_equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/scheme_checks.h"
#include "tests/support/scheme_builders.h"
#include "tests/transform/node_reference.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::Complex;
using testing::InterlacedLadder;
using testing::kProbePoints;
using testing::ReferenceAt;
using testing::SchemeBuilder;
using testing::WorstRelativeError;

constexpr double kTolerance = 1e-9;

// ---- Random schemes as the editors let them through -----------------------------------------

class RandomSchemes {
  public:
    explicit RandomSchemes(unsigned seed) : random_(seed) {}

    // A chain through all nodes from the input to the output, more blocks at random between
    // nodes not yet joined (one block per pair, as the editors allow), now and then a block
    // from a node to itself, and sometimes a loop hanging off the scheme that never leads back
    // to the output (the editors' checks let it through).
    SchemeModel Next(bool& dangling) {
        model_ = SchemeModel{};
        joined_.clear();
        const double size = Uniform(0, 1);
        const int nodes = size < 0.45 ? Int(2, 8) : size < 0.85 ? Int(8, 30) : Int(30, 60);
        spread_ = Int(0, 3);
        dynamicShare_ = nodes > 30 ? Uniform(0.02, 0.15) : Uniform(0.05, 0.6);
        std::vector<int> grid(kNodeCount);
        for (int i = 0; i < kNodeCount; ++i)
            grid[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(grid.begin(), grid.end(), random_);
        auto node = [&](int i) { return grid[static_cast<std::size_t>(i)]; };
        for (int i = 0; i + 1 < nodes; ++i)
            Add(node(i), node(i + 1));
        const int extra = Int(0, std::min(kMaxBlocks - nodes + 1, 2 * nodes));
        for (int k = 0; k < extra; ++k) {
            const int from = node(Int(0, nodes - 1));
            Add(from, Uniform(0, 1) < 0.03 ? from : node(Int(0, nodes - 1)));
        }
        dangling = Uniform(0, 1) < 0.03 && model_.BlockCount + 3 <= kMaxBlocks;
        if (dangling) {
            Add(node(Int(0, nodes - 1)), node(nodes));
            Add(node(nodes), node(nodes + 1));
            Add(node(nodes + 1), node(nodes), true);
        }
        model_.InputNode = static_cast<std::int16_t>(node(0));
        model_.OutputNode = static_cast<std::int16_t>(node(nodes - 1));
        return model_;
    }

  private:
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // Magnitudes spread over up to three decades either way.
    double Coefficient() {
        const double magnitude = Uniform(0.5, 2.0) * std::pow(10.0, Uniform(-spread_, spread_));
        return Uniform(0, 1) < 0.3 ? -magnitude : magnitude;
    }

    void Add(int from, int to, bool anotherWay = false) {
        const auto pair = std::minmax(from, to);
        if (model_.BlockCount == kMaxBlocks || (!anotherWay && joined_.count(pair)))
            return;
        joined_.insert(pair);
        const int i = ++model_.BlockCount;
        const double kind = Uniform(0, 1);
        const BlockKind k = kind < 0.45  ? BlockKind::Linear
                            : kind < 0.6 ? BlockKind::Inverter
                            : kind < 0.8 ? BlockKind::ShortLine
                            : kind < 0.9 ? BlockKind::LongLine
                                         : BlockKind::MacroBlock;
        model_.Blocks[i] = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), k};
        if (k != BlockKind::Linear && k != BlockKind::MacroBlock)
            return;
        // Mostly constant gains, some lags up to degree 5, now and then an integrator.
        const bool dynamic = Uniform(0, 1) < dynamicShare_;
        const int denDeg = dynamic ? (Uniform(0, 1) < 0.8 ? Int(1, 2) : Int(3, 5)) : 0;
        const int numDeg = dynamic ? Int(0, denDeg) : 0;
        for (int d = 0; d <= numDeg; ++d)
            model_.Coef[NumeratorRow(i)][d + 1] = Coefficient();
        for (int d = 0; d <= denDeg; ++d)
            model_.Coef[DenominatorRow(i)][d + 1] = std::abs(Coefficient());
        if (dynamic && Uniform(0, 1) < 0.1)
            model_.Coef[DenominatorRow(i)][1] = 0;
    }

    std::mt19937 random_;
    SchemeModel model_;
    std::set<std::pair<int, int>> joined_;
    int spread_ = 0;
    double dynamicShare_ = 0;
};

TEST(NodeEquations, ReduceWhatTheRulesCannot) {
    const SchemeModel m = InterlacedLadder();
    ASSERT_EQ(CheckSchemeForExit(m).message, MessageId::None);
    const TransformResult r = TransformScheme(m);
    ASSERT_EQ(r.status, TransformStatus::Ok);
    EXPECT_EQ(r.method, TransformMethod::NodeEquations);
    EXPECT_EQ(r.OrderOverflow, 0);
    EXPECT_LE(r.TransformCycles, 100);
    EXPECT_LE(WorstRelativeError(m, r.tf), kTolerance);
    // Three lags and the integrator; the integrator's zero constant term exactly zero.
    EXPECT_EQ(r.tf.DenDeg, 4);
    EXPECT_EQ(r.tf.Den[r.tf.DenDeg + 1], 0.0);
    EXPECT_NE(r.tf.Num[r.tf.NumDeg + 1], 0.0);
}

bool SingularEverywhere(const SchemeModel& m) {
    return std::none_of(std::begin(kProbePoints), std::end(kProbePoints),
                        [&](Complex z) { return ReferenceAt(m, z).has_value(); });
}

TEST(NodeEquations, RefuseWhatHasNoUniqueSolution) {
    // A positive unit loop of lines: its nodes' signals are not determined.
    const SchemeModel unitLoop = SchemeBuilder()
                                     .Add(1, 2, BlockKind::ShortLine)
                                     .Add(2, 3, BlockKind::ShortLine)
                                     .Add(3, 13, BlockKind::ShortLine)
                                     .Add(13, 12, BlockKind::ShortLine)
                                     .Add(12, 2, BlockKind::ShortLine)
                                     .Add(3, 4, BlockKind::Linear, {2}, {1, 1})
                                     .Build(1, 4);
    EXPECT_EQ(SolveNodeEquations(unitLoop).status, NodeEquationsStatus::Singular);
    const TransformResult r = TransformScheme(unitLoop);
    EXPECT_EQ(r.status, TransformStatus::Singular);
    EXPECT_EQ(r.OrderOverflow, 0);

    // A loop hanging off the scheme that never leads to the output.
    const SchemeModel dangling = SchemeBuilder()
                                     .Add(1, 2, BlockKind::Linear, {1}, {1, 1})
                                     .Add(2, 3, BlockKind::ShortLine)
                                     .Add(3, 4, BlockKind::ShortLine)
                                     .Add(4, 3, BlockKind::Inverter)
                                     .Build(1, 2);
    EXPECT_EQ(SolveNodeEquations(dangling).status, NodeEquationsStatus::NotOnPath);
}

TEST(NodeEquations, GiveTheRulesFunctionWhereBothApply) {
    // Solved directly, the classic schemes give their functions up to rounding, with no
    // coefficient beyond the true degree.
    const struct {
        const char* what;
        SchemeModel model;
        int numDeg, denDeg;
    } cases[] = {
        {"inverter feedback",
         SchemeBuilder()
             .Add(1, 2, BlockKind::Linear, {1}, {1, 1})
             .Add(2, 3, BlockKind::Linear, {2}, {3, 1})
             .Add(3, 2, BlockKind::Inverter)
             .Build(1, 3),
         0, 2},
        {"parallel blocks",
         SchemeBuilder()
             .Add(1, 2, BlockKind::Linear, {1}, {1, 1})
             .Add(1, 3, BlockKind::Linear, {1}, {5, 3, 1})
             .Add(3, 2, BlockKind::ShortLine)
             .Build(1, 2),
         2, 3},
        {"five lags of degree 5 in series",
         [] {
             SchemeBuilder b;
             for (int node = 1; node <= 4; ++node)
                 b.Add(node, node + 1, BlockKind::Linear, {1}, {1, 0.5, 0, 0, 0, 0.01});
             return b.Build(1, 5);
         }(),
         0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeEquationsResult r = SolveNodeEquations(c.model);
        ASSERT_EQ(r.status, NodeEquationsStatus::Ok);
        EXPECT_EQ(r.tf.NumDeg, c.numDeg);
        EXPECT_EQ(r.tf.DenDeg, c.denDeg);
        EXPECT_LE(WorstRelativeError(c.model, r.tf), kTolerance);
    }

    // One more degree-5 lag: degree 25 is refused.
    SchemeBuilder b;
    for (int node = 1; node <= 5; ++node)
        b.Add(node, node + 1, BlockKind::Linear, {1}, {1, 0.5, 0, 0, 0, 0.01});
    EXPECT_EQ(SolveNodeEquations(b.Build(1, 6)).status, NodeEquationsStatus::OrderOverflow);
}

TEST(NodeEquations, CancelDenominatorsTheDeterminantsShare) {
    // A lag of degree 5, then parallel paths each through a lag with the same denominator, then
    // another lag of degree 5. Every path's node carries the shared denominator in its row, so
    // the determinants share all copies of it but one and have a degree above 20; the function
    // does not.
    const std::initializer_list<double> fifth = {1, 2.2, 1.9, 0.8, 0.17, 0.015};
    const std::initializer_list<double> lastFifth = {1, 0.9, 0.6, 0.2, 0.03, 0.002};
    const std::initializer_list<double> fourth = {2, 3.1, 1.7, 0.4, 0.035};
    const std::initializer_list<double> integratingFourth = {0, 1, 0.6, 0.08, 0.003};
    const std::initializer_list<double> third = {1, 1.5, 0.7, 0.1};
    const struct {
        const char* what;
        SchemeModel model;
        int denDeg;
        bool integrates;
    } cases[] = {
        // 5 + 4 + 4 + 3 + 3 + 5 = 24 in the determinants, 20 in the function.
        {"two paths, each with one more lag of its own",
         SchemeBuilder()
             .Add(1, 2, BlockKind::Linear, {3}, fifth)
             .Add(2, 3, BlockKind::Linear, {1, 0.5}, fourth)
             .Add(2, 4, BlockKind::Linear, {-2}, fourth)
             .Add(3, 5, BlockKind::Linear, {1}, third)
             .Add(4, 6, BlockKind::Linear, {0.5, 1}, {4, 1, 0.25, 0.01})
             .Add(5, 7, BlockKind::ShortLine)
             .Add(6, 7, BlockKind::ShortLine)
             .Add(7, 8, BlockKind::Linear, {1.5}, lastFifth)
             .Build(1, 8),
         20, false},
        // 5 + 3 * 4 + 5 = 22 in the determinants, 14 in the function, with the integrator's
        // zero constant term exactly zero.
        {"three paths through integrating lags",
         SchemeBuilder()
             .Add(1, 2, BlockKind::Linear, {3}, fifth)
             .Add(2, 3, BlockKind::Linear, {1, 0.5}, integratingFourth)
             .Add(2, 4, BlockKind::Linear, {-2, 0.1}, integratingFourth)
             .Add(2, 5, BlockKind::Linear, {0.7}, integratingFourth)
             .Add(3, 6, BlockKind::ShortLine)
             .Add(4, 6, BlockKind::LongLine)
             .Add(5, 6, BlockKind::ShortLine)
             .Add(6, 7, BlockKind::Linear, {1.5}, lastFifth)
             .Build(1, 7),
         14, true},
        // 2 + 49 * 2 + 2 = 102 in the determinants, 6 in the function: the factor cancels 48
        // times.
        {"forty-nine paths through one second-order denominator",
         [] {
             SchemeBuilder b;
             b.Add(1, 2, BlockKind::Linear, {2}, {1, 1.5, 0.5});
             for (int path = 0; path < 49; ++path) {
                 b.Add(2, 3 + path, BlockKind::Linear, {0.5 + path / 50.0});
                 b.Add(3 + path, 52, BlockKind::Linear, {1, 0.1 * (path % 5)}, {3, 2, 0.4});
             }
             b.Add(52, 53, BlockKind::Linear, {1.5}, {1, 0.7, 0.1});
             return b.Build(1, 53);
         }(),
         6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CheckSchemeForExit(c.model).message, MessageId::None);
        const NodeEquationsResult direct = SolveNodeEquations(c.model);
        ASSERT_EQ(direct.status, NodeEquationsStatus::Ok);
        EXPECT_EQ(direct.tf.DenDeg, c.denDeg);
        EXPECT_EQ(direct.tf.Den[direct.tf.DenDeg + 1] == 0.0, c.integrates);
        EXPECT_LE(WorstRelativeError(c.model, direct.tf), kTolerance);
        // Through the transformation as a whole, whichever way it gets there.
        const TransformResult r = TransformScheme(c.model);
        ASSERT_EQ(r.status, TransformStatus::Ok);
        EXPECT_EQ(r.OrderOverflow, 0);
        EXPECT_LE(WorstRelativeError(c.model, r.tf), kTolerance);
    }

    // The same lag five times in series shares its denominator with nothing: degree 25 is
    // refused.
    SchemeBuilder chain;
    for (int node = 1; node <= 5; ++node)
        chain.Add(node, node + 1, BlockKind::Linear, {1}, fifth);
    EXPECT_EQ(SolveNodeEquations(chain.Build(1, 6)).status, NodeEquationsStatus::OrderOverflow);
}

TEST(TransformProperty, EveryFunctionIsTheNodeEquationsOne) {
    RandomSchemes schemes(20261224);
    int total = 0;
    int byRules = 0;
    int byEquations = 0;
    int aboveTwenty = 0;
    int dangling = 0;
    int singular = 0;
    while (total < 2000) {
        bool hasDangling = false;
        const SchemeModel m = schemes.Next(hasDangling);
        if (CheckSchemeForExit(m).message != MessageId::None || FirstLinearBlockWithZeroRow(m) != 0)
            continue;
        ++total;
        SCOPED_TRACE("scheme " + std::to_string(total) + ", " + std::to_string(m.BlockCount) +
                     " blocks");
        const TransformResult r = TransformScheme(m);
        switch (r.status) {
            case TransformStatus::Ok:
                ++(r.method == TransformMethod::Rules ? byRules : byEquations);
                EXPECT_EQ(r.OrderOverflow, 0);
                EXPECT_LE(r.TransformCycles, 100);
                EXPECT_LE(WorstRelativeError(m, r.tf), kTolerance)
                    << "method " << static_cast<int>(r.method) << ", degrees " << r.tf.NumDeg << "/"
                    << r.tf.DenDeg;
                break;
            case TransformStatus::OrderOverflow:
                ++aboveTwenty;
                EXPECT_EQ(r.OrderOverflow, 1);
                break;
            case TransformStatus::CycleLimit:
                // Only a block off every path from the input to the output refuses this way.
                ++dangling;
                EXPECT_TRUE(hasDangling);
                break;
            case TransformStatus::Singular:
                ++singular;
                EXPECT_TRUE(SingularEverywhere(m));
                break;
            default:
                ADD_FAILURE() << "status " << static_cast<int>(r.status);
        }
    }
    const std::string summary =
        "by the rules " + std::to_string(byRules) + ", by the node equations " +
        std::to_string(byEquations) + ", above degree 20 " + std::to_string(aboveTwenty) +
        ", a block off every path " + std::to_string(dangling) + ", singular " +
        std::to_string(singular) + " of " + std::to_string(total);
    RecordProperty("outcomes", summary);
    std::printf("%s\n", summary.c_str());
}

}  // namespace
}  // namespace vorelin
