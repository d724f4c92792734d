/*
 * Scores one trial of the tuning in stages: write the values and reduce the scheme, compute the
 * characteristic from the resulting function, then compare it with the desired curve. The first
 * stage that fails ends the evaluation with the failed deviation, and its reason is kept for the
 * caller to read. The model, function and curve of a trial stay in the object until a later trial
 * overwrites them, so after a failure some may still belong to an earlier trial.
 */
#include "analysis/characteristic_objective.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/frequency_response.h"
#include "analysis/transient_response.h"
#include "core/scheme_checks.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

constexpr int kStopTestInterval = 128;

// Passes the stop request into the integration; stores nothing of its own. The request is
// asked every kStopTestInterval steps, which keeps its cost out of the steps while Esc is still
// seen within microseconds.
class StopOnly final : public TransientObserver {
  public:
    // Keeps a reference, so the function must outlive the observer; Compute passes a member and
    // uses the observer only within its own call.
    explicit StopOnly(const std::function<bool()>& stop) : stop_(stop) {}
    void PointStored(int, double, double) override {}
    // An empty function means that nobody asks for a stop; calling it would throw.
    bool StopRequested(double) override { return stop_ && stop_(); }
    int StopTestInterval() const override { return kStopTestInterval; }

  private:
    const std::function<bool()>& stop_;
};

}  // namespace

// Several failures share one message, so the caller cannot recover the reason from the message
// alone. The failures listed last have no message and give None.
MessageId TrialFailureMessage(TrialFailure failure) {
    switch (failure) {
        case TrialFailure::ZeroRow:
            return MessageId::WrongBlockCoefficients;
        case TrialFailure::OrderOverflow:
            return MessageId::TransformedOrderAbove20;
        case TrialFailure::NotReducible:
        case TrialFailure::ZeroFunction:
        case TrialFailure::NotSimulable:
            return MessageId::ModelNotTransformable;
        case TrialFailure::RangeRefused:
            return MessageId::WrongFrequencyRange;
        case TrialFailure::TimeRefused:
            return MessageId::WrongIntegrationTime;
        case TrialFailure::StepRefused:
            return MessageId::WrongIntegrationStep;
        case TrialFailure::None:
        case TrialFailure::RowsMissing:
        case TrialFailure::NotFinite:
        case TrialFailure::Stopped:
            break;
    }
    return MessageId::None;
}

CharacteristicObjective::CharacteristicObjective(
    const SchemeModel& model, const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
    const EquivalentTF& current, const AnalysisSettings& settings, const DesiredCurve& desired,
    TargetKind target, std::function<bool()> stopRequested)
    : scheme_(model, params, current),
      settings_(settings),
      desired_(desired),
      target_(target),
      stopRequested_(std::move(stopRequested)) {
    // Unset points may lie between set ones; the last assignment wins, so points 1 and 4 alone
    // give 4.
    for (int i = 1; i <= kDesiredPoints; ++i) {
        if (desired_.DesiredX[i] != kNotSet)
            lastDesired_ = i;
    }
    // The grid depends on the settings alone and is built once for all trials. A bad range is only
    // remembered here; Compute reports it for each trial.
    if (target_ == TargetKind::Frequency) {
        rangeValid_ = FrequencyRangeValid(settings_);
        if (rangeValid_)
            grid_ = MakeFrequencyGrid(settings_);
    }
}

double CharacteristicObjective::Fail(TrialFailure failure) {
    failure_ = failure;
    return kFailedDeviation;
}

TrialScheme::TrialScheme(const SchemeModel& model,
                         const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                         const EquivalentTF& current)
    : model_(model), params_(params), current_(current), tf_(current) {}

// The values go into the model before any check, so a refused trial leaves them there while the
// function stays the previous one. Parameters above count keep the values they already had.
TrialFailure TrialScheme::Take(const OptPoint& trial, int count, Reduction reduction) {
    for (int i = 1; i <= count; ++i)
        model_.Coef[params_[i].row][params_[i].index] = trial[i];
    if (FirstLinearBlockWithZeroRow(model_) != 0)
        return TrialFailure::ZeroRow;
    if (reduction == Reduction::UseCurrent) {
        // Assigned anew each time, because an earlier trial with a full reduction may have
        // replaced the function.
        tf_ = current_;
        return TrialFailure::None;
    }
    const TransformResult result = TransformScheme(model_, workspace_);
    const MessageId refusal = TransformRefusal(result);
    if (refusal == MessageId::TransformedOrderAbove20)
        return TrialFailure::OrderOverflow;
    if (refusal != MessageId::None)
        return TrialFailure::NotReducible;
    tf_ = result.tf;
    // Cancelling comes after the refusal tests, so the order limit applies to the function as
    // reduced, before common factors are removed.
    CancelCommonFactorsP(tf_);
    return TrialFailure::None;
}

TrialFailure CharacteristicObjective::Compute() {
    const EquivalentTF& tf = scheme_.Function();
    if (target_ == TargetKind::Frequency) {
        // W = N / 0 has no value anywhere on the axis.
        if (std::all_of(tf.Den.begin(), tf.Den.begin() + tf.DenDeg + 1,
                        [](double c) { return c == 0.0; })) {
            return TrialFailure::ZeroFunction;
        }
        if (!rangeValid_)
            return TrialFailure::RangeRefused;
        ComputeFrequencyResponse(tf, grid_, curve_);
        pointCount_ = kFrequencyPoints;
        return TrialFailure::None;
    }
    // The settings are tested before the function, so a bad time or step is reported even when the
    // function could not be simulated either.
    switch (TransientSettingsRefusal(settings_.SimTime, settings_.SimStep)) {
        case MessageId::None:
            break;
        case MessageId::WrongIntegrationTime:
            return TrialFailure::TimeRefused;
        default:
            return TrialFailure::StepRefused;
    }
    if (TransientRefusal(tf) != MessageId::None)
        return TrialFailure::NotSimulable;
    StopOnly observer(stopRequested_);
    const TransientOutcome outcome = method_ == TransientMethod::Exact
                                         ? ComputeExactTransient(tf, settings_, curve_, observer)
                                         : ComputeTransient(tf, settings_, curve_, observer);
    // Recorded before the tests below, so the count also describes the partial curve of a stopped
    // or rejected run.
    pointCount_ = outcome.CurvePointCount;
    // Tested before the row count; otherwise a run stopped early would be reported as missing
    // rows.
    if (outcome.end == TransientEnd::Stopped)
        return TrialFailure::Stopped;
    // A diverged run is not refused as such: with the last desired point at 10, a run that ends
    // after 7 rows fails here, while one that ends after 12 is still scored.
    if (pointCount_ < lastDesired_)
        return TrialFailure::RowsMissing;
    return TrialFailure::None;
}

// Clears the old reason first, then runs Take before Compute, which reads the function Take has
// just set.
double CharacteristicObjective::Evaluate(const OptPoint& trial, int count, Reduction reduction) {
    failure_ = TrialFailure::None;
    if (const TrialFailure failure = scheme_.Take(trial, count, reduction);
        failure != TrialFailure::None)
        return Fail(failure);
    if (const TrialFailure failure = Compute(); failure != TrialFailure::None)
        return Fail(failure);
    const double deviation = CurveDeviation(curve_, desired_);
    // A NaN compares false with everything and would upset a search that orders trials by
    // deviation, so it is replaced by the failed value.
    if (!std::isfinite(deviation))
        return Fail(TrialFailure::NotFinite);
    return deviation;
}

}  // namespace vorelin
