/*
 * Scores a trial for the search as one number. The trial is reduced first, through the
 * characteristic objective when there is one and otherwise through the scheme held here; the
 * figures are then computed from the resulting function and compared with their bounds. A broken
 * bound decides the score alone, and deviation and minimised figure count only once the violation
 * is 0. The accessors describe the latest evaluation, so they are read after Evaluate.
 */
#include "analysis/requirement_objective.h"

#include <cmath>

#include "core/scheme_checks.h"

namespace vorelin {

namespace {

// The beyond-bound amount d relative to the bound.
double Relative(double beyond, double bound) {
    // A bound of 0 has no size to divide by, so the excess counts as it is.
    return bound == 0 ? beyond : beyond / std::fabs(bound);
}

// An increasing map of the whole line into (-1, 1), so that every point that meets the
// requirements stays below every one that does not (those count 1 + violation).
double BelowOne(double f) {
    // Infinity divided by infinity would be NaN, which no search can order.
    if (std::isinf(f))
        return f > 0 ? 1 : -1;
    // For example, 3 gives 0.75 and -1 gives -0.5.
    return f / (1 + std::fabs(f));
}

// What one bound adds: nothing when it holds, its relative excess when not, kNoneViolation
// when the figure is none.
double BoundViolation(const std::optional<double>& value, double bound, bool atMost) {
    if (!value)
        return kNoneViolation;
    const double beyond = atMost ? *value - bound : bound - *value;
    // At most 20 with a figure of 25: beyond is 5 and the result 0.25. A figure exactly on its
    // bound adds nothing.
    return beyond > 0 ? Relative(beyond, bound) : 0;
}

}  // namespace

double RequirementViolation(const Requirements& requirements, const FigureValues& figures) {
    double sum = 0;
    for (int i = 0; i < kFigureCount; ++i) {
        const auto figure = static_cast<Figure>(i);
        const FigureBounds& b = requirements[figure];
        // The two bounds add separately, so a missing figure with both set counts kNoneViolation
        // twice.
        if (b.atMost)
            sum += BoundViolation(figures[figure], *b.atMost, true);
        if (b.atLeast)
            sum += BoundViolation(figures[figure], *b.atLeast, false);
    }
    return sum;
}

RequirementObjective::RequirementObjective(const SchemeModel& model,
                                           const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                                           const EquivalentTF& current,
                                           const Requirements& requirements,
                                           CharacteristicObjective* characteristic)
    : scheme_(model, params, current),
      requirements_(requirements),
      characteristic_(characteristic) {
    for (int i = 0; i < kFigureCount; ++i) {
        const auto figure = static_cast<Figure>(i);
        const bool used = requirements_[figure].atMost || requirements_[figure].atLeast ||
                          requirements_.minimise == figure;
        wanted_[static_cast<std::size_t>(i)] = used;
    }
}

// With a characteristic objective scheme_ never takes a trial, so its model would not be the
// evaluated one.
const SchemeModel& RequirementObjective::Model() const {
    return characteristic_ ? characteristic_->Model() : scheme_.Model();
}

const EquivalentTF& RequirementObjective::Function() const {
    return characteristic_ ? characteristic_->Function() : scheme_.Function();
}

double RequirementObjective::Fail(TrialFailure failure) {
    failure_ = failure;
    return kFailedDeviation;
}

double RequirementObjective::Evaluate(const OptPoint& trial, int count, Reduction reduction) {
    failure_ = TrialFailure::None;
    deviation_ = 0;
    if (characteristic_) {
        deviation_ = characteristic_->Evaluate(trial, count, reduction);
        // Returning here leaves figures_ and violation_ from an earlier trial, which is why Met
        // also tests failure_.
        if (characteristic_->Failure() != TrialFailure::None)
            return Fail(characteristic_->Failure());
    } else if (const TrialFailure failure = scheme_.Take(trial, count, reduction);
               failure != TrialFailure::None) {
        return Fail(failure);
    }
    figures_ = ComputeFigureValues(Function(), wanted_);
    violation_ = RequirementViolation(requirements_, figures_);
    if (violation_ > 0)
        return 1 + violation_;
    double rest = deviation_;
    if (requirements_.minimise) {
        const std::optional<double>& value = figures_[*requirements_.minimise];
        rest += value ? *value : kFailedDeviation;
    }
    return BelowOne(rest);
}

}  // namespace vorelin
