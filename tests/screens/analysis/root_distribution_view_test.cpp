// The root distribution on a real kernel: the common scale, the marks of each step in their
// colours while the user steps through the values, and the picture taken away or drawn again.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/number_format.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/analysis/root_distribution_view.h"
#include "screens/graph/graph.h"
#include "tests/screens/graph/graph_fixture.h"
#include "tests/screens/model_editor/model_editor_fixture.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;
using graph_test::GraphSession;

// Where a value lies on the plot area, straight from the limits.
int Column(double x, const PlotLimits& l) {
    return static_cast<int>(std::lround(55 + 465 * (x - l.Xmin) / (l.Xmax - l.Xmin)));
}
int Row(double y, const PlotLimits& l) {
    return static_cast<int>(std::lround(315 - 300 * (y - l.Ymin) / (l.Ymax - l.Ymin)));
}

int At(const DisplayFrame& f, int x, int y) {
    return f.pixels[static_cast<std::size_t>(y * f.width + x)];
}

// Descending coefficients into a block's row (ascending powers).
void SetDen(SchemeModel& m, int block, const std::vector<double>& ascending) {
    for (std::size_t k = 0; k < ascending.size(); ++k)
        m.Coef[DenominatorRow(block)][static_cast<int>(k) + 1] = ascending[k];
}

// Blocks in series from A0 along row 0, each 1 / den.
void SeriesModel(State& state, const std::vector<std::vector<double>>& dens) {
    SchemeModel& m = state.model;
    for (std::size_t i = 0; i < dens.size(); ++i) {
        const int b = static_cast<int>(i) + 1;
        m.Blocks[b] = {static_cast<std::int16_t>(1 + 10 * i),
                       static_cast<std::int16_t>(11 + 10 * i), BlockKind::Linear};
        m.Coef[NumeratorRow(b)][1] = 1;
        SetDen(m, b, dens[i]);
    }
    m.BlockCount = static_cast<std::int16_t>(dens.size());
    m.InputNode = 1;
    m.OutputNode = static_cast<std::int16_t>(1 + 10 * dens.size());
}

struct RootSession : GraphSession {
    RootSession() { FreshScreen(); }
    // The screen as entering it draws it: no result on this visit.
    void FreshScreen() {
        SetWriteMode(gfx, WriteMode::Replace);
        SetColor(gfx, 0);
        FillRect(gfx, 0, 0, 639, 349);
        DrawAnalysisFrame(ctx, AnalysisScreen::RootDistribution);
        ctx.screen.ScreenId = 5;
        state.ResultsReady = false;
    }
    void Compute() {
        Run([this] { RootDistribution(ctx, RootDistributionMode::Compute); });
        state.ResultsReady = true;
    }
    void Continue() {
        Run([this] { RootDistribution(ctx, RootDistributionMode::Continue); });
    }
};

// Whether a 7 x 5 box of a colour, exclusive-or over the scale, is centred within a pixel of
// (x, y): the mapping rounds the origin and the offset apart.
bool BoxShown(const DisplayFrame& f, const std::vector<std::uint8_t>& scale, int x, int y,
              int colour) {
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy) {
                for (int dx = -3; dx <= 3 && all; ++dx) {
                    const int px = x + ox + dx;
                    const int py = y + oy + dy;
                    const int under = scale[static_cast<std::size_t>(py * 640 + px)];
                    all = At(f, px, py) == (under ^ colour);
                }
            }
            if (all)
                return true;
        }
    }
    return false;
}

// The picture of the frame with the common scale drawn in exclusive-or, as the marks find it.
std::vector<std::uint8_t> ScaleOnly(const PlotLimits& l) {
    RootSession reference;
    SetWriteMode(reference.gfx, WriteMode::Xor);
    DrawScale(reference.ctx, kPlainGraph, 3, l.Xmin, l.Ymin, l.Xmax, l.Ymax);
    return reference.Page(0);
}

