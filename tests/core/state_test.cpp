/*
 * Checks the node numbering of the scheme, the values a state starts from and the clearing of
 * coefficient rows. Each test builds its own data and relies on no other test.
 */
#include "core/state.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

TEST(State, NodeGeometryAndNames) {
    EXPECT_EQ(NodeAt(456, 306), 100);
    // Numbers run through ten letters, A to K without J, for each digit: K9 is 9 * 10 + 10 = 100.
    EXPECT_EQ(NodeName(100), "K9");
    EXPECT_EQ(NodeName(11), "A1");
    EXPECT_EQ(NodeName(10), "K0");
    EXPECT_EQ(NodeName(0), "");
    for (int n = 1; n <= kNodeCount; ++n) {
        EXPECT_EQ(NodeAt(NodePosition(n)), n);
    }
    EXPECT_EQ(NodePosition(1), (PixelPos{24, 18}));
}

TEST(State, StartValues) {
    State s;
    // Values unlike the start values go in first, so that a field the reset leaves alone shows up.
    s.model.BlockCount = 3;
    s.settings.FreqKind = FrequencyKind::AmplitudeFrequency;
    s.Transformed = 1;
    s.bindings.RootParam = {5, 2};
    InitialiseState(s);
    EXPECT_EQ(s.model.BlockCount, 0);
    EXPECT_EQ(s.model.InputNode, 0);
    EXPECT_EQ(s.model.OutputNode, 0);
    EXPECT_EQ(s.Transformed, 0);
    EXPECT_EQ(s.settings.FreqKind, FrequencyKind::AmplitudePhase);
    EXPECT_EQ(s.settings.InputKind, InputKind::Step);
    EXPECT_EQ(s.settings.OptMethod, SearchMethod::Rosenbrock);
    EXPECT_EQ(s.settings.OutputForm, OutputForm::Picture);
    EXPECT_EQ(s.settings.SimTime, 0.0);
    EXPECT_FALSE(s.bindings.RootParam.IsBound());
}

TEST(State, ClearCoefficientsTouchesOnlyTheFirstBlocks) {
    SchemeModel m;
    for (int r = 1; r <= kCoefRows; ++r)
        m.Coef[r][1] = r;
    ClearCoefficients(m, 2);
    EXPECT_EQ(m.Coef[1][1], 0);
    EXPECT_EQ(m.Coef[2][1], 0);
    EXPECT_EQ(m.Coef[3][1], 3);
    // Block i owns rows i and 100 + i, so clearing two blocks empties 1, 2, 101 and 102.
    EXPECT_EQ(m.Coef[101][1], 0);
    EXPECT_EQ(m.Coef[102][1], 0);
    EXPECT_EQ(m.Coef[103][1], 103);
}

}  // namespace
}  // namespace vorelin
