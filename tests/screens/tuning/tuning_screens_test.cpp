#include "screens/tuning/tuning_screens.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/frequency_response.h"
#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/graph/graph.h"
#include "screens/screen_context.h"
#include "tests/screens/key_typing.h"
#include "tests/screens/model_editor/model_editor_fixture.h"
#include "tests/screens/watching_host.h"
#include "tests/support/text_models.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;

constexpr int kRefusalHz = 300;

// A watching host that also finds Esc pressed at its `escAtPoll`-th test for a waiting key (0:
// never), as a person pressing it in the middle of a long run.
class PollCountingHost : public screen_test::WatchingHost {
  public:
    using WatchingHost::WatchingHost;
    bool KeyWaiting() override {
        if (++polls == escAtPoll)
            QueueBusyKey({27});
        return WatchingHost::KeyWaiting();
    }
    int polls = 0;
    int escAtPoll = 0;
};

// K / (p + 3) with K = 1, its amplitude over 0..10 on the graph, K bound for the tuning, and
// every row's desired value the amplitude of 2 / (p + 3).
struct TuningSession : screen_test::KeyTyping {
    TuningSession() : KeyTyping(host), host(gfx), ctx{state, gfx, host, {}} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        ShowPage(gfx, 0);
        state.model = testing::Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 3 1");
        TransformResult r = TransformScheme(state.model);
        CancelCommonFactorsP(r.tf);
        state.tf = r.tf;
        state.Transformed = 1;
        state.settings.FreqKind = FrequencyKind::AmplitudeFrequency;
        state.settings.FreqStart = 0;
        state.settings.FreqFinish = 10;
        ComputeFrequencyResponse(state.tf, state.settings, state.results.curve);
        state.results.limits = {kLimitPreset, -kLimitPreset, kLimitPreset, -kLimitPreset};
        state.ResultsReady = true;
        state.OptTarget = TargetKind::Frequency;
        state.bindings.OptParam[1] = {static_cast<std::int16_t>(NumeratorRow(1)), 1};
        state.bindings.OptParamCount = 1;
        state.bindings.OptParamRange[1] = {0.1, 10, 0.5};
        for (int i = 1; i <= kDesiredPoints; ++i) {
            const double w = 0.1 * (i - 1);
            state.results.desired.DesiredX[i] = w;
            state.results.desired.DesiredY[i] = 2 / std::sqrt(9 + w * w);
        }
    }
    TuningSession(const TuningSession&) = delete;
    TuningSession& operator=(const TuningSession&) = delete;

    // Runs a screen function on the queued keys; true when it returned by itself.
    bool Run(const std::function<void()>& screen) { return screen_test::ReturnsByItself(screen); }
    int Refusals() const {
        int n = 0;
        for (const ToneEvent& tone : host.Tones())
            n += tone.hertz == kRefusalHz;
        return n;
    }
    double Gain() const { return state.model.Coef[NumeratorRow(1)][1]; }

    State state;
    GraphicsKernel gfx;
    PollCountingHost host;
    ScreenContext ctx;
};

TEST(LimitsTableTest, TypedLimitsGoIntoTheirCellsAndTheCursorStaysInTheTable) {
    TuningSession s;
    s.state.bindings.OptParamCount = 2;
    s.state.bindings.OptParamRange[2] = {0, 1, 0.1};
    // Row 1: minimum, then right to the maximum and the step, right again stays on the step;
    // down to row 2 (the last bound one), down again stays there; left to the maximum.
    s.Type("0.5");
    s.Press(ScanCode::Right);
    s.Type("7");
    s.Press(ScanCode::Right);
    s.Type("0.25");
    s.Press(ScanCode::Right);
    s.Type("0.3");
    s.Enter();
    s.Type("-1");
    s.Press(ScanCode::Down);
    s.Press(ScanCode::Left);
    s.Type("4");
    s.Esc();
    ASSERT_TRUE(s.Run([&] { LimitsTable(s.ctx, LimitsKind::Parameters); }));
    const ParamRange& first = s.state.bindings.OptParamRange[1];
    const ParamRange& second = s.state.bindings.OptParamRange[2];
    EXPECT_EQ(first.min, 0.5);
    EXPECT_EQ(first.max, 7);
    EXPECT_EQ(first.step, 0.3);
    EXPECT_EQ(second.min, 0);
    EXPECT_EQ(second.max, 4);
    EXPECT_EQ(second.step, -1);
}

