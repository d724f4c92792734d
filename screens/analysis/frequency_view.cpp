/*
 * Finds where the crossovers of the margins lie on the drawn characteristic, marks them there and
 * shows the margins in a panel. Crossover frequencies from ComputeMargins pass through PointAt,
 * which turns them into the coordinates of the curve's kind. ShowMargins keeps the points within
 * the plot limits, toggles crosses on them, runs the panel and toggles the crosses off again.
 * FrequencyLocatorExtras hands the same points to the locator without that filter. Both paths use
 * the kind the curve was computed for, not the one now chosen in the settings.
 */
#include "screens/analysis/frequency_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/margins.h"
#include "core/number_format.h"
#include "screens/analysis/figure_panel.h"
#include "screens/analysis/screen_parts.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// Drawn in exclusive-or: white over the blue field.
inline constexpr Colour kMarkColour = Colour::Yellow;
inline constexpr int kValueWidth = 10;
// The panel, in the upper right of the graph, or in the lower right where a crossing's mark
// would lie under it above and none below.
inline constexpr int kPanelHeight = 131;
inline constexpr int kUpperPanelTop = 17;
// The lower panel covers rows 182 to 313 and the upper one 17 to 148, both within the plot field's
// 15 to 315.
inline constexpr int kLowerPanelTop = 313 - kPanelHeight;

using Point = std::pair<double, double>;

// The point of the characteristic `kind` at frequency w, in the curve's own units; nothing where
// the axis has no place for it (w = 0 on a logarithmic axis).
std::optional<Point> PointAt(const EquivalentTF& tf, FrequencyKind kind, double w) {
    const WValue v = EvaluateW(tf, w);
    const double amplitude = std::hypot(v.re, v.im);
    const double degrees = PhaseAngle(v.re, v.im) * 180 / std::numbers::pi;
    const bool logAxis = HasLogarithmicAxis(kind);
    // The negated comparison turns away NaN as well as zero and negative frequencies, before the
    // logarithm is taken.
    if (logAxis && !(w > 0))
        return std::nullopt;
    const double x = logAxis ? std::log10(w) : w;
    switch (kind) {
        case FrequencyKind::AmplitudePhase:
            return Point{v.re, v.im};
        case FrequencyKind::RealFrequency:
            return Point{x, v.re};
        case FrequencyKind::PhaseFrequency:
        case FrequencyKind::LogPhaseFrequency:
            return Point{x, degrees};
        case FrequencyKind::AmplitudeFrequency:
            return Point{x, amplitude};
        case FrequencyKind::LogAmplitudeFrequency:
            // Zero amplitude has no value in decibels. Otherwise an amplitude of 10 gives 20 dB
            // and 0.5 gives about -6 dB.
            if (!(amplitude > 0))
                return std::nullopt;
            return Point{x, 20 * std::log10(amplitude)};
    }
    return std::nullopt;
}

// The phase and gain crossovers by frequency.
std::vector<double> CrossingFrequencies(const FrequencyMargins& m) {
    std::vector<double> w;
    for (const PhaseCrossover& c : m.phaseCrossovers)
        w.push_back(c.frequency);
    for (const GainCrossover& c : m.gainCrossovers)
        w.push_back(c.frequency);
    // The two lists are joined one after the other, so sorting is what puts phase and gain
    // crossovers into one rising order.
    std::sort(w.begin(), w.end());
    return w;
}

std::vector<Point> CrossingPoints(const EquivalentTF& tf, FrequencyKind kind) {
    std::vector<Point> points;
    const std::optional<FrequencyMargins> m = ComputeMargins(tf);
    if (!m)
        return points;
    for (const double w : CrossingFrequencies(*m)) {
        // Besides frequencies that have no place on the axis, this drops infinite and NaN
        // coordinates, which could not be mapped to pixels.
        if (const auto p = PointAt(tf, kind, w);
            p && std::isfinite(p->first) && std::isfinite(p->second))
            points.push_back(*p);
    }
    return points;
}

bool Inside(const PlotLimits& l, const Point& p) {
    return p.first >= l.Xmin && p.first <= l.Xmax && p.second >= l.Ymin && p.second <= l.Ymax;
}

// A cross of 7 x 7 pixels in exclusive-or: twice removes it.
void ToggleCross(ScreenContext& ctx, const Point& p) {
    GraphicsKernel& k = ctx.gfx;
    const int x = MapX(ctx.screen.plotScale, p.first);
    const int y = MapY(ctx.screen.plotScale, p.second);
    MoveTo(k, x - 3, y);
    DrawLine(k, x + 3, y);
    // The upright is drawn in two pieces around row y: the horizontal stroke has already inverted
    // the centre pixel, and a second pass would restore it.
    MoveTo(k, x, y - 3);
    DrawLine(k, x, y - 1);
    MoveTo(k, x, y + 1);
    DrawLine(k, x, y + 3);
}

