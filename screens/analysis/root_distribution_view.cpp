#include "screens/analysis/root_distribution_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "analysis/root_locus.h"
#include "core/cp866.h"
#include "core/number_format.h"
#include "graphics/screen_rect.h"
#include "screens/graph/graph.h"
#include "screens/model_editor/binding.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kValueX = 536;
constexpr int kValueY = 254;
constexpr int kValueWidth = 11;
// The progress box of the computation, kept off the picture it covers.
constexpr ScreenRect kProgressBox{167, 150, 467, 199};

// The strip above the browse panel: the varied coefficient and the key of the all-steps view.
constexpr int kStripLeft = 525;
constexpr int kStripTop = 201;
constexpr int kStripRight = 635;
constexpr int kStripBottom = 234;
constexpr int kStripTextX = 532;
constexpr int kNameY = 204;
constexpr int kViewKeyY = 219;
constexpr char kViewKey = ' ';
// The key lines of the panel's foot: "→:Увелич.пар", "←:Уменьш.пар", "Esc-Выход".
constexpr int kIncreaseKeyY = 272;
constexpr int kDecreaseKeyY = 287;
constexpr int kLeaveKeyY = 300;
constexpr int kPanelBottom = 315;

// The colours of the steps in the all-steps view, first to last, as they show on the blue plot
// area (the marks are drawn in exclusive-or over its colour 1): cool to warm.
constexpr std::array<Colour, 10> kStepColoursShown = {
    Colour::LightCyan, Colour::Cyan,     Colour::LightGreen, Colour::Green,        Colour::Yellow,
    Colour::Brown,     Colour::LightRed, Colour::Red,        Colour::LightMagenta, Colour::Magenta};
constexpr Colour kPlotAreaColour = Colour::Blue;

// Root j's mark: a 7 x 5 box in colour 16 - j (mod 16), drawn in the current write mode.
void DrawMarks(ScreenContext& ctx, int step) {
    const RootLocus& locus = ctx.state.results.locus;
    const RootSet& roots = locus.RootLocusTable[step];
    const PlotScale& scale = ctx.screen.plotScale;
    for (int j = 1; j <= locus.RootCount[step]; ++j) {
        const int x = MapX(scale, roots.RootRe[j]);
        const int y = MapY(scale, roots.RootIm[j]);
        SetColor(ctx.gfx, (16 - j) % 16);
        FillRect(ctx.gfx, x - 3, y - 2, x + 3, y + 2);
    }
}

int StepColour(int step) {
    const std::size_t shade = static_cast<std::size_t>(step - 1) * kStepColoursShown.size() /
                              static_cast<std::size_t>(kRootSteps);
    return ColourIndex(kStepColoursShown[shade]) ^ ColourIndex(kPlotAreaColour);
}

// A step's roots as 3 x 3 boxes in the step's colour, in exclusive-or. A multiple root is
// marked once: its boxes in one colour would take each other away.
void DrawSmallMarks(ScreenContext& ctx, int step) {
    const RootLocus& locus = ctx.state.results.locus;
    const RootSet& roots = locus.RootLocusTable[step];
    const PlotScale& scale = ctx.screen.plotScale;
    SetColor(ctx.gfx, StepColour(step));
    std::array<std::pair<int, int>, kPolyCoefs> marked{};
    std::size_t markedCount = 0;
    for (int j = 1; j <= locus.RootCount[step]; ++j) {
        const std::pair<int, int> at{MapX(scale, roots.RootRe[j]), MapY(scale, roots.RootIm[j])};
        const auto end = marked.begin() + static_cast<std::ptrdiff_t>(markedCount);
        if (std::find(marked.begin(), end, at) != end)
            continue;
        marked[markedCount++] = at;
        FillRect(ctx.gfx, at.first - 1, at.second - 1, at.first + 1, at.second + 1);
    }
}

// The small marks of every step but the browsed one, whose large marks stand for it: drawn
// once they show the whole distribution, drawn again they are gone.
void ToggleAllSteps(ScreenContext& ctx) {
    for (int k = 1; k <= kRootSteps; ++k)
        if (k != ctx.state.results.locus.RootStep)
            DrawSmallMarks(ctx, k);
}

void DrawStrip(ScreenContext& ctx, bool allSteps) {
    GraphicsKernel& gfx = ctx.gfx;
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::Blue);
    FillRect(gfx, kStripLeft, kStripTop, kStripRight, kStripBottom);
    SetColor(gfx, Colour::White);
    FrameRect(gfx, kStripLeft, kStripTop, kStripRight, kStripBottom);
    SetTransparentBackground(gfx);
    TextAt(ctx, kStripTextX, kNameY,
           BindingShortText(ctx.state.model, ctx.state.results.locus.Param));
    SetColor(gfx, Colour::LightCyan);
    TextAt(ctx, kStripTextX, kViewKeyY, allSteps ? TextName::SpaceStep : TextName::SpaceAll);
    SetBackground(gfx, Colour::LightGrey);
}

void DrawCommonScale(ScreenContext& ctx) {
    const PlotLimits& l = ctx.state.results.locus.RootLimits;
    DrawScale(ctx, kPlainGraph, 3, l.Xmin, l.Ymin, l.Xmax, l.Ymax);
}

// Scale and marks of the current step in exclusive-or: drawn on a clean area, or taken away
// when they are there.
void TogglePicture(ScreenContext& ctx) {
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    DrawCommonScale(ctx);
    DrawMarks(ctx, ctx.state.results.locus.RootStep);
}

