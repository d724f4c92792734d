#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/euler_step_limit.h"
#include "analysis/transient_response.h"
#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "graphics/drawing_state.h"
#include "screens/analysis/menu_texts.h"
#include "screens/analysis/screen_parts.h"
#include "screens/analysis/transient_view.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/choice_list.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/value_form.h"

namespace vorelin {

namespace {

inline constexpr int kTimeForm = 0;
inline constexpr int kStepForm = 1;
inline constexpr int kTransientTable = 8;
inline constexpr int kTransientWithExactTable = 9;

// The first check that refuses the settings or the model, or MessageId::None.
MessageId CalculationRefusal(const State& state) {
    const AnalysisSettings& s = state.settings;
    if (const MessageId refusal = TransientSettingsRefusal(s.SimTime, s.SimStep);
        refusal != MessageId::None) {
        return refusal;
    }
    return TransientRefusal(state.tf);
}

// The notices share the refusals' place beside the menu.
inline constexpr int kNoticeShift = 48;
// A run of more steps than this is announced with its estimated duration.
inline constexpr double kLongRunSteps = 1e10;
// Steps of the sample run that measures the speed of this model.
inline constexpr double kSampleSteps = 1 << 22;
// The speed assumed when the host's clock did not move during the sample (the headless host).
inline constexpr double kNominalStepsPerSecond = 5e7;

class SilentRun final : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
    int StopTestInterval() const override { return 1 << 20; }
};

// Steps per second of this model and input, from a short run timed on the host's clock.
double StepsPerSecond(ScreenContext& ctx) {
    AnalysisSettings sample = ctx.state.settings;
    sample.SimTime = sample.SimStep * kSampleSteps;
    CurveTable scratch;
    SilentRun silent;
    const double start = ctx.host.NowMs();
    ComputeTransient(ctx.state.tf, sample, scratch, silent);
    const double elapsedMs = ctx.host.NowMs() - start;
    return elapsedMs > 0 ? kSampleSteps * 1000 / elapsedMs : kNominalStepsPerSecond;
}

// "около 3 ч 20 мин", "около 12 мин", "около 40 с", "около 5 сут" (code page 866), or the
// same in the screen's language.
std::string DurationText(const ScreenContext& ctx, double seconds) {
    // The formats are the table's texts, each with its one or two numbers.
    const auto format = [&ctx](TextName name) { return std::string(Text(ctx, name)); };
    char text[64];
    const double minutes = std::round(seconds / 60);
    if (seconds < 60) {
        std::snprintf(text, sizeof text, format(TextName::AboutSeconds).c_str(),
                      std::ceil(seconds));
    } else if (minutes < 60) {
        std::snprintf(text, sizeof text, format(TextName::AboutMinutes).c_str(), minutes);
    } else if (minutes < 48 * 60) {
        std::snprintf(text, sizeof text, format(TextName::AboutHoursMinutes).c_str(),
                      std::floor(minutes / 60), std::fmod(minutes, 60));
    } else {
        std::snprintf(text, sizeof text, format(TextName::AboutDays).c_str(),
                      std::round(seconds / 86400));
    }
    return text;
}

// A very long run is announced with its duration first; false when Esc cancels it.
bool LongRunConfirmed(ScreenContext& ctx) {
    const AnalysisSettings& s = ctx.state.settings;
    const double steps = TransientStepCount(s.SimTime, s.SimStep) - 1;
    if (steps <= kLongRunSteps)
        return true;
    const std::string detail = DurationText(ctx, steps / StepsPerSecond(ctx)) +
                               std::string(Text(ctx, TextName::LongRunKeys));
    return !ShowMessageAndWait(ctx, MessageId::LongCalculation, kNoticeShift, detail);
}

// A stable model whose step Euler's method would make diverge is warned of, with the largest
// step that keeps it stable; false when Esc cancels the run.
bool EulerStepConfirmed(ScreenContext& ctx) {
    const std::optional<double> limit =
        EulerStepLimitExceeded(ctx.state.tf, ctx.state.settings.SimStep);
    if (!limit)
        return true;
    const std::string detail =
        std::string(Text(ctx, TextName::StepBelow)) + FormatScientific(*limit, 11) +
        std::string(Text(ctx, TextName::ExactOnF2)) + std::string(Text(ctx, TextName::EscCancels));
    return !ShowMessageAndWait(ctx, MessageId::StepTooLargeForEuler, kNoticeShift, detail);
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    if (!LongRunConfirmed(ctx) || !EulerStepConfirmed(ctx))
        return;
    const TransientOutcome outcome = CalculateTransient(ctx);
    if (outcome.CurvePointCount > 0)
        ctx.state.ResultsReady = true;
    // Whatever ended the run early is said over the part that was drawn.
    if (outcome.end == TransientEnd::Stopped)
        ShowMessageAndWait(ctx, MessageId::CalculationInterrupted, kNoticeShift);
    else if (outcome.end == TransientEnd::Diverged)
        ShowMessageAndWait(ctx, MessageId::ResponseDiverged, kNoticeShift);
}

void Optimise(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    ctx.state.OptTarget = TargetKind::Transient;
    OptimisationScreen(ctx, AnalysisMenu(AnalysisScreen::Transient).items);
    RedrawExactTransient(ctx);
}

void Locator(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor, TransientLocatorExtras(ctx));
}

void Table(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        ShowTable(ctx,
                  ctx.screen.exactTransient.shown ? kTransientWithExactTable : kTransientTable);
}

constexpr std::array<MenuEntry, 10> kItems = {{
    {kInputItem, 71, [](ScreenContext& ctx) { ChoiceList(ctx, ChoiceListKind::InputKind, 0); }},
    {kTimeItem, 74, [](ScreenContext& ctx) { ValueForm(ctx, kTimeForm); }},
    {kStepItem, 79, [](ScreenContext& ctx) { ValueForm(ctx, kStepForm); }},
    {kCalculateItem, 56, Calculate},
    {kSeparatorItem, 0, nullptr},
    {kLocatorItem, 23, Locator},
    {kTableItem, 31, Table},
    {kPrinterItem, 38, [](ScreenContext& ctx) { PrinterItem(ctx, ResultTable::Transient); }},
    {kOptimiseItem, 66, Optimise},
    {kMainMenuItem, 0, nullptr},
}};
static_assert(AllNineWide(kItems));

// Over the drawn response: F2 the exact curve beside Euler's, F3 the step-response figures.
void OtherKey(ScreenContext& ctx, const Key& key) {
    const DrawingStateGuard menuState(ctx.gfx);
    if (key.Is(ScanCode::F2))
        ToggleExactTransient(ctx);
    else if (key.Is(ScanCode::F3))
        ShowStepFigures(ctx);
}
}  // namespace

const AnalysisScreenTable& TransientScreenTable() {
    static constexpr AnalysisScreenTable kTable{{4, kItems, OtherKey}, nullptr};
    return kTable;
}

}  // namespace vorelin
