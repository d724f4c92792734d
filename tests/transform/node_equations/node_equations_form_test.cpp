#include "transform/node_equations/node_equations_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scheme_builders.h"
#include "tests/transform/node_reference.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using testing::LagLadder;
using testing::SchemeBuilder;
using testing::WorstRelativeError;

CoefRef Num(int block, int k) {
    return {static_cast<std::int16_t>(NumeratorRow(block)), static_cast<std::int16_t>(k)};
}
CoefRef Den(int block, int k) {
    return {static_cast<std::int16_t>(DenominatorRow(block)), static_cast<std::int16_t>(k)};
}

SchemeModel WithValues(SchemeModel m, const std::vector<CoefRef>& params, double p1, double p2) {
    const std::array<double, 2> values = {p1, p2};
    const std::size_t count = std::min(params.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CoefRef& ref = params.data()[i];
        m.Coef[ref.row][ref.index] = values[i];
    }
    return m;
}

// Coefficient by coefficient, relative to the largest of the polynomial.
void ExpectSamePolynomial(const PolyCoefs& a, int degA, const PolyCoefs& b, int degB) {
    ASSERT_EQ(degA, degB);
    double largest = 0;
    for (int i = 1; i <= degA + 1; ++i)
        largest = std::max(largest, std::fabs(b[i]));
    for (int i = 1; i <= degA + 1; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9 * largest) << i;
}

// The ladder of 23 blocks (by the node equations), with a sum at its end of 1/(p + q) and
// 1/(p + 2) on two ways: where q = 2 the two denominators are one class of the transformation,
// shared by two rows, and cancel once.
SchemeModel LadderWithTwoWays() {
    SchemeModel m = LagLadder(12);
    const int end = m.OutputNode;
    testing::AddBlock(m, end, 50, BlockKind::Linear, {1}, {0.5, 1});
    testing::AddBlock(m, end, 51, BlockKind::Linear, {1}, {2, 1});
    testing::AddBlock(m, 51, 50, BlockKind::ShortLine, {1}, {1});
    m.OutputNode = 50;
    return m;
}

// The ladder, then two ways through the same lag 1/(p + 3) into different nodes: the lag's
// denominator is in both rows and cancels once from the determinants.
SchemeModel LadderWithSharedLag() {
    SchemeModel m = LagLadder(12);
    const int end = m.OutputNode;
    testing::AddBlock(m, end, 50, BlockKind::Linear, {1}, {3, 1});
    testing::AddBlock(m, end, 51, BlockKind::Linear, {2, 0.5}, {3, 1});
    testing::AddBlock(m, 51, 50, BlockKind::Linear, {0.7}, {1});
    m.OutputNode = 50;
    return m;
}

TEST(NodeEquationsForm, GivesTheTransformationsFunctionAtAnyValues) {
    const SchemeModel ladder = LagLadder(12);
    const SchemeModel interlaced = testing::InterlacedLadder();
    const SchemeModel twoWays = LadderWithTwoWays();
    const int last = twoWays.BlockCount;
    const SchemeModel sharedLag = LadderWithSharedLag();
    const int join = sharedLag.BlockCount;
    const struct {
        const char* what;
        const SchemeModel& model;
        std::vector<CoefRef> params;
    } cases[] = {
        {"a gain", ladder, {Num(5, 1)}},
        {"a lag's time constant", ladder, {Den(3, 2)}},
        {"a gain's p^1, which makes it a lag", ladder, {Den(4, 2)}},
        {"a gain and a lag's constant term", ladder, {Num(6, 1), Den(3, 1)}},
        {"the integrator's p^0 and the last gain", interlaced, {Den(87, 1), Num(86, 1)}},
        {"numerator and denominator of one block", interlaced, {Num(5, 2), Den(5, 1)}},
        {"a denominator at the sum of two ways", twoWays, {Den(last - 2, 1)}},
        {"both denominators of the two ways", twoWays, {Den(last - 2, 1), Den(last - 1, 2)}},
        {"gains after a shared lag", sharedLag, {Num(join - 2, 1), Num(join, 1)}},
    };
    std::mt19937 random(1812);
    std::uniform_real_distribution<double> uniform(-3, 3);
    int compared = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TransformScheme(c.model).method, TransformMethod::NodeEquations);
        const std::optional<NodeEquationsForm> form = NodeEquationsForm::Build(c.model, c.params);
        ASSERT_TRUE(form.has_value());
        std::vector<std::array<double, 2>> values = {{1, 1}, {-1, 1}, {0.5, -2}, {40, 0.01}};
        for (int i = 0; i < 20; ++i)
            values.push_back({uniform(random), uniform(random)});
        for (const auto& v : values) {
            SCOPED_TRACE(::testing::PrintToString(v));
            const SchemeModel at = WithValues(c.model, c.params, v[0], v[1]);
            EquivalentTF tf;
            const NodeEquationsForm::Value value = form->At(v[0], v[1], tf);
            if (value == NodeEquationsForm::Value::Undecided)
                continue;
            const TransformResult direct = TransformScheme(at);
            ASSERT_EQ(value == NodeEquationsForm::Value::Function,
                      direct.status == TransformStatus::Ok);
            ExpectSamePolynomial(tf.Den, tf.DenDeg, direct.tf.Den, direct.tf.DenDeg);
            ExpectSamePolynomial(tf.Num, tf.NumDeg, direct.tf.Num, direct.tf.NumDeg);
            // And against the node equations solved at single points.
            EXPECT_LE(WorstRelativeError(at, tf), 1e-9);
            ++compared;
        }
    }
    EXPECT_GT(compared, 180);
}