void WriteValue(ScreenContext& ctx) {
    SetColor(ctx.gfx, Colour::Blue);
    TextAt(ctx, kValueX, kValueY,
           FormatScientific(ctx.state.results.locus.RootParamValue, kValueWidth));
}

void Compute(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    State& state = ctx.state;
    if (state.ResultsReady)
        TogglePicture(ctx);

    const PopUp popUp(gfx, kProgressBox);
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::White);
    FillRect(gfx, 167, 150, 409, 191);
    SetColor(gfx, Colour::Black);
    FillRect(gfx, 183, 168, 393, 183);
    TextAt(ctx, 234, 152, TextName::FindingRoots);
    SetColor(gfx, Colour::White);
    MoveTo(gfx, 184, 169);
    const RootLocusResult result =
        ComputeRootLocus(state.model, state.bindings.RootParam, state.settings.RootPmin,
                         state.settings.RootPmax, [&ctx](int) {
                             OutText(ctx.gfx, "░"_cp866);
                             ctx.host.Present();
                         });
    state.results.locus = result.locus;
    state.results.locus.Param = state.bindings.RootParam;
    // The equivalent function is left as the last step's transformation made it.
    if (result.last.status == TransformStatus::Ok && result.last.OrderOverflow == 0)
        state.tf = result.last.tf;

    popUp.Close();
    TogglePicture(ctx);
}

// Left and Right step through the 25 values, wrapping round at both ends; Space shows all steps
// at once or the browsed one alone; Esc ends with the browsed step alone on the screen.
// The wheel steps the value (away from the person: →); a click on a key's line of the strip or
// the panel's foot is that key.
std::vector<std::uint8_t> BrowseKeysFor(const PointerEvent& event) {
    std::vector<std::uint8_t> keys;
    if (event.action == PointerAction::Wheel) {
        AppendKey(keys, event.notches > 0 ? ScanCode::Right : ScanCode::Left,
                  std::abs(event.notches));
        return keys;
    }
    if (event.action != PointerAction::Click || event.x < kStripLeft || event.x > kStripRight)
        return keys;
    if (event.y >= kViewKeyY && event.y <= kStripBottom)
        keys.push_back(static_cast<std::uint8_t>(kViewKey));
    else if (event.y >= kIncreaseKeyY && event.y < kDecreaseKeyY)
        AppendKey(keys, ScanCode::Right);
    else if (event.y >= kDecreaseKeyY && event.y < kLeaveKeyY)
        AppendKey(keys, ScanCode::Left);
    else if (event.y >= kLeaveKeyY && event.y <= kPanelBottom)
        AppendKey(keys, KeyByte::Esc);
    return keys;
}

void Browse(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    RootLocus& locus = ctx.state.results.locus;
    bool allSteps = false;
    DrawInfoPanel(ctx, InfoPanel::Parameter);
    WriteValue(ctx);
    DrawStrip(ctx, allSteps);
    SetWriteMode(gfx, WriteMode::Xor);
    PointerKeys pointer([](const PointerEvent& event) { return BrowseKeysFor(event); });
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Esc))
            break;
        if (key.IsChar(kViewKey)) {
            ToggleAllSteps(ctx);
            allSteps = !allSteps;
            DrawStrip(ctx, allSteps);
            SetWriteMode(gfx, WriteMode::Xor);
            continue;
        }
        if (!key.Is(ScanCode::Left) && !key.Is(ScanCode::Right))
            continue;
        const int old = locus.RootStep;
        if (key.Is(ScanCode::Left))
            locus.RootStep = static_cast<std::int16_t>(old == 1 ? kRootSteps : old - 1);
        else
            locus.RootStep = static_cast<std::int16_t>(old == kRootSteps ? 1 : old + 1);
        // The value the step was computed with, not a running sum of steps.
        locus.RootParamValue = RootStepValue(locus.RangeMin, locus.RangeMax, locus.RootStep);
        DrawMarks(ctx, old);
        DrawMarks(ctx, locus.RootStep);
        // In the all-steps view the step left gets its small marks back and the new one gives
        // them up.
        if (allSteps) {
            DrawSmallMarks(ctx, old);
            DrawSmallMarks(ctx, locus.RootStep);
        }
        SetWriteMode(gfx, WriteMode::Replace);
        WriteValue(ctx);
        SetWriteMode(gfx, WriteMode::Xor);
    }
    if (allSteps)
        ToggleAllSteps(ctx);
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::Black);
    FillRect(gfx, kStripLeft, kStripTop, 635, 315);
    SetWriteMode(gfx, WriteMode::Xor);
    SetColor(gfx, Colour::White);
    SetTransparentBackground(gfx);
}

}  // namespace

void RootDistribution(ScreenContext& ctx, RootDistributionMode mode) {
    State& state = ctx.state;
    if (mode == RootDistributionMode::Compute) {
        Compute(ctx);
    } else {
        // Nothing was computed in this run: nothing to browse.
        if (state.results.locus.RootStep == 0) {
            Beep(ctx, BeepKind::NoHelp);
            return;
        }
        // No distribution on the screen in this visit: it is drawn again from what was kept,
        // and counts as this visit's result from then on.
        if (!state.ResultsReady) {
            TogglePicture(ctx);
            state.ResultsReady = true;
        }
    }
    Browse(ctx);
}

}  // namespace vorelin
