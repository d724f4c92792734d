#include "analysis/stability_region.h"

#include <array>
#include <cmath>

#include "analysis/routh.h"

namespace vorelin {

namespace {

constexpr double kFormTolerance = 1e-9;

struct CornerTransform {
    PolyCoefs den;
    int degree = 0;
    bool ok = false;
};

}  // namespace

BilinearCharPoly BilinearFromCorners(const PolyCoefs& a, const PolyCoefs& b, const PolyCoefs& c,
                                     const PolyCoefs& d, int degree) {
    BilinearCharPoly form;
    form.degree = degree;
    for (int i = 1; i <= degree + 1; ++i) {
        form.c1[i] = (-a[i] + b[i] - c[i] + d[i]) / 4;
        form.c2[i] = (-a[i] - b[i] + c[i] + d[i]) / 4;
        form.c12[i] = (a[i] - b[i] - c[i] + d[i]) / 4;
        form.c0[i] = (a[i] + b[i] + c[i] + d[i]) / 4;
    }
    return form;
}

void CharPolyAt(const BilinearCharPoly& form, double p1, double p2, PolyCoefs& den) {
    for (int i = 1; i <= form.degree + 1; ++i)
        den[i] = form.c12[i] * p1 * p2 + form.c2[i] * p2 + form.c1[i] * p1 + form.c0[i];
}

bool SamePolynomialUpToScale(const PolyCoefs& a, int degreeA, const PolyCoefs& b, int degreeB) {
    if (degreeA != degreeB)
        return false;
    auto largest = [degreeA](const PolyCoefs& c) {
        double value = 0;
        for (int i = 1; i <= degreeA + 1; ++i) {
            if (std::fabs(c[i]) > std::fabs(value))
                value = c[i];
        }
        return value;
    };
    const double scaleA = largest(a);
    const double scaleB = largest(b);
    if (scaleA == 0.0 || scaleB == 0.0)
        return scaleA == scaleB;
    for (int i = 1; i <= degreeA + 1; ++i) {
        if (std::fabs(a[i] / scaleA - b[i] / scaleB) > kFormTolerance)
            return false;
    }
    return true;
}

StabilityEvaluator::StabilityEvaluator(const SchemeModel& model, CoefRef param1, CoefRef param2,
                                       const ParamRectangle& rect)
    : trial_(model), param1_(param1), param2_(param2) {
    constexpr std::array<std::array<double, 2>, 4> kUnitCorners = {
        {{-1, -1}, {+1, -1}, {-1, +1}, {+1, +1}}};
    std::array<CornerTransform, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i].ok =
            TransformAt(kUnitCorners[i][0], kUnitCorners[i][1], corners[i].den, corners[i].degree);
    }
    usesForm_ = true;
    for (const CornerTransform& corner : corners) {
        if (!corner.ok || corner.degree != corners[0].degree)
            usesForm_ = false;
    }
    if (usesForm_) {
        form_ = BilinearFromCorners(corners[0].den, corners[1].den, corners[2].den, corners[3].den,
                                    corners[0].degree);
        const std::array<std::array<double, 2>, 5> checks = {{
            {(rect.min1 + rect.max1) / 2, (rect.min2 + rect.max2) / 2},
            {rect.min1, rect.min2},
            {rect.max1, rect.min2},
            {rect.min1, rect.max2},
            {rect.max1, rect.max2},
        }};
        for (const auto& point : checks) {
            PolyCoefs direct;
            int degree = 0;
            PolyCoefs fromForm;
            CharPolyAt(form_, point[0], point[1], fromForm);
            if (!TransformAt(point[0], point[1], direct, degree) ||
                !SamePolynomialUpToScale(fromForm, form_.degree, direct, degree)) {
                usesForm_ = false;
                break;
            }
        }
    }
}

bool StabilityEvaluator::TransformAt(double p1, double p2, PolyCoefs& den, int& degree) {
    trial_.Coef[param1_.row][param1_.index] = p1;
    trial_.Coef[param2_.row][param2_.index] = p2;
    const TransformResult result = TransformScheme(trial_);
    den = result.tf.Den;
    degree = result.tf.DenDeg;
    return result.status == TransformStatus::Ok && result.OrderOverflow == 0;
}

bool StabilityEvaluator::Stable(double p1, double p2) {
    if (usesForm_) {
        CharPolyAt(form_, p1, p2, last_);
        lastDegree_ = form_.degree;
        return RouthStable(last_, lastDegree_);
    }
    if (!TransformAt(p1, p2, last_, lastDegree_))
        return false;
    return RouthStable(last_, lastDegree_);
}

}  // namespace vorelin