TEST(LimitsTableTest, ATypedLimitThatIsNoNumberIsRefusedAndTheOldValueKept) {
    TuningSession s;
    s.Type("1.2.3");
    s.Enter();  // refused with a beep; the field stays open
    s.Esc();    // leaves it with nothing taken
    ASSERT_TRUE(s.Run([&] { LimitsTable(s.ctx, LimitsKind::Parameters); }));
    EXPECT_EQ(s.state.bindings.OptParamRange[1].min, 0.1);
    EXPECT_EQ(s.Refusals(), 1);
}

TEST(LimitsTableTest, ThePlotLimitsTable) {
    TuningSession s;
    s.Type("-1");
    s.Press(ScanCode::Right);
    s.Type("11");
    s.Press(ScanCode::Down);
    s.Type("2");
    s.Press(ScanCode::Left);
    s.Type("-0.5");
    s.Esc();
    ASSERT_TRUE(s.Run([&] { LimitsTable(s.ctx, LimitsKind::Plot); }));
    const PlotLimits& l = s.state.results.limits;
    EXPECT_EQ(l.Xmin, -1);
    EXPECT_EQ(l.Xmax, 11);
    EXPECT_EQ(l.Ymax, 2);
    EXPECT_EQ(l.Ymin, -0.5);
}

TEST(RunOptimisationTest, TheSearchLeavesTheTunedGainInTheSchemeAndDrawsItsCurve) {
    TuningSession s;
    s.state.settings.OptMethod = SearchMethod::Gauss;
    s.state.settings.OptSteps = 200;
    s.Esc();  // closes the result panel
    ASSERT_TRUE(s.Run([&] { RunOptimisation(s.ctx); }));
    EXPECT_NEAR(s.Gain(), 2, 1e-6);
    EXPECT_EQ(s.state.OptRunning, 0);
    EXPECT_LT(s.state.results.Deviation, 1e-5);
    // The function and the curve are the tuned ones: |W(j0)| = 2 / 3.
    EXPECT_NEAR(s.state.results.curve[1].Y, 2.0 / 3, 1e-6);
    EXPECT_NEAR(s.state.tf.Num[1], 2, 1e-6);
    // The panel is gone; the curve lies on its desired points, whose exclusive-or marks change
    // it there.
    for (int y = 185; y <= 315; y += 10) {
        for (int x = 525; x <= 635; x += 10)
            EXPECT_EQ(s.gfx.PagePixel(0, x, y), 0) << x << " " << y;
    }
    const PlotScale& scale = s.ctx.screen.plotScale;
    const int px = MapX(scale, s.state.results.desired.DesiredX[41]);
    const int py = MapY(scale, s.state.results.desired.DesiredY[41]);
    int blue = 0;
    int marked = 0;
    for (int y = py - 1; y <= py + 1; ++y) {
        for (int x = px - 2; x <= px + 1; ++x) {
            blue += s.gfx.PagePixel(0, x, y) == 1;
            marked += s.gfx.PagePixel(0, x, y) == (1 ^ 14);
        }
    }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(marked, 0);
}

