// The stability region on a real kernel: the known third-order region traced and filled, Esc
// during the scan and the trace, a second computation over the first, and a region without a
// border.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/boundary_trace.h"
#include "core/cp866.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/analysis/stability_view.h"
#include "tests/screens/graph/graph_fixture.h"
#include "tests/screens/model_editor/model_editor_fixture.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;
using graph_test::GraphSession;

constexpr int kYellow = 14;
constexpr int kGreen = 10;
constexpr int kBlue = 1;

// A headless host on which Esc is pressed just before the n-th key test of the computation.
class EscAtTestHost : public graph_test::WaitRecordingHost {
  public:
    using WaitRecordingHost::WaitRecordingHost;
    bool KeyWaiting() override {
        if (++tests == escAt)
            QueueBusyKey({27});
        return WaitRecordingHost::KeyWaiting();
    }
    long tests = 0;
    long escAt = 0;
};

// 1 / (p^3 + a p^2 + b p + 1) with a and b bound: stable exactly when a > 0, b > 0, ab > 1.
struct StabilitySession {
    StabilitySession() : host(gfx), ctx{state, gfx, host, {}} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        ShowPage(gfx, 0);
        DrawAnalysisFrame(ctx, AnalysisScreen::Stability);
        ctx.screen.ScreenId = 6;
        SchemeModel& m = state.model;
        m.Blocks[1] = {1, 2, BlockKind::Linear};
        m.BlockCount = 1;
        m.InputNode = 1;
        m.OutputNode = 2;
        m.Coef[NumeratorRow(1)][1] = 1;
        for (int k = 1; k <= 4; ++k)
            m.Coef[DenominatorRow(1)][k] = 1;
        state.bindings.StabParam1 = {static_cast<std::int16_t>(DenominatorRow(1)), 3};
        state.bindings.StabParam2 = {static_cast<std::int16_t>(DenominatorRow(1)), 2};
        SetRectangle(0.1, 3, 0.1, 3, 0.05);
    }
    void SetRectangle(double min1, double max1, double min2, double max2, double step) {
        AnalysisSettings& s = state.settings;
        s.StabPmin1 = min1;
        s.StabPmax1 = max1;
        s.StabPmin2 = min2;
        s.StabPmax2 = max2;
        s.StabStep = step;
    }
    void Compute() {
        StabilityRegion(ctx);
        state.ResultsReady = true;
    }
    // The parameter values of a pixel of the area, straight from the limits.
    double A(int x) const {
        const AnalysisSettings& s = state.settings;
        return s.StabPmin1 + (x - 55) * (s.StabPmax1 - s.StabPmin1) / 465;
    }
    double B(int y) const {
        const AnalysisSettings& s = state.settings;
        return s.StabPmin2 + (315 - y) * (s.StabPmax2 - s.StabPmin2) / 300;
    }
    int Pixel(int x, int y) const { return gfx.PagePixel(0, x, y); }
    std::vector<std::uint8_t> Page() const {
        std::vector<std::uint8_t> all;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x)
                all.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
        }
        return all;
    }
    int CountInArea(int colour) const {
        int n = 0;
        for (int y = 15; y <= 315; ++y) {
            for (int x = 55; x <= 520; ++x)
                n += Pixel(x, y) == colour;
        }
        return n;
    }

    State state;
    GraphicsKernel gfx;
    EscAtTestHost host;
    ScreenContext ctx;
};

// Distance from (a, b) to the curve ab = 1 where it is below 0.3: the curve's points that near
// lie within 0.3 in a and in b, sampled both ways so that its steep and its flat parts count.
double DistanceToCurve(double a, double b) {
    double best = 1;
    for (double d = -0.3; d <= 0.3; d += 0.002) {
        if (a + d > 0)
            best = std::min(best, std::hypot(d, b - 1 / (a + d)));
        if (b + d > 0)
            best = std::min(best, std::hypot(a - 1 / (b + d), d));
    }
    return best;
}

