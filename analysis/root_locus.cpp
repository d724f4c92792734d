#include "analysis/root_locus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "analysis/roots.h"
#include "analysis/stability_region.h"
#include "transform/node_equations/node_equations_form.h"

namespace vorelin {

namespace {

constexpr double kLimitStart = 1E32;

bool AllZero(const PolyCoefs& den, int degree) {
    return std::all_of(den.begin(), den.begin() + degree + 1, [](double c) { return c == 0.0; });
}

// An empty range is widened by 1 each way, so the scale has a span.
void Widen(double& low, double& high) {
    if (low > high) {  // nothing was seen
        low = -1;
        high = 1;
    } else if (low == high) {
        high += 1;
        low -= 1;
    }
}

}  // namespace

double RootStepValue(double pmin, double pmax, int k) {
    if (k <= 1)
        return pmin;
    if (k >= kRootSteps)
        return pmax;
    const int intervals = kRootSteps - 1;
    const double value = (pmin * (intervals - (k - 1)) + pmax * (k - 1)) / intervals;
    if (std::isfinite(value))
        return value;
    // Limits near the end of the range: the weights first, so that nothing leaves it.
    const double low = static_cast<double>(intervals - (k - 1)) / intervals;
    const double high = static_cast<double>(k - 1) / intervals;
    return std::clamp(pmin * low + pmax * high, std::min(pmin, pmax), std::max(pmin, pmax));
}

namespace {

// The functions of the steps: transformations, or, for a scheme the node equations reduce, the
// form of their raw determinants in the parameter where it agrees with the transformations at
// the first, the middle and the last step (those three are transformed in any case).
class StepFunctions {
  public:
    StepFunctions(const SchemeModel& model, CoefRef param, double pmin, double pmax)
        : model_(model), trial_(model), param_(param), pmin_(pmin), pmax_(pmax) {}

    // The function at step k with value p; false when there is none. outOfRange tells whether
    // the transformation refused it for leaving the range of real numbers.
    bool At(int k, double p, EquivalentTF& tf, bool& outOfRange) {
        outOfRange = false;
        if (k == 1) {
            const TransformResult& first = Transformed(1, p);
            if (Usable(first) && first.method == TransformMethod::NodeEquations)
                TryForm();
        }
        if (form_ && k != 1 && k != kMiddle && k != kRootSteps) {
            const NodeEquationsForm::Value value = form_->At(p, 0, tf);
            if (value != NodeEquationsForm::Value::Undecided)
                return value == NodeEquationsForm::Value::Function;
        }
        const TransformResult& r = Transformed(k, p);
        tf = r.tf;
        outOfRange = r.status == TransformStatus::OutOfRange;
        return Usable(r) && !AllZero(tf.Den, tf.DenDeg);
    }

    // The transformation at the last step.
    TransformResult Last() { return Transformed(kRootSteps, pmax_); }

  private:
    static constexpr int kMiddle = (kRootSteps + 1) / 2;

    static bool Usable(const TransformResult& r) {
        return r.status == TransformStatus::Ok && r.OrderOverflow == 0;
    }

    const TransformResult& Transformed(int k, double p) {
        TransformResult& slot = k == 1 ? first_ : k == kMiddle ? middle_ : last_;
        bool& done = k == 1 ? firstDone_ : k == kMiddle ? middleDone_ : lastDone_;
        if (k != 1 && k != kMiddle && k != kRootSteps) {
            other_ = Transform(p);
            return other_;
        }
        if (!done) {
            slot = Transform(p);
            done = true;
        }
        return slot;
    }

    TransformResult Transform(double p) {
        trial_.Coef[param_.row][param_.index] = p;
        return TransformScheme(trial_);
    }

    void TryForm() {
        const std::array<CoefRef, 1> params = {param_};
        form_ = NodeEquationsForm::Build(model_, params);
        if (!form_)
            return;
        int compared = 0;
        for (const int k : {1, kMiddle, static_cast<int>(kRootSteps)}) {
            const double p = RootStepValue(pmin_, pmax_, k);
            EquivalentTF fromForm;
            const NodeEquationsForm::Value value = form_->At(p, 0, fromForm);
            if (value == NodeEquationsForm::Value::Undecided)
                continue;
            ++compared;
            const TransformResult& direct = Transformed(k, p);
            const bool holds = value == NodeEquationsForm::Value::Function;
            const bool usable = Usable(direct) && !AllZero(direct.tf.Den, direct.tf.DenDeg);
            if (holds != usable ||
                (holds && !SamePolynomialUpToScale(fromForm.Den, fromForm.DenDeg, direct.tf.Den,
                                                   direct.tf.DenDeg))) {
                form_.reset();
                return;
            }
        }
        if (compared == 0)
            form_.reset();
    }

    const SchemeModel& model_;
    SchemeModel trial_;
    CoefRef param_;
    double pmin_;
    double pmax_;
    std::optional<NodeEquationsForm> form_;
    TransformResult first_, middle_, last_, other_;
    bool firstDone_ = false;
    bool middleDone_ = false;
    bool lastDone_ = false;
};

}  // namespace

RootLocusResult ComputeRootLocus(const SchemeModel& model, CoefRef param, double pmin, double pmax,
                                 const std::function<void(int)>& beforeStep) {
    RootLocusResult result;
    RootLocus& locus = result.locus;
    StepFunctions functions(model, param, pmin, pmax);

    locus.RootParamStep = (pmax - pmin) / (kRootSteps - 1);
    if (!std::isfinite(locus.RootParamStep))
        locus.RootParamStep = pmax / (kRootSteps - 1) - pmin / (kRootSteps - 1);
    locus.RangeMin = pmin;
    locus.RangeMax = pmax;
    PlotLimits& limits = locus.RootLimits;
    limits = {kLimitStart, -kLimitStart, kLimitStart, -kLimitStart};

    for (int k = 1; k <= kRootSteps; ++k) {
        if (beforeStep)
            beforeStep(k);
        const double p = RootStepValue(pmin, pmax, k);
        result.values[k] = p;
        EquivalentTF tf;
        bool outOfRange = false;
        const bool usable = functions.At(k, p, tf, outOfRange);
        RootSet& set = locus.RootLocusTable[k];
        set = usable ? FindRoots(tf.Den, tf.DenDeg) : RootSet{};
        // A root beyond the range of real numbers leaves the whole set out.
        const bool representable = usable && RootsRepresentable(set, tf.DenDeg);
        if (outOfRange || (usable && !representable))
            ++result.outOfRangeSteps;
        if (!representable)
            set = RootSet{};
        const int count = representable ? tf.DenDeg : 0;
        locus.RootCount[k] = static_cast<std::int16_t>(count);
        for (int j = 1; j <= count; ++j) {
            limits.Xmin = std::min(limits.Xmin, set.RootRe[j]);
            limits.Xmax = std::max(limits.Xmax, set.RootRe[j]);
            limits.Ymin = std::min(limits.Ymin, set.RootIm[j]);
            limits.Ymax = std::max(limits.Ymax, set.RootIm[j]);
        }
    }
    result.last = functions.Last();
    Widen(limits.Xmin, limits.Xmax);
    Widen(limits.Ymin, limits.Ymax);
    locus.RootStep = 1;
    locus.RootParamValue = pmin;
    return result;
}

}  // namespace vorelin