// The desired points are the exact step response of 2 / (p + 3) over its first second. Euler's
// curve of K / (p + 3) in steps of 0.1, K (1 - 0.7^n) / 3, rises faster than the exact one, so
// a tuning of Euler's curve takes a K well below 2; while the exact curve is shown, the tuning
// fits it and finds 2. The graph keeps Euler's curve of the tuned K either way.
TEST(RunOptimisationTest, WhileTheExactTransientIsShownTheTuningFitsIt) {
    for (const bool exactShown : {false, true}) {
        SCOPED_TRACE(exactShown);
        TuningSession s;
        s.state.OptTarget = TargetKind::Transient;
        s.state.settings.InputKind = InputKind::Step;
        s.state.settings.SimTime = 10;
        s.state.settings.SimStep = 0.1;
        s.state.settings.OptMethod = SearchMethod::Gauss;
        s.state.settings.OptSteps = 300;
        s.state.results.desired = DesiredCurve{};
        for (int i = 2; i <= 11; ++i) {
            const double t = 0.1 * (i - 1);
            s.state.results.desired.DesiredX[i] = t;
            s.state.results.desired.DesiredY[i] = 2.0 / 3 * (1 - std::exp(-3 * t));
        }
        s.ctx.screen.exactTransient.run = s.state.settings;
        s.ctx.screen.exactTransient.shown = exactShown;
        s.Esc();  // closes the result panel
        ASSERT_TRUE(s.Run([&] { RunOptimisation(s.ctx); }));
        if (exactShown) {
            EXPECT_NEAR(s.Gain(), 2, 1e-5);
            EXPECT_LT(s.state.results.Deviation, 1e-5);
        } else {
            EXPECT_LT(s.Gain(), 1.95);
        }
        const double k = s.Gain();
        ASSERT_GE(s.state.results.CurvePointCount, 11);
        for (int i = 1; i <= 11; ++i)
            EXPECT_NEAR(s.state.results.curve[i].Y, k / 3 * (1 - std::pow(0.7, i - 1)), 1e-9) << i;
    }
}

TEST(RunOptimisationTest, EscInALongRunEndsItAtOnceWithTheBestPointSoFar) {
    TuningSession s;
    s.state.settings.OptMethod =
        SearchMethod::Rosenbrock;  // Rosenbrock spends its whole budget unless stopped
    s.state.settings.OptSteps = 30000;
    s.host.escAtPoll = 3;
    // A key queued now would stand before the Esc of the run: the panel's key comes at its wait.
    s.host.onWait = [&] {
        if (s.state.OptRunning == 0)
            s.Esc();
    };
    ASSERT_TRUE(s.Run([&] { RunOptimisation(s.ctx); }));
    // The host is asked once every 128 evaluations: Esc ended the run at its third test.
    EXPECT_EQ(s.host.polls, 3);
    EXPECT_NE(s.Gain(), 1);
    EXPECT_LT(s.state.results.Deviation, 1e-3);
}

TEST(RunOptimisationTest, APointThatCannotBeComputedLeavesTheSchemeAsItWas) {
    TuningSession s;
    s.state.OptTarget =
        TargetKind::Transient;  // a transient of 11 rows, a desired point at row 101
    s.state.settings.SimTime = 1;
    s.state.settings.SimStep = 0.1;
    s.state.settings.OptMethod = SearchMethod::Rosenbrock;
    s.state.settings.OptSteps = 20;
    const SchemeModel before = s.state.model;
    s.Esc();  // closes the result panel
    ASSERT_TRUE(s.Run([&] { RunOptimisation(s.ctx); }));
    EXPECT_EQ(s.state.model, before);
    EXPECT_EQ(s.Refusals(), 1);
    EXPECT_EQ(s.state.OptRunning, 0);
}

