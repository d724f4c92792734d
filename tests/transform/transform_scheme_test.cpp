/*
 * Checks how TransformScheme reduces a block scheme to one transfer function: the coefficients,
 * the status, the method and the number of cycles. Schemes are written as text and read by Model,
 * or filled in slot by slot. Scheme coefficients run from the constant term up, but the result
 * stores them from the highest power down, so expected lists read in reverse to the text. Expected
 * functions are given as numbers, taken from the node equations or, for a shared workspace, from a
 * separate transformation.
 */
#include "transform/transform_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_model.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/text_models.h"
#include "tests/transform/node_reference.h"

namespace vorelin {
namespace {

using testing::Model;

// Coefficients in descending powers, as the result stores them.
std::vector<double> Coefs(const PolyCoefs& c, int degree) {
    std::vector<double> v;
    for (int i = 1; i <= degree + 1; ++i)
        v.push_back(c[i]);
    return v;
}

// Compares coefficient by coefficient, so the scale counts as well as the ratio: 4 / (2s^2 + 12s +
// 10) would fail against an expected 2 / (s^2 + 6s + 5).
void ExpectTf(const TransformResult& r, const std::vector<double>& num,
              const std::vector<double>& den) {
    EXPECT_EQ(r.status, TransformStatus::Ok);
    const std::vector<double> gotNum = Coefs(r.tf.Num, r.tf.NumDeg);
    const std::vector<double> gotDen = Coefs(r.tf.Den, r.tf.DenDeg);
    // A wrong degree makes the lengths differ, and the loops below would then index past the
    // shorter vector. ASSERT_EQ leaves only this function, so the caller still goes on to its next
    // case.
    ASSERT_EQ(gotNum.size(), num.size());
    ASSERT_EQ(gotDen.size(), den.size());
    for (std::size_t i = 0; i < num.size(); ++i)
        EXPECT_DOUBLE_EQ(gotNum[i], num[i]) << i;
    for (std::size_t i = 0; i < den.size(); ++i)
        EXPECT_DOUBLE_EQ(gotDen[i], den[i]) << i;
}

TEST(TransformScheme, ReducesTheClassicSchemes) {
    // In the first case 200 / (s + 5000) is divided by 100 above and below, giving 2 / (0.01s +
    // 50). In the second the loop turns 2 / (s + 3) into 2 / (s + 5), and the 1 / (s + 1) ahead of
    // it makes 2 / (s^2 + 6s + 5).
    const struct {
        const char* what;
        const char* text;
        // In the first parallel case s^2 + 3s + 2 is (s + 1)(s + 2) and serves as the common
        // denominator, so the sum is (s + 3) / (s^2 + 3s + 2). With s^2 + 3s + 5 nothing is shared
        // and the denominators are multiplied to degree 3.
        std::vector<double> num, den;  // descending powers
    } cases[] = {
        {"one block, normalised by 100",
         "input A0\noutput B0\nblock A0 B0 linear num 200 den 5000 1",
         {2},
         {0.01, 50}},
        {"inverter feedback",
         "input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 2 den 3 1\n"
         "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline",
         {2},
         {1, 6, 5}},
        {"parallel, one denominator a multiple of the other",
         "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\nblock A0 A1 linear num 1 den 2 3 "
         "1\n"
         "block A1 B1 shortline\nblock B1 B0 shortline",
         {1, 3},
         {1, 3, 2}},
        {"parallel, general form",
         "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\nblock A0 A1 linear num 1 den 5 3 "
         "1\n"
         "block A1 B1 shortline\nblock B1 B0 shortline",
         {1, 4, 6},
         {1, 4, 8, 5}},
        {"a long line passes 1", "input A0\noutput K9\nblock A0 K9 longline", {1}, {1}},
        {"an inverter gives -1", "input A0\noutput B0\nblock A0 B0 inverter", {-1}, {1}},
        {"a macro block is a linear block",
         "input A0\noutput B0\nblock A0 B0 macro num 3 den 0 1",
         {3},
         {1, 0}},
        {"interlaced loops",
         "input A0\noutput F0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
         "block C0 D0 linear num 1 den 2 1\nblock D0 E0 linear num 1 den 3 1\n"
         "block E0 F0 linear num 1 den 1\nblock D0 B0 inverter\nblock E0 C0 inverter",
         {1},
         {1, 6, 13, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTf(TransformScheme(Model(c.text)), c.num, c.den);
    }
}

// Both loops run through the block from C0 to D0, so neither stands alone. The count pins the path
// taken: another order of steps could still give 1 / (s^3 + 6s^2 + 13s + 10) and pass the test
// above.
TEST(TransformScheme, InterlacedLoopsTakeSevenCycles) {
    const SchemeModel m = Model(
        "input A0\noutput F0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
        "block C0 D0 linear num 1 den 2 1\nblock D0 E0 linear num 1 den 3 1\n"
        "block E0 F0 linear num 1 den 1\nblock D0 B0 inverter\nblock E0 C0 inverter");
    EXPECT_EQ(TransformScheme(m).TransformCycles, 7);
}

// Two blocks running opposite ways between the same nodes: the editors never build this, the
// reduction meets it as a two-node loop.
SchemeModel TwoNodeLoop(bool lagFirst) {
    // The signal goes from 1 to 2, through the lag 1 / (s + 1) to 3, then out to 4 or back to 2
    // through the gain 2. The flag swaps slots 2 and 3 and leaves the scheme itself the same.
    SchemeModel m;
    m.InputNode = 1;
    m.OutputNode = 4;
    m.BlockCount = 4;
    const Block lag{2, 3, BlockKind::Linear};
    const Block gain{3, 2, BlockKind::Linear};
    m.Blocks[1] = {1, 2, BlockKind::Linear};
    m.Blocks[2] = lagFirst ? lag : gain;
    m.Blocks[3] = lagFirst ? gain : lag;
    m.Blocks[4] = {3, 4, BlockKind::Linear};
    // Coefficient rows belong to a slot, so they have to follow the swap; with fixed indices the
    // lag and the gain would trade values.
    const int lagIndex = lagFirst ? 2 : 3;
    const int gainIndex = lagFirst ? 3 : 2;
    for (const int unit : {1, 4}) {
        m.Coef[NumeratorRow(unit)][1] = 1;
        m.Coef[DenominatorRow(unit)][1] = 1;
    }
    m.Coef[NumeratorRow(lagIndex)][1] = 1;
    m.Coef[DenominatorRow(lagIndex)][1] = 1;
    m.Coef[DenominatorRow(lagIndex)][2] = 1;
    m.Coef[NumeratorRow(gainIndex)][1] = 2;
    m.Coef[DenominatorRow(gainIndex)][1] = 1;
    return m;
}

// The feedback is added, so the loop gives 1 / (s + 1) / (1 - 2 / (s + 1)) = 1 / (s - 1). Taking
// the gain for the forward block would give 2(s + 1) / (s - 1), so going by table position would
// fail one of the two calls.
TEST(TransformScheme, ALoopIsClosedTheWayItsSignalsRunWhateverTheTableOrder) {
    ExpectTf(TransformScheme(TwoNodeLoop(true)), {1}, {1, -1});
    ExpectTf(TransformScheme(TwoNodeLoop(false)), {1}, {1, -1});
}

// Each block is 1 / (1 + s^5): four in series reach degree 20, which is still accepted, and a
// fifth makes 25.
TEST(TransformScheme, DegreeLimitOfTwenty) {
    std::string text = "input A0\noutput E0\n";
    const char* nodes[] = {"A0", "B0", "C0", "D0", "E0", "F0"};
    for (int i = 0; i < 4; ++i) {
        text += std::string("block ") + nodes[i] + " " + nodes[i + 1] +
                " linear num 1 den 1 0 0 0 0 1\n";
    }
    const TransformResult four = TransformScheme(Model(text));
    EXPECT_EQ(four.status, TransformStatus::Ok);
    EXPECT_EQ(four.OrderOverflow, 0);
    EXPECT_EQ(four.tf.DenDeg, 20);

    text += "block E0 F0 linear num 1 den 1 0 0 0 0 1\n";
    // The output has to move with the added block. Left at E0, the block to F0 would be a branch
    // into a node nothing leaves, not a fifth factor.
    text.replace(text.find("output E0"), 9, "output F0");
    const TransformResult five = TransformScheme(Model(text));
    EXPECT_EQ(five.status, TransformStatus::OrderOverflow);
    EXPECT_EQ(five.OrderOverflow, 1);
}

TEST(TransformScheme, IrreducibleSchemesEndInTheCycleLimit) {
    // A branch that ends in a node nothing leaves keeps two entries alive.
    const TransformResult r = TransformScheme(Model(
        "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1\n"
        "block C0 C1 linear num 1 den 1"));
    EXPECT_EQ(r.status, TransformStatus::CycleLimit);
    // One more than the 100 cycles a finished run may report, so giving up cannot be mistaken for
    // success in the last cycle.
    EXPECT_EQ(r.TransformCycles, 101);
    EXPECT_EQ(r.OrderOverflow, 0);
}

// 94 unit blocks in a chain, then the interlaced loops: the loops need the summing point moved
// to a node numbered after the chain, so the last junction is joined in cycle 100.
SchemeModel LateInterlacedLoops(BlockKind first) {
    SchemeModel m;
    auto add = [&](int from, int to, BlockKind kind, double num, std::vector<double> den) {
        const int i = ++m.BlockCount;
        m.Blocks[i] = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), kind};
        m.Coef[NumeratorRow(i)][1] = num;
        for (std::size_t k = 0; k < den.size(); ++k) {
            m.Coef[DenominatorRow(i)][static_cast<int>(k) + 1] = den[k];
        }
    };
    for (int node = 1; node <= 94; ++node) {
        add(node, node + 1, node == 1 ? first : BlockKind::Linear, 1, {1});
    }
    add(95, 96, BlockKind::Linear, 1, {1, 1});
    add(96, 97, BlockKind::Linear, 1, {2, 1});
    add(97, 98, BlockKind::Linear, 1, {3, 1});
    add(98, 99, BlockKind::Linear, 1, {1});
    // The inverters get a zero numerator and no denominator, so their kind alone has to supply the
    // -1 that closes both loops.
    add(97, 95, BlockKind::Inverter, 0, {});
    add(98, 96, BlockKind::Inverter, 0, {});
    m.InputNode = 1;
    m.OutputNode = 99;
    return m;
}

TEST(TransformScheme, LastJunctionInCycleHundred) {
    // The one entry left after the last cycle is the function, whatever its kind; a function
    // delivered never reports more than 100 cycles.
    const TransformResult linear = TransformScheme(LateInterlacedLoops(BlockKind::Linear));
    EXPECT_EQ(linear.TransformCycles, 100);
    EXPECT_EQ(linear.status, TransformStatus::Ok);
    EXPECT_EQ(linear.method, TransformMethod::Rules);
    EXPECT_EQ(Coefs(linear.tf.Den, linear.tf.DenDeg), (std::vector<double>{1, 6, 13, 10}));
    EXPECT_EQ(Coefs(linear.tf.Num, linear.tf.NumDeg), (std::vector<double>{1}));

    const TransformResult inverter = TransformScheme(LateInterlacedLoops(BlockKind::Inverter));
    EXPECT_EQ(inverter.TransformCycles, 100);
    EXPECT_EQ(inverter.status, TransformStatus::Ok);
    EXPECT_EQ(Coefs(inverter.tf.Den, inverter.tf.DenDeg), (std::vector<double>{1, 6, 13, 10}));
    // Slot 1 still carries the coefficients 1 / 1 here, so the minus sign can come only from the
    // block's kind.
    EXPECT_EQ(Coefs(inverter.tf.Num, inverter.tf.NumDeg), (std::vector<double>{-1}));
}

TEST(TransformScheme, SchemesWithoutAStartAreRefused) {
    // An empty table is told apart from one where no block leaves the input. The last scheme names
    // no input node and is refused like the second, although its block does reach the output.
    EXPECT_EQ(TransformScheme(Model("input A0\noutput B0")).status, TransformStatus::NoBlocks);
    EXPECT_EQ(TransformScheme(Model("input A0\noutput B0\nblock C0 B0 inverter")).status,
              TransformStatus::NoInputBlock);
    EXPECT_EQ(TransformScheme(Model("output B0\nblock A0 B0 inverter")).status,
              TransformStatus::NoInputBlock);
}

TEST(TransformScheme, ManyBlocksStraightFromInputToOutputTerminate) {
    // The editors never build this (one block per pair of nodes), but a file can carry it.
    SchemeModel m;
    // Each block fits both the first and the last place, so ordering the list must not keep
    // swapping them. The gains 1, 2, 3 and 4 add up to 10, and a block lost or counted twice would
    // change that sum.
    m.InputNode = 1;
    m.OutputNode = 2;
    m.BlockCount = 4;
    for (int i = 1; i <= 4; ++i) {
        m.Blocks[i] = {1, 2, BlockKind::Linear};
        m.Coef[NumeratorRow(i)][1] = i;
        m.Coef[DenominatorRow(i)][1] = 1;
    }
    ExpectTf(TransformScheme(m), {10}, {1});
}

// Where the rules as first written went wrong: each scheme's function must be its node
// equations' one, and those the exact rules can reduce stay with the rules.
TEST(TransformScheme, EveryStepKeepsTheSignalsOfTheScheme) {
    // Where byRules is false the method is left open and only the function is checked. In the
    // first case C0 is B0 / (s + 1) and B0 is A0 + 2 C0, so C0 = 1 / (s - 1) and B0 = (s + 1) / (s
    // - 1). D0 = C0 + 3 B0 is then (3s + 4) / (s - 1); a side branch fed by A0 alone would miss
    // the feedback in B0.
    const struct {
        const char* what;
        const char* text;
        bool byRules;
    } cases[] = {
        {"a loop with a side branch at its entry",
         "input A0\noutput D0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
         "block C0 C1 linear num 2 den 1\nblock C1 B1 shortline\nblock B1 B0 shortline\nblock C0 "
         "D0 linear num 1 den 1\n"
         "block B0 D0 linear num 3 den 1",
         false},
        {"a loop with a side branch at its exit",
         "input A0\noutput D0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
         "block C0 C1 linear num 2 den 1\nblock C1 B1 shortline\nblock B1 B0 shortline\nblock C0 "
         "D0 linear num 1 den 1\n"
         "block A0 C0 linear num 0.5 den 2 1",
         false},
        {"a summing move past a branching node",
         "input A0\noutput F0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
         "block C0 D0 linear num 1 den 2 1\nblock D0 E0 linear num 1 den 3 1\n"
         "block E0 F0 linear num 1 den 1\nblock D0 B0 inverter\nblock E0 C0 inverter\n"
         "block B0 F0 linear num 0.5 den 1",
         false},
        {"a block from the input to itself",
         "input A0\noutput C0\nblock A0 A0 linear num 0.5 den 2 1\nblock A0 B0 linear num 1 den 1 "
         "1\n"
         "block B0 C0 linear num 3 den 1\nblock C0 A0 inverter",
         true},
        {"a block from an inner node to itself",
         "input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\nblock B0 B0 linear num 0.3 den 1\n"
         "block B0 C0 linear num 1 den 4 1",
         true},
        {"a block from the output to itself",
         "input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\nblock B0 C0 shortline\n"
         "block C0 C0 linear num 1 den 3 1\nblock C0 C1 linear num 0.5 den 1\nblock C1 B1 "
         "shortline\nblock B1 B0 shortline",
         true},
        {"a series join that leaves a block from a node to itself",
         "input A0\noutput D0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
         "block C0 C1 linear num 0.5 den 1\nblock C1 B1 shortline\nblock B1 B0 shortline\nblock B0 "
         "D0 linear num 2 den 5 1",
         true},
    };
    // In the last case, joining the blocks from B0 round to B0 leaves 0.5 / (s + 1) from that node
    // to itself. What enters B0 is divided by 1 - 0.5 / (s + 1), so the function is 2(s + 1) / ((s
    // + 0.5)(s + 5)).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SchemeModel m = Model(c.text);
        const TransformResult r = TransformScheme(m);
        // Ends the whole test on failure, since without a function the error below has nothing to
        // measure.
        ASSERT_EQ(r.status, TransformStatus::Ok);
        EXPECT_LE(testing::WorstRelativeError(m, r.tf), 1e-12);
        if (c.byRules) {
            EXPECT_EQ(r.method, TransformMethod::Rules);
        }
    }
}

TEST(TransformScheme, ABlockFromANodeToItselfDividesWhatEntersIt) {
    // 1 / (s + 1) / (1 - 0.3): the entry into the node is divided by 1 - L.
    ExpectTf(TransformScheme(Model("input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\n"
                                   "block B0 B0 linear num 0.3 den 1\nblock B0 C0 shortline")),
             {1}, {0.7, 0.7});
}

// The common factor is s. With powers descending, dividing by s drops a trailing zero and lowers
// the degree by one, and both polynomials must end in zero for it. So s^2 / s^3 loses the factor
// twice and stops at 1 / s, degrees 0 and 1.
TEST(CancelCommonFactorsP, StopsAtDegreeZero) {
    const struct {
        std::vector<double> num, den;  // descending
        int numDeg, denDeg;            // after cancelling
    } cases[] = {
        {{1, 0}, {1, 1, 0}, 0, 1}, {{1, 0, 0}, {1, 0, 0, 0}, 0, 1},
        {{1, 1}, {1, 0}, 1, 1},     // only the denominator has the factor
        {{0}, {1, 0, 0}, 0, 2},     // a zero numerator stops at once
        {{0, 0, 0}, {0, 0}, 1, 0},  // all zero: stops when one degree reaches 0
    };
    for (const auto& c : cases) {
        EquivalentTF tf;
        tf.NumDeg = static_cast<std::int16_t>(c.num.size() - 1);
        tf.DenDeg = static_cast<std::int16_t>(c.den.size() - 1);
        for (std::size_t i = 0; i < c.num.size(); ++i)
            tf.Num[static_cast<int>(i) + 1] = c.num[i];
        for (std::size_t i = 0; i < c.den.size(); ++i)
            tf.Den[static_cast<int>(i) + 1] = c.den[i];
        CancelCommonFactorsP(tf);
        EXPECT_EQ(tf.NumDeg, c.numDeg);
        EXPECT_EQ(tf.DenDeg, c.denDeg);
    }
}

TEST(TransformScheme, AWorkspaceServesOneSchemeAfterAnother) {
    // Large and small schemes, failing ones among them, through one workspace: each gives what
    // a transformation of its own gives, whatever the one before left in the workspace.
    std::vector<SchemeModel> schemes = {
        testing::InterlacedLadder(),
        Model("input A0\noutput B0\nblock A0 B0 linear num 2 den 3 1"),
        Model("input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\n"
              "block B0 C0 linear num 2 den 3 1\nblock C0 C1 inverter\n"
              "block C1 B1 shortline\nblock B1 B0 shortline"),
        Model("input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 "
              "den 1\nblock C0 C1 shortline\nblock C1 B1 shortline\nblock B1 B0 shortline"),
    };
    // Five denominators of degree 5 exceed the limit of 20, so this scheme fails. So does the loop
    // above it, whose gain of 1 makes 1 - L zero.
    std::string chain = "input A0\noutput F0\n";
    for (const char* link : {"A0 B0", "B0 C0", "C0 D0", "D0 E0", "E0 F0"})
        chain += std::string("block ") + link + " linear num 1 2 den 1 1 1 1 1 1\n";
    schemes.push_back(Model(chain));  // degree 25
    TransformWorkspace workspace;
    // The second round also runs the first scheme after the failing chain.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < schemes.size(); ++k) {
            SCOPED_TRACE(k);
            const TransformResult alone = TransformScheme(schemes[k]);
            const TransformResult reused = TransformScheme(schemes[k], workspace);
            EXPECT_EQ(reused.status, alone.status);
            EXPECT_EQ(reused.method, alone.method);
            EXPECT_EQ(reused.TransformCycles, alone.TransformCycles);
            EXPECT_EQ(reused.OrderOverflow, alone.OrderOverflow);
            EXPECT_EQ(reused.tf.NumDeg, alone.tf.NumDeg);
            EXPECT_EQ(reused.tf.DenDeg, alone.tf.DenDeg);
            // Compared without a tolerance: the same scheme must go through the same steps,
            // whatever the workspace held before.
            EXPECT_EQ(reused.tf.Num, alone.tf.Num);
            EXPECT_EQ(reused.tf.Den, alone.tf.Den);
        }
    }
}

}  // namespace
}  // namespace vorelin
