#include <optional>
#include <string>

#include "analysis/characteristic_objective.h"
#include "analysis/optimisation/optimisation.h"
#include "analysis/requirement_objective.h"
#include "core/cp866.h"
#include "core/number_format.h"
#include "host/key_poller.h"
#include "screens/graph/graph.h"
#include "screens/tuning/result_panel.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kValueWidth = 10;

// Esc, asked between evaluations and within a transient's integration. Once seen it ends the
// search at once, and stops no integration after the one it came in: the best point is still
// computed in full. Other keys are read and dropped.
class EscSeen {
  public:
    explicit EscSeen(Host& host) : poller_(host) {}
    // Between evaluations: whether Esc has come.
    bool Seen() {
        if (!seen_)
            seen_ = poller_.EscPressed();
        return seen_;
    }
    // Within an integration: whether Esc comes now.
    bool JustNow() {
        if (seen_)
            return false;
        seen_ = poller_.EscPressed();
        return seen_;
    }

  private:
    KeyPoller poller_;
    bool seen_ = false;
};

void DrawProgressPanel(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Blue);
    FillRect(k, 525, 185, 635, 201);
    SetTransparentBackground(k);
    SetColor(k, Colour::LightCyan);
    TextAt(ctx, 558, 187, TextName::SearchTitle);
    SetColor(k, Colour::LightGrey);
    FillRect(k, 525, 202, 635, 315);
    SetColor(k, Colour::White);
    FrameRect(k, 525, 185, 635, 315);
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 530, 207, TextName::SearchK);
    TextAt(ctx, 530, 222, TextName::SearchSteps);
    for (int i = 1; i <= kMaxOptParams; ++i)
        TextAt(ctx, 530, 222 + 15 * i, std::to_string(i) + ":");
    // The values replace each other in blue on the panel's grey.
    SetColor(k, Colour::Blue);
    SetBackground(k, Colour::LightGrey);
}

// The panel's values as the search goes: each trial's parameters, each deviation and count.
class ProgressPanel final : public OptimisationObserver {
  public:
    ProgressPanel(ScreenContext& ctx, EscSeen& esc) : ctx_(ctx), esc_(esc) {}

    void TrialStored(const OptPoint& trial, int count) override { ShowPoint(trial, count); }
    void Evaluated(double deviation, int evaluations) override {
        ShowDeviation(deviation);
        // The count in plain digits; a shorter one after a longer cannot happen.
        TextAt(ctx_, 590, 222, std::to_string(evaluations));
    }
    bool StopRequested() override { return esc_.Seen(); }
    // The best point and its deviation stay in the panel until the graph comes back.
    void Finished(const OptimisationResult& result, int count) override {
        ShowPoint(result.best, count);
        ShowDeviation(result.deviation);
    }

  private:
    void ShowPoint(const OptPoint& point, int count) {
        for (int i = 1; i <= count; ++i)
            TextAt(ctx_, 546, 222 + 15 * i, FormatScientific(point[i], kValueWidth));
    }
    void ShowDeviation(double deviation) {
        TextAt(ctx_, 546, 207, FormatScientific(deviation, kValueWidth));
    }

    ScreenContext& ctx_;
    EscSeen& esc_;
};

OptimisationProblem ProblemOf(const State& state) {
    const ParameterBindings& b = state.bindings;
    OptimisationProblem problem;
    problem.count = b.OptParamCount;
    problem.method = state.settings.OptMethod;
    problem.steps = state.settings.OptSteps;
    for (int i = 1; i <= problem.count; ++i) {
        problem.ranges[i] = b.OptParamRange[i];
        problem.start[i] = state.model.Coef[b.OptParam[i].row][b.OptParam[i].index];
    }
    return problem;
}

// The graph of the tuned (or, after a failure, the present) characteristic with the desired
// points marked on it in exclusive-or.
void DrawResult(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    State& state = ctx.state;
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    FillRect(k, 525, 185, 635, 315);
    PlotField(ctx);
    if (state.OptTarget == TargetKind::Frequency)
        PlotCurve(ctx, GraphKindOf(state.settings.FreqKind), kFrequencyPoints);
    else
        PlotCurve(ctx, kPlainGraph, state.results.CurvePointCount);

    const DesiredCurve& desired = state.results.desired;
    const PlotScale& scale = ctx.screen.plotScale;
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::Yellow);
    for (int i = 1; i <= kDesiredPoints; ++i) {
        if (desired.DesiredX[i] == kNotSet)
            continue;
        const int px = MapX(scale, desired.DesiredX[i]);
        const int py = MapY(scale, desired.DesiredY[i]);
        FillRect(k, px - 2, py - 1, px + 1, py + 1);
    }
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

class QuietRun final : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
};

}  // namespace

void RunOptimisation(ScreenContext& ctx) {
    State& state = ctx.state;
    DrawProgressPanel(ctx);
    state.OptRunning = 1;

    EscSeen esc(ctx.host);
    const OptimisationProblem problem = ProblemOf(state);
    CharacteristicObjective objective(state.model, state.bindings.OptParam, state.tf,
                                      state.settings, state.results.desired, state.OptTarget,
                                      [&esc] { return esc.JustNow(); });
    // While the exact transient is shown beside Euler's, the tuning fits the exact one, free of
    // Euler's error.
    const bool exact = state.OptTarget == TargetKind::Transient && ctx.screen.exactTransient.shown;
    objective.SetTransientMethod(exact ? TransientMethod::Exact : TransientMethod::Euler);
    const AnalysisSettings before = state.settings;
    ProgressPanel panel(ctx, esc);
    // With requirements the search goes by them first and by the desired points after; the
    // characteristic objective still writes the trials and computes the curve.
    const Requirements& requirements = state.results.requirements;
    std::optional<RequirementObjective> required;
    if (requirements.Any())
        required.emplace(state.model, state.bindings.OptParam, state.tf, requirements, &objective);
    const OptimisationResult result = required ? RunOptimisation(problem, *required, panel)
                                               : RunOptimisation(problem, objective, panel);
    const TrialFailure failure = required ? required->Failure() : objective.Failure();

    if (failure == TrialFailure::None) {
        // The best point stays in the scheme with its function and characteristic.
        state.model = objective.Model();
        state.tf = objective.Function();
        state.settings.SimTime = objective.Settings().SimTime;
        state.results.curve = objective.Curve();
        state.results.CurvePointCount = objective.CurvePointCount();
        state.results.Deviation = required ? required->Deviation() : result.deviation;
        if (exact) {
            // The graph keeps Euler's curve of the tuned coefficients; the exact one is drawn
            // beside it again when the tuning returns.
            AnalysisSettings run = before;
            QuietRun quiet;
            state.results.CurvePointCount =
                ComputeTransient(state.tf, run, state.results.curve, quiet).CurvePointCount;
        }
    } else {
        // Not even the best point could be computed: the scheme keeps its coefficients.
        Beep(ctx, BeepKind::Refusal);
    }
    state.OptRunning = 0;
    DrawResult(ctx);

    RunSummary summary;
    summary.count = problem.count;
    summary.start = problem.start;
    summary.end = result.best;
    summary.computed = failure == TrialFailure::None;
    summary.kind = required ? DeviationKind::Requirements : DeviationKind::DesiredPoints;
    summary.deviation = required ? required->Violation() : result.deviation;
    summary.evaluations = result.evaluations;
    summary.reason = result.end;
    ShowRunResult(ctx, summary);
}

}  // namespace vorelin
