#pragma once

// The response of the equivalent transfer function to one of five inputs, by explicit Euler
// steps on its controllable canonical form.

#include <cstdint>
#include <optional>
#include <utility>

#include "core/messages.h"
#include "core/state.h"

namespace vorelin {

// What the integration tells its caller while it runs.
class TransientObserver {
  public:
    virtual ~TransientObserver() = default;
    // A row was stored (row = 1..200).
    virtual void PointStored(int row, double t, double y) = 0;
    // Asked after every StopTestInterval()-th step (counted down by the loop, the first step
    // included) with the time the run has reached; true ends the run (Esc).
    virtual bool StopRequested(double reached) = 0;
    // 1 asks after every step; a larger interval keeps the cost of the test out of the steps.
    virtual int StopTestInterval() const { return 1; }
};

// MessageId::None when the model can be simulated, otherwise ModelNotTransformable:
// a denominator zero throughout, or a numerator of higher degree than the denominator once the
// zero leading coefficients of both are left out.
MessageId TransientRefusal(const EquivalentTF& tf);

// The number of steps a run from 0 to `time` with `step` takes, the first at t = 0 and step k
// at t = k * step: time / step rounded down, or to the nearest whole number when that lies
// within rounding of it, plus one. Meaningful for time > 0 and step > 0.
double TransientStepCount(double time, double step);

// Whether every step of such a run lies at a later time than the one before: false when the
// steps are too many for their times to be told apart, or the step is lost against the time.
bool TransientStepAdvances(double time, double step);

// The checks of a run's settings, in the transient screen's order, wherever a run is asked
// for: MessageId::None, WrongIntegrationTime for a time not above 0, or WrongIntegrationStep
// for a step not above 0, not below the time, or lost against it (TransientStepAdvances).
MessageId TransientSettingsRefusal(double time, double step);

// Which steps of a run are stored: all of them, or in each period of `period` steps the first
// `kept`.
struct Decimation {
    long long kept = 1;
    long long period = 1;

    bool Stores(long long k) const { return k % period < kept; }
    // The first stored step after k.
    long long NextStored(long long k) const {
        if (period == 1)
            return k + 1;  // every step, without a division
        const long long phase = k % period;
        return phase + 1 < kept ? k + 1 : k - phase + period;
    }
};

// The decimation of a run of settings.SimTime with settings.SimStep, rounding SimTime where
// every step but one in many is skipped: with S steps more than 100, K = 100 div S stored and
// one skipped for S <= 100, otherwise one stored and S div 100 skipped.
Decimation PlanDecimation(AnalysisSettings& settings);

// The number of the run's last step (the first is 0), at most 2^53 - 1.
long long TransientLastStep(double time, double step);

enum class TransientEnd {
    Finished,  // the final time was reached (or the table was full)
    Stopped,   // the observer asked to stop
    Diverged,  // the next value would not have been finite; the run ends at the last one
};

struct TransientOutcome {
    TransientEnd end = TransientEnd::Finished;
    std::int16_t CurvePointCount = 0;
};

// Clears rows 1..101, then stores the decimated points; a run stopped after steps that were
// not stored ends with the point it reached. May round settings.SimTime as the
// decimation demands. The caller guarantees SimTime > 0, 0 < SimStep < SimTime,
// TransientStepAdvances and TransientRefusal(tf) == MessageId::None.
TransientOutcome ComputeTransient(const EquivalentTF& tf, AnalysisSettings& settings,
                                  CurveTable& curve, TransientObserver& observer);

// The +-5 % band around the static gain Num(0)/Den(0) of a step response, as (lo, hi) with
// lo <= hi, clamped to the limits the curve was drawn with; nothing for inputs other than the
// step, a zero constant term of the denominator, or a band wholly outside the limits.
std::optional<std::pair<double, double>> SettlingBand(const EquivalentTF& tf, InputKind inputKind,
                                                      const PlotLimits& limits);

}  // namespace vorelin