// 1/(p + q) and 1/(p + 2) in series, q = 0..24 bound: the roots -q and -2 at step q + 1.
TEST(RootDistributionView, StepsThroughTheValuesWithTheirMarks) {
    RootSession g;
    SeriesModel(g.state, {{0, 1}, {2, 1}});
    g.state.bindings.RootParam = {static_cast<std::int16_t>(DenominatorRow(1)), 1};
    g.state.settings.RootPmin = 0;
    g.state.settings.RootPmax = 24;
    g.Press(ScanCode::Right, 5);  // steps 2..6
    g.Press(ScanCode::Left, 6);   // back to 1, then round to 25
    g.Press(ScanCode::Up);        // nothing
    g.Byte('x');                  // nothing
    g.Press(ScanCode::Right);     // round to 1
    g.Esc();
    const std::uint64_t framesBefore = g.host.FrameCount();
    g.Compute();
    EXPECT_GE(g.host.FrameCount() - framesBefore, 25u);  // the progress bar was shown growing

    const PlotLimits limits{-24, 0, -1, 1};
    const RootLocus& locus = g.state.results.locus;
    EXPECT_NEAR(locus.RootLimits.Xmin, limits.Xmin, 1e-6);
    EXPECT_NEAR(locus.RootLimits.Xmax, limits.Xmax, 1e-6);
    EXPECT_EQ(locus.RootLimits.Ymin, limits.Ymin);
    EXPECT_EQ(locus.RootLimits.Ymax, limits.Ymax);
    const std::vector<std::uint8_t> scale = ScaleOnly(limits);

    const std::vector<int> steps = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 25, 25, 25, 1};
    ASSERT_EQ(g.host.waitPictures.size(), steps.size());
    for (std::size_t w = 0; w < steps.size(); ++w) {
        const int step = steps[w];
        const double q = step - 1;
        SCOPED_TRACE(::testing::Message() << "wait " << w << ", step " << step);
        const DisplayFrame& f = g.host.waitPictures[w];
        // Outside the panel and the marks the picture is the scale's: the progress window
        // has gone, the axes and labels stay.
        int differences = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 520; ++x) {
                const bool inMark =
                    std::abs(y - Row(0, limits)) <= 2 && (std::abs(x - Column(-q, limits)) <= 4 ||
                                                          std::abs(x - Column(-2, limits)) <= 4);
                if (!inMark)
                    differences += At(f, x, y) != scale[static_cast<std::size_t>(y * 640 + x)];
            }
        }
        EXPECT_EQ(differences, 0);
        // Each root's box in its colour, exclusive-or over the scale; where the two roots
        // meet (q = 2) the boxes cancel.
        for (int j = 1; j <= 2; ++j) {
            const double re = locus.RootLocusTable[step].RootRe[j];
            ASSERT_TRUE(std::fabs(re + q) < 1e-6 || std::fabs(re + 2) < 1e-6) << re;
            if (q == 2)
                continue;
            EXPECT_TRUE(BoxShown(f, scale, Column(re, limits), Row(0, limits), (16 - j) % 16)) << j;
        }
        // The value, on the panel's grey.
        const TextPicture value(536, 254, FormatScientific(q, 11), 1, 7);
        EXPECT_EQ(value.DifferencesOn(f), 0);
    }
    // Esc takes the panel away and leaves the marks of the step reached.
    EXPECT_EQ(locus.RootStep, 1);
    EXPECT_EQ(locus.RootParamValue, 0);
    EXPECT_TRUE(g.PixelsOf(7, 525, 215, 635, 315).empty());
}

// Eight pairs on the unit circle: the 16th root is drawn in colour 0 and leaves no mark.
TEST(RootDistributionView, TheSixteenthRootLeavesNoMark) {
    RootSession g;
    std::vector<std::vector<double>> dens;
    for (int b = 0; b < 4; ++b) {
        // (p^2 + 2c1 p + 1)(p^2 + 2c2 p + 1), ascending.
        const double c1 = std::cos((12 + 20 * b) * std::numbers::pi / 180);
        const double c2 = std::cos((20 + 20 * b) * std::numbers::pi / 180);
        dens.push_back({1, 2 * c1 + 2 * c2, 2 + 4 * c1 * c2, 2 * c1 + 2 * c2, 1});
    }
    SeriesModel(g.state, dens);
    // A numerator coefficient: the roots stay where they are at every value.
    g.state.bindings.RootParam = {static_cast<std::int16_t>(NumeratorRow(1)), 1};
    g.state.settings.RootPmin = 1;
    g.state.settings.RootPmax = 2;
    g.Esc();
    g.Compute();
    const RootLocus& locus = g.state.results.locus;
    ASSERT_EQ(locus.RootCount[1], 16);
    const PlotLimits& l = locus.RootLimits;
    const std::vector<std::uint8_t> scale = ScaleOnly(l);
    const DisplayFrame& f = g.host.waitPictures.at(0);
    for (int j = 1; j <= 16; ++j) {
        const int x = Column(locus.RootLocusTable[1].RootRe[j], l);
        const int y = Row(locus.RootLocusTable[1].RootIm[j], l);
        EXPECT_TRUE(BoxShown(f, scale, x, y, (16 - j) % 16)) << j;
    }
}