TEST(StabilityView, TheKnownThirdOrderRegion) {
    StabilitySession g;
    const SchemeModel nominal = g.state.model;
    g.Compute();
    const double h = g.state.settings.StabStep;
    // A pixel is about 0.0062 across and 0.0097 down.
    const double slack = h + 0.02;
    auto nearEdge = [&](double a, double b) {
        return a <= 0.1 + slack || a >= 3 - slack || b <= 0.1 + slack || b >= 3 - slack;
    };
    int onCurve = 0;
    for (int y = 15; y <= 315; ++y) {
        for (int x = 55; x <= 520; ++x) {
            const double a = g.A(x);
            const double b = g.B(y);
            const int colour = g.Pixel(x, y);
            const double d = DistanceToCurve(a, b);
            if (colour == kYellow) {
                EXPECT_TRUE(d <= slack || nearEdge(a, b)) << x << ' ' << y;
                onCurve += d <= slack;
            } else if (d > 2 * slack && !nearEdge(a, b)) {
                // Away from the border the filled region is the stable one.
                EXPECT_EQ(colour, a * b > 1 ? kGreen : kBlue) << x << ' ' << y;
            }
        }
    }
    EXPECT_GT(onCurve, 300);
    // The whole curve inside the rectangle is bordered.
    for (double a = 0.4; a <= 2.9; a += 0.1) {
        bool found = false;
        for (int y = 15; y <= 315 && !found; ++y) {
            for (int x = 55; x <= 520 && !found; ++x) {
                found = g.Pixel(x, y) == kYellow && std::hypot(g.A(x) - a, g.B(y) - 1 / a) <= h;
            }
        }
        EXPECT_TRUE(found) << a;
    }
    // The legend, the panel gone, the coefficients nominal.
    EXPECT_EQ(TextPicture(536, 195, " Устойчива"_cp866, 15, 0).DifferencesOn(g.gfx, 0), 0);
    for (int x = 525; x <= 635; x += 10)
        EXPECT_EQ(g.Pixel(x, 215), kGreen);
    for (int y = 235; y <= 315; y += 5)
        EXPECT_EQ(g.Pixel(600, y), 0);
    EXPECT_EQ(g.state.model, nominal);
}

// Points of the area away from the curve whose colour is not that of their side: green where
// a > 0, b > 0 and ab > 1, blue elsewhere (the border along an edge aside); and how many of
// them lie on the stable side.
struct FillCheck {
    int wrong = 0;
    int stable = 0;
};
FillCheck CheckFill(const StabilitySession& g) {
    FillCheck check;
    for (int y = 16; y <= 314; y += 4) {
        for (int x = 56; x <= 519; x += 4) {
            const double a = g.A(x);
            const double b = g.B(y);
            const bool besideEdge = x <= 57 || x >= 518 || y <= 17 || y >= 313;
            if (DistanceToCurve(a, b) < 0.02 || (besideEdge && g.Pixel(x, y) == kYellow))
                continue;
            const bool isStable = a > 0 && b > 0 && a * b > 1;
            check.stable += isStable;
            check.wrong += g.Pixel(x, y) != (isStable ? kGreen : kBlue);
        }
    }
    return check;
}

// A step below a pixel puts the test point two steps inside the top-right corner on the area's
// top row, along which the border of the stable region touching that side runs: the region is
// filled all the same, and the border keeps its colour.
TEST(StabilityView, AStepBelowAPixelStillFillsTheRegion) {
    StabilitySession g;
    g.SetRectangle(-1, 4, -1, 4, 0.002);
    g.Compute();
    const FillCheck check = CheckFill(g);
    EXPECT_GT(check.stable, 1000);
    EXPECT_EQ(check.wrong, 0);
    // The sides of the stable region on the top row and the right column are still border.
    int topBorder = 0;
    for (int x = 200; x <= 520; ++x)
        topBorder += g.Pixel(x, 15) == kYellow;
    int rightBorder = 0;
    for (int y = 15; y <= 230; ++y)
        rightBorder += g.Pixel(520, y) == kYellow;
    EXPECT_EQ(topBorder, 321);
    EXPECT_EQ(rightBorder, 216);
}

// The scan meets the border at the start of a row, where the curve leaves the left edge: the
// trace follows the curve inside, so the stable region alone is filled, not the whole area.
TEST(StabilityView, ABorderMetAtTheLeftEdgeIsFollowedInside) {
    StabilitySession g;
    g.SetRectangle(0.411994, 2.27835, -0.690454, 3.29585, 0.008145);
    g.Compute();
    const FillCheck check = CheckFill(g);
    EXPECT_GT(check.stable, 1000);
    EXPECT_EQ(check.wrong, 0);
    EXPECT_EQ(TextPicture(536, 195, " Устойчива"_cp866, 15, 0).DifferencesOn(g.gfx, 0), 0);
}