TEST(NodeEquationsForm, ALeadingCoefficientThroughZeroDropsTheDegreeAsTheTransformationDoes) {
    // The p^2 coefficient of the ladder's first lag: at 0 the lag is of first order again.
    const SchemeModel ladder = LagLadder(12);
    const std::vector<CoefRef> params = {Den(3, 3)};
    const std::optional<NodeEquationsForm> form = NodeEquationsForm::Build(ladder, params);
    ASSERT_TRUE(form.has_value());
    for (const double q : {0.0, 0.25, -0.25}) {
        SCOPED_TRACE(q);
        const TransformResult direct = TransformScheme(WithValues(ladder, params, q, 0));
        EquivalentTF tf;
        ASSERT_EQ(form->At(q, 0, tf), NodeEquationsForm::Value::Function);
        EXPECT_EQ(tf.DenDeg, q == 0 ? 3 : 4);
        ExpectSamePolynomial(tf.Den, tf.DenDeg, direct.tf.Den, direct.tf.DenDeg);
    }
    // Tiny values: the transformation, with circles out at the lag's huge root, keeps a
    // leading coefficient of 1e-17 and loses one of 1e-30 in rounding; the form agrees with the
    // first and leaves the second to it.
    EquivalentTF tf;
    ASSERT_EQ(form->At(1e-17, 0, tf), NodeEquationsForm::Value::Function);
    const TransformResult tiny = TransformScheme(WithValues(ladder, params, 1e-17, 0));
    ExpectSamePolynomial(tf.Den, tf.DenDeg, tiny.tf.Den, tiny.tf.DenDeg);
    EXPECT_EQ(form->At(1e-30, 0, tf), NodeEquationsForm::Value::Undecided);
    EXPECT_EQ(TransformScheme(WithValues(ladder, params, 1e-30, 0)).tf.DenDeg, 3);
}

TEST(NodeEquationsForm, KnowsWhereABoundDenominatorMeetsAnother) {
    const SchemeModel twoWays = LadderWithTwoWays();
    const int first = twoWays.BlockCount - 2;  // 1/(p + q) beside 1/(p + 2)
    const std::vector<CoefRef> params = {Den(first, 1)};
    std::optional<NodeEquationsForm> form = NodeEquationsForm::Build(twoWays, params);
    ASSERT_TRUE(form.has_value());
    EXPECT_TRUE(form->StructureChangesAt(2, 0));
    EXPECT_FALSE(form->StructureChangesAt(1.999, 0));
    // There the transformation cancels the shared denominator and its degree drops, which the
    // form, holding the structure of other values, does not know.
    const TransformResult at2 = TransformScheme(WithValues(twoWays, params, 2, 0));
    const TransformResult near2 = TransformScheme(WithValues(twoWays, params, 1.999, 0));
    EXPECT_EQ(at2.tf.DenDeg + 1, near2.tf.DenDeg);

    // A gain's p^1 coefficient meets the lines' 1 and the other gains' rows at 0; a bound
    // numerator meets nothing.
    const SchemeModel ladder = LagLadder(12);
    const std::vector<CoefRef> lagOfGain = {Den(4, 2)};
    form = NodeEquationsForm::Build(ladder, lagOfGain);
    ASSERT_TRUE(form.has_value());
    EXPECT_TRUE(form->StructureChangesAt(0, 0));
    EXPECT_FALSE(form->StructureChangesAt(1e-300, 0));
    const std::vector<CoefRef> gain = {Num(4, 1)};
    form = NodeEquationsForm::Build(ladder, gain);
    ASSERT_TRUE(form.has_value());
    EXPECT_FALSE(form->StructureChangesAt(0, 0));
}

TEST(NodeEquationsForm, RefusesWhatTheNodeEquationsCannotStandFor) {
    // A block on no path from the input to the output.
    SchemeModel dangling = LagLadder(12);
    testing::AddBlock(dangling, 3, 60, BlockKind::Linear, {1}, {1});
    const std::vector<CoefRef> params = {Num(5, 1)};
    EXPECT_FALSE(NodeEquationsForm::Build(dangling, params).has_value());
    // Five fifth-order lags in series: degree 25 at every value.
    SchemeBuilder chain;
    for (int node = 1; node <= 5; ++node)
        chain.Add(node, node + 1, BlockKind::Linear, {1}, {1, 0.5, 0, 0, 0, 0.01});
    EXPECT_FALSE(NodeEquationsForm::Build(chain.Build(1, 6), params).has_value());
    EXPECT_FALSE(NodeEquationsForm::Build(LagLadder(12), {}).has_value());
    // A power a gain does not have: on the near circle the corners' values differ by far less
    // than their rounding, which leaves its term without coefficients there.
    const std::vector<CoefRef> absentPower = {Num(1, 5)};
    EXPECT_FALSE(NodeEquationsForm::Build(LagLadder(27), absentPower).has_value());
}

}  // namespace
}  // namespace vorelin
