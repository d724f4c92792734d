#pragma once

// The objective of the tuning: a trial's values written into the bound coefficients of the
// scheme, the scheme reduced to its equivalent function, the frequency characteristic or the
// transient process computed, and its deviation from the desired characteristic returned. A
// trial that cannot be computed counts as worse than every finite deviation.

#include <cstdint>
#include <functional>

#include "analysis/exact_transient.h"
#include "analysis/frequency_response.h"
#include "analysis/optimisation/optimisation.h"
#include "core/messages.h"
#include "core/state.h"
#include "transform/transform_scheme.h"

namespace vorelin {

// Why the last trial counted as failed.
enum class TrialFailure {
    None,
    ZeroRow,        // a linear block's numerator or denominator row is all zero (message 20)
    OrderOverflow,  // the reduced function is above degree 20 (message 22)
    NotReducible,   // the scheme cannot be reduced (message 21)
    ZeroFunction,   // the reduced denominator is zero throughout (message 21)
    RangeRefused,   // the frequency range is one the screen refuses (message 2)
    TimeRefused,    // the transient's time (message 5)
    StepRefused,    // the transient's step (message 6)
    NotSimulable,   // the function cannot be simulated: improper or zero denominator (21)
    RowsMissing,    // a desired point lies beyond the rows the transient stored
    NotFinite,      // the deviation is not a finite number
    Stopped,        // the stop request came while the transient was integrated
};

// The message of a failure where the screens have one, else MessageId::None.
MessageId TrialFailureMessage(TrialFailure failure);

// The scheme a search tries its points on: the bound coefficients written in, and the equivalent
// function of the trial, reduced anew (its common factors cancelled) or, when the search keeps
// the reduction, the one of the present coefficients.
class TrialScheme {
  public:
    TrialScheme(const SchemeModel& model, const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                const EquivalentTF& current);

    // Writes trial[1..count] into the model and sets the function: TrialFailure::None, or a
    // zero row, an order above 20 or a scheme that does not reduce (the function then stays
    // the previous one).
    TrialFailure Take(const OptPoint& trial, int count, Reduction reduction);

    const SchemeModel& Model() const { return model_; }
    const EquivalentTF& Function() const { return tf_; }

  private:
    SchemeModel model_;
    TransformWorkspace workspace_;
    IndexedArray<CoefRef, 1, kMaxOptParams> params_;
    EquivalentTF current_;
    EquivalentTF tf_;
};

class CharacteristicObjective final : public OptimisationObjective {
  public:
    // model: the scheme with its present coefficients; params: the bound coefficients 1..5;
    // current: the equivalent function of the present coefficients, which an evaluation without
    // reduction uses; stopRequested (may be empty) is asked every 128 steps of a transient's
    // integration, so it may ask the host each time.
    CharacteristicObjective(const SchemeModel& model,
                            const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                            const EquivalentTF& current, const AnalysisSettings& settings,
                            const DesiredCurve& desired, TargetKind target,
                            std::function<bool()> stopRequested = {});

    double Evaluate(const OptPoint& trial, int count, Reduction reduction) override;

    // The transient target's method; Euler's unless set.
    void SetTransientMethod(TransientMethod method) { method_ = method; }

    // Of the last evaluation: the model with the trial written in, its function (when the
    // reduction succeeded), the characteristic (when it could be computed), the settings (the
    // transient may round SimTime) and why it failed.
    const SchemeModel& Model() const { return scheme_.Model(); }
    const EquivalentTF& Function() const { return scheme_.Function(); }
    const CurveTable& Curve() const { return curve_; }
    std::int16_t CurvePointCount() const { return pointCount_; }
    const AnalysisSettings& Settings() const { return settings_; }
    TrialFailure Failure() const { return failure_; }

  private:
    double Fail(TrialFailure failure);
    TrialFailure Compute();

    TrialScheme scheme_;
    AnalysisSettings settings_;
    DesiredCurve desired_;
    TargetKind target_;
    TransientMethod method_ = TransientMethod::Euler;
    // The frequency target's range, the same for every trial.
    bool rangeValid_ = false;
    FrequencyGrid grid_;
    std::function<bool()> stopRequested_;
    CurveTable curve_;
    std::int16_t pointCount_ = 0;
    // The highest set desired point, which a transient must have stored.
    int lastDesired_ = 0;
    TrialFailure failure_ = TrialFailure::None;
};

}  // namespace vorelin