// Browsing shows each step's own value: the middle of -0.3..0.3 is 0, not the rounding left by
// adding twelve steps to -0.3, and the ends are the limits typed.
TEST(RootDistributionView, EachStepShowsTheValueItWasComputedWith) {
    RootSession g;
    SeriesModel(g.state, {{5, 2, 1}});
    g.state.bindings.RootParam = {static_cast<std::int16_t>(DenominatorRow(1)), 1};
    g.state.settings.RootPmin = -0.3;
    g.state.settings.RootPmax = 0.3;
    g.Press(ScanCode::Right, 12);  // steps 2..13
    g.Press(ScanCode::Left, 13);   // back to 1, then round to 25
    g.Esc();
    g.Compute();
    ASSERT_EQ(g.host.waitPictures.size(), 26u);
    const struct {
        std::size_t wait;
        double value;
    } cases[] = {{0, -0.3}, {12, 0}, {24, -0.3}, {25, 0.3}};
    for (const auto& c : cases) {
        const TextPicture value(536, 254, FormatScientific(c.value, 11), 1, 7);
        EXPECT_EQ(value.DifferencesOn(g.host.waitPictures[c.wait]), 0) << c.wait;
    }
    EXPECT_EQ(g.state.results.locus.RootStep, 25);
    EXPECT_EQ(g.state.results.locus.RootParamValue, 0.3);
}

TEST(RootDistributionView, ContinueBeforeAnyComputationBeeps) {
    RootSession g;
    const std::vector<std::uint8_t> before = g.Page(0);
    g.Esc();
    g.Continue();
    EXPECT_EQ(g.Page(0), before);
    EXPECT_TRUE(g.host.waitPictures.empty());  // no key was read
    ASSERT_FALSE(g.host.Tones().empty());
    EXPECT_EQ(g.host.Tones().front().hertz, 50);
}

// Pictures after each script, compared: a second computation leaves what a single one leaves,
// and continuing on a fresh screen draws the distribution again, so that stepping on from it
// erases and draws as it does after a computation.
TEST(RootDistributionView, SecondComputationAndContinueOnAFreshScreen) {
    auto prepare = [](RootSession& g, double pmax) {
        SeriesModel(g.state, {{0, 1}, {1, 0.5, 1}});
        g.state.bindings.RootParam = {static_cast<std::int16_t>(DenominatorRow(1)), 1};
        g.state.settings.RootPmin = -1;
        g.state.settings.RootPmax = pmax;
    };
    RootSession once;
    prepare(once, 3);
    once.Press(ScanCode::Right, 3);
    once.Esc();
    once.Compute();

    RootSession twice;
    prepare(twice, 10);
    twice.Press(ScanCode::Left, 2);
    twice.Esc();
    twice.Compute();
    twice.state.settings.RootPmax = 3;
    twice.Press(ScanCode::Right, 3);
    twice.Esc();
    twice.Compute();
    EXPECT_EQ(twice.Page(0), once.Page(0));

    // Leave (the frame drawn afresh, no result on this visit) and continue twice.
    RootSession again;
    prepare(again, 3);
    again.Press(ScanCode::Right, 2);
    again.Esc();
    again.Compute();
    again.FreshScreen();
    again.ctx.screen.plotScale = {};
    again.Press(ScanCode::Right);
    again.Esc();
    again.Continue();
    EXPECT_EQ(again.Page(0), once.Page(0));
    EXPECT_TRUE(again.state.ResultsReady);
    again.Press(ScanCode::Right);
    again.Press(ScanCode::Left);
    again.Esc();
    again.Continue();
    EXPECT_EQ(again.Page(0), once.Page(0));
}

}  // namespace
}  // namespace vorelin
