#pragma once

// The objective of tuning to requirements. Its value is the sum of the requirements'
// relative violations (a figure beyond its bound by d counts d / |bound|, or d for a bound of
// 0; a figure that is none, as every step figure of an unstable trial, counts
// kNoneViolation), shifted above every point that meets them all; once all hold, the deviation
// from the desired points (when a characteristic objective is given) plus the figure to
// minimise (when one is named), squeezed below 1 by an increasing map. A search therefore
// first meets the requirements and then, among the points that meet them, improves the rest.

#include <optional>

#include "analysis/characteristic_objective.h"
#include "analysis/figure_values.h"
#include "analysis/optimisation/optimisation.h"
#include "core/requirements.h"
#include "core/state.h"
#include "transform/transform_scheme.h"

namespace vorelin {

inline constexpr double kNoneViolation = 10;

// The sum of the relative violations of the bounds by the figures.
double RequirementViolation(const Requirements& requirements, const FigureValues& figures);

class RequirementObjective final : public OptimisationObjective {
  public:
    // model, params, current as for CharacteristicObjective. characteristic (may be null, else
    // it must outlive this objective) fits the desired points as well: it writes the trial,
    // reduces the scheme and computes the characteristic, and its function gives the figures.
    RequirementObjective(const SchemeModel& model,
                         const IndexedArray<CoefRef, 1, kMaxOptParams>& params,
                         const EquivalentTF& current, const Requirements& requirements,
                         CharacteristicObjective* characteristic = nullptr);

    double Evaluate(const OptPoint& trial, int count, Reduction reduction) override;

    // Of the last evaluation.
    const SchemeModel& Model() const;
    const EquivalentTF& Function() const;
    TrialFailure Failure() const { return failure_; }
    const FigureValues& Figures() const { return figures_; }
    double Violation() const { return violation_; }
    bool Met() const { return failure_ == TrialFailure::None && violation_ == 0; }
    // The deviation from the desired points; 0 without a characteristic objective.
    double Deviation() const { return deviation_; }

  private:
    double Fail(TrialFailure failure);

    TrialScheme scheme_;
    Requirements requirements_;
    CharacteristicObjective* characteristic_;
    FigureSet wanted_{};
    TrialFailure failure_ = TrialFailure::None;
    FigureValues figures_;
    double violation_ = 0;
    double deviation_ = 0;
};

}  // namespace vorelin
