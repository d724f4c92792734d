#pragma once

// Gain and phase margins and the frequency figures of W taken as an open loop, all from the
// exact crossings: the positive real roots of polynomials in w, never read off a grid.

#include <optional>
#include <vector>

#include "core/state.h"

namespace vorelin {

// A frequency w >= 0 where W(jw) is real and negative (w = 0 when W(0) < 0): the factor by which
// the gain may grow before the loop passes -1.
struct PhaseCrossover {
    double frequency = 0;
    double gainMargin = 0;  // 1 / |W(jw)|
};

// A frequency w > 0 where |W(jw)| = 1, with the phase margin (arg W mod 360) - 180 in degrees,
// in (-180, 180].
struct GainCrossover {
    double frequency = 0;
    double phaseMargin = 0;
};

struct GainMarginFigure {
    double factor = 0;
    double decibels = 0;  // 20 lg factor
    double frequency = 0;
};

struct PhaseMarginFigure {
    double degrees = 0;
    double frequency = 0;
};

// The least interior local minimum of |1 + W(jw)| over 0 < w < inf.
struct StabilityMarginFigure {
    double distance = 0;
    double frequency = 0;
};

// The largest |W(jw)| over w >= 0: infinite at a pole on the imaginary axis (its frequency) or
// for an improper W (frequency infinite); a supremum approached as w grows has frequency
// infinite.
struct PeakGainFigure {
    double gain = 0;
    double frequency = 0;
};

struct FrequencyMargins {
    std::vector<PhaseCrossover> phaseCrossovers;  // ascending
    std::vector<GainCrossover> gainCrossovers;    // ascending
    // The phase crossover whose margin is nearest 1 on a logarithmic scale.
    std::optional<GainMarginFigure> gainMargin;
    // The gain crossover of least |margin|.
    std::optional<PhaseMarginFigure> phaseMargin;
    std::optional<StabilityMarginFigure> stabilityMargin;
    PeakGainFigure peakGain;
    // The least w > 0 where |W(jw)| falls to |W(0)| / sqrt 2; nothing when W(0) is zero or
    // infinite or the magnitude never falls that far.
    std::optional<double> bandwidth;
};

// Which figures to find; each costs its own root-finding, so a caller that reads a few asks for
// those alone. The others stay empty (phase crossovers and the gain margin, gain crossovers and
// the phase margin, the stability margin, the peak gain at 0, the bandwidth).
struct MarginParts {
    bool gainMargin = true;
    bool phaseMargin = true;
    bool stabilityMargin = true;
    bool peakGain = true;
    bool bandwidth = true;
};

// Crossings at poles on the imaginary axis are left out; a constant phase has no phase
// crossover. Nothing for a denominator that is zero throughout.
std::optional<FrequencyMargins> ComputeMargins(const EquivalentTF& tf,
                                               const MarginParts& parts = {});

}  // namespace vorelin
