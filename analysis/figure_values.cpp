/*
 * Turns a request mask into two optional computations, one on the step response and one on the
 * frequency response, and merges their results into one table indexed by figure. The halves are
 * independent: if one yields nothing, the other's figures are still returned.
 */
#include "analysis/figure_values.h"

#include <cmath>

#include "analysis/margins.h"
#include "analysis/step_figures.h"

namespace vorelin {

namespace {

// An empty, infinite or NaN value leaves the entry as it was, so callers need no finiteness check.
void Set(FigureValues& v, Figure f, std::optional<double> value) {
    if (value && std::isfinite(*value))
        v.values[static_cast<std::size_t>(f)] = value;
}

}  // namespace

FigureValues ComputeFigureValues(const EquivalentTF& tf, const FigureSet& wanted) {
    const auto asked = [&](Figure f) { return wanted[static_cast<std::size_t>(f)]; };
    FigureValues v;
    bool stepFigures = false;
    // Indices double as Figure values, so the enumerators must stay within 0..kFigureCount - 1.
    for (int i = 0; i < kFigureCount; ++i)
        stepFigures = stepFigures || (IsStepFigure(static_cast<Figure>(i)) && wanted[i]);
    if (stepFigures) {
        const StepParts stepParts{.riseTime = asked(Figure::RiseTime), .settlingRange = false};
        // The stable flag is raised only here; a request for margin figures alone leaves it false.
        if (const auto step = ComputeStepFigures(tf, stepParts); step && step->stable) {
            v.stable = true;
            Set(v, Figure::Overshoot, step->overshoot);
            Set(v, Figure::Undershoot, step->undershoot);
            Set(v, Figure::RiseTime, step->riseTime);
            Set(v, Figure::SettlingTime, step->settlingTime);
            Set(v, Figure::Peak, step->peak);
        }
    }
    const MarginParts parts{.gainMargin = asked(Figure::GainMarginDb),
                            .phaseMargin = asked(Figure::PhaseMargin),
                            .stabilityMargin = asked(Figure::StabilityMargin),
                            .peakGain = asked(Figure::PeakGain),
                            .bandwidth = asked(Figure::Bandwidth)};
    // With no frequency figure wanted, ComputeMargins is not called at all.
    if (parts.gainMargin || parts.phaseMargin || parts.stabilityMargin || parts.peakGain ||
        parts.bandwidth) {
        if (const auto m = ComputeMargins(tf, parts)) {
            if (m->gainMargin)
                Set(v, Figure::GainMarginDb, m->gainMargin->decibels);
            if (m->phaseMargin)
                Set(v, Figure::PhaseMargin, m->phaseMargin->degrees);
            if (m->stabilityMargin)
                Set(v, Figure::StabilityMargin, m->stabilityMargin->distance);
            Set(v, Figure::Bandwidth, m->bandwidth);
            // Unlike the margins above, peakGain is no optional, so the request flag decides
            // whether its gain is stored.
            if (parts.peakGain)
                Set(v, Figure::PeakGain, m->peakGain.gain);
        }
    }
    return v;
}

}  // namespace vorelin
