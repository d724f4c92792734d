#include "analysis/root_locus.h"

#include <algorithm>
#include <cmath>

#include "analysis/roots.h"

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

RootLocusResult ComputeRootLocus(const SchemeModel& model, CoefRef param, double pmin, double pmax,
                                 const std::function<void(int)>& beforeStep) {
    RootLocusResult result;
    RootLocus& locus = result.locus;
    SchemeModel trial = model;
    double& coefficient = trial.Coef[param.row][param.index];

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
        coefficient = p;
        result.last = TransformScheme(trial);
        const EquivalentTF& tf = result.last.tf;
        const bool usable = result.last.status == TransformStatus::Ok &&
                            result.last.OrderOverflow == 0 && !AllZero(tf.Den, tf.DenDeg);
        RootSet& set = locus.RootLocusTable[k];
        set = usable ? FindRoots(tf.Den, tf.DenDeg) : RootSet{};
        // A root beyond the range of real numbers leaves the whole set out.
        const bool representable = usable && RootsRepresentable(set, tf.DenDeg);
        if (result.last.status == TransformStatus::OutOfRange || (usable && !representable))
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
    Widen(limits.Xmin, limits.Xmax);
    Widen(limits.Ymin, limits.Ymax);
    locus.RootStep = 1;
    locus.RootParamValue = pmin;
    return result;
}

}  // namespace vorelin
