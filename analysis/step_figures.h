#pragma once

// What an engineer reads off the unit-step response, found by root-finding on the exact
// response (analysis/exact_transient.h) rather than read off a grid.

#include <optional>

#include "core/state.h"

namespace vorelin {

struct StepFigures {
    // All poles in the open left half-plane; the figures below only for a stable model.
    bool stable = false;
    double finalValue = 0;  // W(0)
    // The figures relative to the final value; nothing when it is 0.
    // From the first time y reaches 10 % of it to the first time y reaches 90 % (0 where y
    // starts past them).
    std::optional<double> riseTime;
    // The last time |y - V| > 2 % of |V| (0 when y never leaves that band).
    std::optional<double> settlingTime;
    // The least and the largest y from the 90 % time on.
    std::optional<double> settlingMin;
    std::optional<double> settlingMax;
    // Per cent by which y passes V, and per cent of |V| by which y goes to the side opposite
    // V's sign; 0 when it never does.
    std::optional<double> overshoot;
    std::optional<double> undershoot;
    // The largest |y| over t >= 0 and where it is; no time when no y exceeds |V| (an approach
    // from one side, where the peak is the final value itself).
    double peak = 0;
    std::optional<double> peakTime;
};

// The figures beyond the peak, the overshoot, the undershoot and the settling time that a
// caller needs; each costs root-finding of its own. Those not asked for stay empty.
struct StepParts {
    bool riseTime = true;
    bool settlingRange = true;  // settlingMin and settlingMax
};

// Nothing for a model the transient refuses (TransientRefusal).
std::optional<StepFigures> ComputeStepFigures(const EquivalentTF& tf, const StepParts& parts = {});

}  // namespace vorelin