// The crossings on the amplitude, phase, decibel and amplitude-phase curves, and the point -1
// on the last.
std::vector<Point> Marks(const ScreenContext& ctx) {
    const FrequencyKind kind = ctx.screen.CurveKind;
    std::vector<Point> marks;
    // The real part alone shows neither unit amplitude nor the phase, so this curve gets no marks,
    // though the locator still receives its crossings.
    if (kind == FrequencyKind::RealFrequency)
        return marks;
    for (const Point& p : CrossingPoints(ctx.state.tf, kind)) {
        if (Inside(ctx.state.results.limits, p))
            marks.push_back(p);
    }
    // The point -1 is not a crossing and has no frequency, so it is added separately, and even
    // when no margins could be computed.
    if (kind == FrequencyKind::AmplitudePhase && Inside(ctx.state.results.limits, {-1, 0}))
        marks.push_back({-1, 0});
    return marks;
}

// Sets the mode and colour itself on each call: the panel changes both in between, and the second
// pass removes the crosses only if it draws exactly as the first did.
void ToggleMarks(ScreenContext& ctx, const std::vector<Point>& marks) {
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, kMarkColour);
    for (const Point& p : marks)
        ToggleCross(ctx, p);
}

std::vector<FigurePanelLine> PanelLines(const ScreenContext& ctx,
                                        const std::optional<FrequencyMargins>& m) {
    // Without margins the panel shows just its title. A single margin that is absent keeps its
    // lines, with the text for no figure as the value.
    if (!m)
        return {};
    const auto Value = [&ctx](const std::optional<double>& v) {
        return v ? FormatScientific(*v, kValueWidth) : std::string(Text(ctx, TextName::FigureNone));
    };
    const auto& gm = m->gainMargin;
    const auto& pm = m->phaseMargin;
    const auto& sm = m->stabilityMargin;
    return {
        {TextName::MarginGain, Value(gm ? std::optional(gm->factor) : std::nullopt)},
        {TextName::MarginGainDb, Value(gm ? std::optional(gm->decibels) : std::nullopt)},
        {TextName::MarginAtFrequency, Value(gm ? std::optional(gm->frequency) : std::nullopt)},
        {TextName::MarginPhase, Value(pm ? std::optional(pm->degrees) : std::nullopt)},
        {TextName::MarginAtFrequency, Value(pm ? std::optional(pm->frequency) : std::nullopt)},
        {TextName::MarginStability, Value(sm ? std::optional(sm->distance) : std::nullopt)},
        {TextName::MarginAtFrequency, Value(sm ? std::optional(sm->frequency) : std::nullopt)},
    };
}

// Whether a mark's cross reaches into the panel's rows from `top`.
bool UnderPanel(const ScreenContext& ctx, const Point& p, int top) {
    const int x = MapX(ctx.screen.plotScale, p.first);
    const int y = MapY(ctx.screen.plotScale, p.second);
    // The cross reaches 3 pixels from its centre, so a mark at x = 288 already touches the panel's
    // left edge at 290.
    return x + 3 >= kFigurePanelLeft && x - 3 <= kFigurePanelRight && y + 3 >= top &&
           y - 3 <= top + kPanelHeight;
}

int PanelTop(const ScreenContext& ctx, const std::vector<Point>& marks) {
    const auto under = [&](int top) {
        return std::any_of(marks.begin(), marks.end(),
                           [&](const Point& p) { return UnderPanel(ctx, p, top); });
    };
    // If marks lie under both places, the upper one is kept and some crosses stay covered while
    // the panel shows.
    return under(kUpperPanelTop) && !under(kLowerPanelTop) ? kLowerPanelTop : kUpperPanelTop;
}

}  // namespace

void ShowMargins(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    // These margins feed the panel; Marks computes them again from the same transfer function for
    // the crossings.
    const std::optional<FrequencyMargins> margins = ComputeMargins(ctx.state.tf);
    const std::vector<Point> marks = Marks(ctx);
    ToggleMarks(ctx, marks);
    const int panelTop = PanelTop(ctx, marks);
    ShowFigurePanel(ctx, panelTop, panelTop + kPanelHeight, TextName::MarginsTitle,
                    PanelLines(ctx, margins));
    // Must follow the panel's closing: the picture it gives back was saved with the crosses in it,
    // and this second pass erases them.
    ToggleMarks(ctx, marks);
}

LocatorExtras FrequencyLocatorExtras(const ScreenContext& ctx) {
    LocatorExtras extras;
    // Points outside the plot limits are passed on too; Marks filters them, this does not.
    extras.jumps = CrossingPoints(ctx.state.tf, ctx.screen.CurveKind);
    return extras;
}

}  // namespace vorelin