TEST(RunOptimisationTest, TheResultPanelShowsTheRunUntilAKeyAndGivesTheGraphBack) {
    const struct {
        int method;
        int steps;
        int escAtPoll;
        const char* reason;
    } cases[] = {
        {1, 50, 0, "шаги исчерпаны"},
        {1, 30000, 3, "прервано Esc"},
        {3, 30000, 0, "правило метода"},
        {4, 30000, 0, "сходимость"},
    };
    // The panel's window, one pixel wider and higher than its frame, for one coefficient.
    constexpr int kLeft = 112, kRight = 464, kTop = 49, kBottom = 72 + 14 * 4 + 4 + 16 + 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TuningSession s;
        s.state.settings.OptMethod = static_cast<SearchMethod>(c.method);
        s.state.settings.OptSteps = c.steps;
        s.host.escAtPoll = c.escAtPoll;
        // At the panel's wait: its texts on page 0, and on page 1 the graph it covers.
        int waits = 0;
        std::vector<int> differences;
        std::vector<int> covered;
        s.host.onWait = [&] {
            // The read of Esc in the run's poll is no wait of the panel.
            if (s.state.OptRunning != 0)
                return;
            ++waits;
            s.Byte('x');  // closes the panel
            const double gain = s.Gain();
            const std::string reason = Utf8ToCp866(c.reason);
            const TextPicture texts[] = {
                {120, 51, "Параметр       Начало       Конец"_cp866, 1, 7},
                {120, 72, "A0   B0    P0", 15, 0},
                {240, 72, FormatScientific(1, 11), 14, 0},
                {344, 72, FormatScientific(gain, 11), 14, 0},
                {120, 90, "Отклонение"_cp866, 15, 0},
                {240, 90, FormatScientific(s.state.results.Deviation, 11), 14, 0},
                {120, 104, "Шагов"_cp866, 15, 0},
                {240, 118, reason, 14, 0},
                // The count where it is known: Rosenbrock's whole budget.
                {240, 104, std::to_string(c.steps), 14, 0},
            };
            for (const TextPicture& text : texts)
                differences.push_back(text.DifferencesOn(s.gfx, 0));
            for (int y = kTop; y <= kBottom; ++y) {
                for (int x = kLeft; x <= kRight; ++x)
                    covered.push_back(s.gfx.PagePixel(1, x, y));
            }
        };
        ASSERT_TRUE(s.Run([&] { RunOptimisation(s.ctx); }));
        ASSERT_EQ(waits, 1);
        if (c.method != 1 || c.escAtPoll != 0)
            differences.pop_back();
        for (std::size_t i = 0; i < differences.size(); ++i)
            EXPECT_EQ(differences[i], 0) << "text " << i;
        std::size_t at = 0;
        int changed = 0;
        for (int y = kTop; y <= kBottom; ++y) {
            for (int x = kLeft; x <= kRight; ++x)
                changed += s.gfx.PagePixel(0, x, y) != covered[at++];
        }
        EXPECT_EQ(changed, 0);
    }
}

TEST(RequirementsFormTest, KeysSetBoundsTheFigureToMinimiseAndTakeThemAway) {
    const auto bounds = [](Figure f, std::optional<double> atMost, std::optional<double> atLeast) {
        Requirements s;
        s[f] = {atMost, atLeast};
        return s;
    };
    const struct {
        const char* what;
        std::function<void(TuningSession&)> keys;
        Requirements expected;
    } cases[] = {
        {"overshoot at most 10",
         [](TuningSession& s) {
             s.Enter();
             s.Type("10");
             s.Enter();
         },
         bounds(Figure::Overshoot, 10, {})},
        {"the cursor stops at the last row and column",
         [](TuningSession& s) {
             s.Press(ScanCode::Down, 12);
             s.Press(ScanCode::Right, 3);
             s.Enter();
             s.Type("0.5");
             s.Enter();
         },
         bounds(Figure::PeakGain, {}, 0.5)},
        {"Esc in the field keeps no text",
         [](TuningSession& s) {
             s.Enter();
             s.Type("10");
             s.Esc();
         },
         Requirements{}},
        {"F3 takes a bound away",
         [](TuningSession& s) {
             s.Press(ScanCode::Down, 6);
             s.Press(ScanCode::Right);
             s.Enter();
             s.Type("45");
             s.Enter();
             s.Press(ScanCode::F3);
         },
         Requirements{}},
        {"F2 names one figure, again on it none, on another that one",
         [](TuningSession& s) {
             s.Press(ScanCode::F2);
             s.Press(ScanCode::F2);
             s.Press(ScanCode::Down, 3);
             s.Press(ScanCode::F2);
             s.Press(ScanCode::Up);
             s.Press(ScanCode::F2);
         },
         [] {
             Requirements sp;
             sp.minimise = Figure::RiseTime;
             return sp;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TuningSession s;
        c.keys(s);
        s.Esc();
        std::vector<int> before;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x)
                before.push_back(s.gfx.PagePixel(0, x, y));
        }
        ASSERT_TRUE(s.Run([&] { RequirementsForm(s.ctx); }));
        EXPECT_EQ(s.state.results.requirements, c.expected);
        // The window is gone again.
        int changed = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x)
                changed +=
                    s.gfx.PagePixel(0, x, y) != before[static_cast<std::size_t>(y * 640 + x)];
        }
        EXPECT_EQ(changed, 0);
    }
}