TEST(StabilityView, EscDuringTheScanAndTheTrace) {
    // The key tests of the scan, counted by the computation itself.
    long scanTests = 0;
    {
        StabilitySession g;
        const AnalysisSettings& s = g.state.settings;
        const ParamRectangle rect{s.StabPmin1, s.StabPmax1, s.StabPmin2, s.StabPmax2, s.StabStep};
        StabilityEvaluator evaluator(g.state.model, g.state.bindings.StabParam1,
                                     g.state.bindings.StabParam2, rect);
        struct : TraceSink {
            void ShowPoint(double, double) override {}
            void StartBorder(double, double) override { started = tests; }
            void BorderTo(double, double) override {}
            KeyTest StopRequested() override {
                ++tests;
                return KeyTest::NoKey;
            }
            long tests = 0;
            long started = 0;
        } counter;
        TraceBoundary(
            rect, [&](double a, double b) { return evaluator.Stable(a, b); }, counter);
        scanTests = counter.started;
        ASSERT_GT(scanTests, 1);
    }
    const struct {
        const char* what;
        long escAt;
        bool borderDrawn;
    } cases[] = {
        {"at the first point of the scan", 1, false},
        {"in the scan", scanTests - 1, false},
        {"in the trace", scanTests + 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StabilitySession g;
        g.host.escAt = c.escAt;
        g.Compute();
        EXPECT_EQ(g.host.tests, c.escAt);  // nothing asked after Esc
        EXPECT_EQ(g.CountInArea(kYellow) > 0, c.borderDrawn);
        EXPECT_EQ(g.CountInArea(kGreen), 0);
        for (int y = 190; y <= 315; y += 5)
            EXPECT_EQ(g.Pixel(600, y), 0) << y;  // no legend, no panel
    }
}

TEST(StabilityView, ASecondComputationReplacesTheFirst) {
    StabilitySession once;
    once.SetRectangle(0.2, 2, 0.2, 2, 0.04);
    once.Compute();

    StabilitySession twice;
    // Other exponents on both axes (2 against 1).
    twice.SetRectangle(0.5, 40.5, 0.5, 40.5, 1);
    twice.Compute();
    twice.SetRectangle(0.2, 2, 0.2, 2, 0.04);
    twice.Compute();
    // Alike but for the ends of the frame's ticks inside the area, which the clearing paints
    // over with the area's blue.
    const std::vector<std::uint8_t> first = once.Page();
    const std::vector<std::uint8_t> second = twice.Page();
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int x = static_cast<int>(i % 640);
        const int y = static_cast<int>(i / 640);
        const bool tickEnd = (x == 55 && (y - 15) % 43 == 0) || (y == 315 && (x - 55) % 58 == 0);
        if (tickEnd && first[i] == 11 && second[i] == kBlue)
            continue;
        EXPECT_EQ(second[i], first[i]) << x << ' ' << y;
    }
}

// Exponents of three digits leave nothing behind under the shorter ones of the next picture.
TEST(StabilityView, ASecondComputationTakesAwayAThreeDigitExponent) {
    StabilitySession once;
    once.SetRectangle(0.2, 2, 0.2, 2, 0.04);
    once.Compute();

    StabilitySession twice;
    twice.SetRectangle(0.5, 4e100, 0.5, 4e100, 1e99);
    twice.Compute();
    twice.SetRectangle(0.2, 2, 0.2, 2, 0.04);
    twice.Compute();
    // The exponents' row, along the red bar under the graph.
    for (int y = 333; y <= 346; ++y) {
        for (int x = 88; x <= 502; ++x)
            EXPECT_EQ(twice.Pixel(x, y), once.Pixel(x, y)) << x << ' ' << y;
    }
}

TEST(StabilityView, AStepLargerThanTheRectangleFillsTheWholeArea) {
    StabilitySession g;
    const std::vector<std::uint8_t> before = g.Page();
    g.SetRectangle(1.5, 2.5, 1.5, 2.5, 5);
    g.Compute();
    // All of it but the ends of the frame's 13 ticks.
    EXPECT_EQ(g.CountInArea(kGreen), 466 * 301 - 13);
    EXPECT_EQ(g.CountInArea(11), 13);
    // Outside the area only the labels, the exponents, the legend and the two axes' names in
    // the top line (13 cells each from x = 60 and x = 432) changed.
    const std::vector<std::uint8_t> after = g.Page();
    auto axisName = [](int x, int y) {
        return y < 14 && ((x >= 60 && x < 60 + 13 * 8) || (x >= 432 && x < 432 + 13 * 8));
    };
    for (int y = 0; y < 190; ++y) {
        for (int x = 54; x < 640; ++x) {
            if ((x > 521 || y < 14) && !axisName(x, y)) {
                EXPECT_EQ(after[static_cast<std::size_t>(y * 640 + x)],
                          before[static_cast<std::size_t>(y * 640 + x)])
                    << x << ' ' << y;
            }
        }
    }
}

}  // namespace
}  // namespace vorelin