TEST(DesiredEditorTest, EveryVisitStartsEmptyAndMarksThePointsChosen) {
    TuningSession s;
    s.Esc();  // the plot limits as they are
    // Point 3 up from the bottom, point 5 marked and marked again higher (it moves), point 7
    // marked and deleted.
    s.Press(ScanCode::Right, 2);
    s.Press(ScanCode::Up, 2);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::Right, 2);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::Up);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::Right, 2);
    s.Press(ScanCode::F2);
    s.Press(ScanCode::F3);
    s.Esc();
    ASSERT_TRUE(s.Run([&] { DesiredEditor(s.ctx); }));
    const DesiredCurve& d = s.state.results.desired;
    int set = 0;
    for (int i = 1; i <= kDesiredPoints; ++i)
        set += d.DesiredX[i] != kNotSet;
    EXPECT_EQ(set, 2);
    EXPECT_EQ(d.DesiredX[3], s.state.results.curve[3].X);
    EXPECT_EQ(d.DesiredX[5], s.state.results.curve[5].X);
    const PlotScale& scale = s.ctx.screen.plotScale;
    // Up from row 15 wraps to 315, then 10 a step.
    EXPECT_DOUBLE_EQ(d.DesiredY[3], (scale.OriginY - 305) / scale.ScaleY);
    EXPECT_DOUBLE_EQ(d.DesiredY[5], (scale.OriginY - 295) / scale.ScaleY);
    // Only the moved point's second mark is on the graph at its column.
    const int x5 = MapX(scale, d.DesiredX[5]);
    EXPECT_NE(s.gfx.PagePixel(0, x5 + 2, 295), 1);
    EXPECT_EQ(s.gfx.PagePixel(0, x5 + 2, 305), 1);
    // The key panel is gone.
    EXPECT_EQ(s.gfx.PagePixel(0, 530, 200), 0);
}

TEST(OptimisationScreenTest, CalculateChecksItsInputsInOrderWithTheirMessages) {
    constexpr int kShift = 48;
    const MessageId checked[] = {MessageId::NoVariedParameters, MessageId::WrongVariationInterval,
                                 MessageId::WrongStepOrMinimalSimplex,
                                 MessageId::NoDesiredCharacteristic, MessageId::WrongStepCount};
    const struct {
        const char* what;
        std::function<void(State&)> setUp;
        MessageId shown;
    } cases[] = {
        {"nothing bound, everything else wrong too",
         [](State& s) {
             s.bindings.OptParamCount = 0;
             s.bindings.OptParamRange[1] = {1, 1, 0};
             s.results.desired = DesiredCurve{};
         },
         MessageId::NoVariedParameters},
        {"the simplex with an empty interval",
         [](State& s) {
             s.settings.OptMethod = SearchMethod::Simplex;
             s.bindings.OptParamRange[1] = {1, 1, 0};
         },
         MessageId::WrongVariationInterval},
        {"Rosenbrock ignores the interval; the step is 0",
         [](State& s) {
             s.bindings.OptParamRange[1] = {1, 1, 0};
         },
         MessageId::WrongStepOrMinimalSimplex},
        {"no desired point", [](State& s) { s.results.desired = DesiredCurve{}; },
         MessageId::NoDesiredCharacteristic},
        {"no steps", [](State&) {}, MessageId::WrongStepCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TuningSession s;
        s.state.settings.OptSteps = 0;
        c.setUp(s.state);
        std::vector<std::unique_ptr<TextPicture>> texts;
        for (MessageId id : checked) {
            const MessageEntry* entry = FindMessage(id);
            texts.push_back(
                std::make_unique<TextPicture>(kShift + entry->column, 145, entry->text, 15, 0));
        }
        std::vector<MessageId> shown;
        s.host.onWait = [&] {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (texts[i]->DifferencesOn(s.gfx, 0) == 0)
                    shown.push_back(checked[i]);
            }
        };
        // "Расчет___", any key for the message, then "Возврат__".
        s.Press(ScanCode::Up, 2);
        s.Enter();
        s.Esc();
        s.Press(ScanCode::Down);
        s.Enter();
        const std::array<MenuEntry, 1> analysisMenu = {{{TextName::MenuOptimise, 0, nullptr}}};
        ASSERT_TRUE(s.Run([&] { OptimisationScreen(s.ctx, analysisMenu); }));
        EXPECT_EQ(shown, std::vector<MessageId>{c.shown});
        // Refused: the scheme is as it was.
        EXPECT_EQ(s.Gain(), 1);
    }
}

}  // namespace
}  // namespace vorelin
