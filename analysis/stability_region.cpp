/*
 * Decides whether a scheme is stable at points of a plane spanned by two of its coefficients,
 * avoiding a full transformation per point where a bilinear polynomial can stand in. The
 * constructor picks the method once: a form fitted to four sample transformations, failing that a
 * form of the node equations, failing that a transformation at every point. A form is adopted only
 * after it agrees with direct transformations at check points of the rectangle. Stable() then
 * follows the chosen method, hands the polynomial to Routh's criterion and keeps it for
 * LastPolynomial() and LastDegree().
 */
#include "analysis/stability_region.h"

#include <array>
#include <cmath>

#include "analysis/routh.h"

namespace vorelin {

namespace {

// Applied after division by the largest coefficient, so it is a share of that coefficient: with a
// largest of 1000, differences up to 1e-6 pass.
constexpr double kFormTolerance = 1e-9;

}  // namespace

// At a corner p1 and p2 are +-1, so each sum of the four values with matching signs cancels three
// terms and leaves four times the fourth. Values 1, 3, 5, 11 give c0 = 5, c1 = 2, c2 = 3, c12 = 1,
// and at (+1, +1) the form returns 5 + 2 + 3 + 1 = 11. The four polynomials must share one degree
// and one scale.
BilinearCharPoly BilinearFromCorners(const PolyCoefs& a, const PolyCoefs& b, const PolyCoefs& c,
                                     const PolyCoefs& d, int degree) {
    BilinearCharPoly form;
    form.degree = degree;
    // Coefficients start at index 1 with the highest power; index degree + 1 holds the constant.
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
    // Returns the coefficient with its sign, so the division also removes a factor of -1: {2, -4}
    // and {-1, 2} both become {-0.5, 1}.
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
    // A zero polynomial has no scale to divide by and equals only another zero polynomial.
    if (scaleA == 0.0 || scaleB == 0.0)
        return scaleA == scaleB;
    for (int i = 1; i <= degreeA + 1; ++i) {
        if (std::fabs(a[i] / scaleA - b[i] / scaleB) > kFormTolerance)
            return false;
    }
    return true;
}

bool Transformed(const TransformResult& r) {
    return r.status == TransformStatus::Ok && r.OrderOverflow == 0;
}

// The order matters: CheckTransforms keeps the transformation of point i in slot i.
std::array<std::array<double, 2>, 5> FormCheckPoints(const ParamRectangle& rect) {
    return {{
        {(rect.min1 + rect.max1) / 2, (rect.min2 + rect.max2) / 2},
        {rect.min1, rect.min2},
        {rect.max1, rect.min2},
        {rect.min1, rect.max2},
        {rect.max1, rect.max2},
    }};
}

StabilityEvaluator::StabilityEvaluator(const SchemeModel& model, CoefRef param1, CoefRef param2,
                                       const ParamRectangle& rect)
    : trial_(model), param1_(param1), param2_(param2) {
    // Same order as the a, b, c, d of BilinearFromCorners.
    constexpr std::array<std::array<double, 2>, 4> kUnitCorners = {
        {{-1, -1}, {+1, -1}, {-1, +1}, {+1, +1}}};
    std::array<TransformResult, 4> corners;
    bool byNodeEquations = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = TransformAt(kUnitCorners[i][0], kUnitCorners[i][1]);
        byNodeEquations = byNodeEquations || (Transformed(corners[i]) &&
                                              corners[i].method == TransformMethod::NodeEquations);
    }
    // Shared by both tests, so a point transformed for the first form is not transformed again for
    // the second.
    CheckTransforms checks;
    if (RulesFormHolds(corners, rect, checks)) {
        method_ = StabilityMethod::BilinearForm;
    } else if (byNodeEquations && TryNodeEquationsForm(model, rect, checks)) {
        // The node equations' scale differs from one transformation to the next, so their
        // corners make no form; their raw determinants do.
        method_ = StabilityMethod::NodeEquationsForm;
    }
}

// The reference points into checks and lives as long as that array, which must be used with one
// rectangle only.
const TransformResult& StabilityEvaluator::CheckedAt(const ParamRectangle& rect, std::size_t i,
                                                     CheckTransforms& checks) {
    if (!checks[i]) {
        const auto point = FormCheckPoints(rect)[i];
        checks[i] = TransformAt(point[0], point[1]);
    }
    return *checks[i];
}

bool StabilityEvaluator::RulesFormHolds(const std::array<TransformResult, 4>& corners,
                                        const ParamRectangle& rect, CheckTransforms& checks) {
    // Coefficients are matched by index, and with unequal degrees the same index would mean
    // different powers.
    for (const TransformResult& corner : corners) {
        if (!Transformed(corner) || corner.tf.DenDeg != corners[0].tf.DenDeg)
            return false;
    }
    form_ = BilinearFromCorners(corners[0].tf.Den, corners[1].tf.Den, corners[2].tf.Den,
                                corners[3].tf.Den, corners[0].tf.DenDeg);
    const auto points = FormCheckPoints(rect);
    // Any four corner values fit some bilinear form, so the fit proves nothing by itself: a term
    // p1^2 is 1 at each corner and would pass for a constant. The check points expose this.
    for (std::size_t i = 0; i < points.size(); ++i) {
        PolyCoefs fromForm;
        CharPolyAt(form_, points[i][0], points[i][1], fromForm);
        const TransformResult& direct = CheckedAt(rect, i, checks);
        if (!Transformed(direct) ||
            !SamePolynomialUpToScale(fromForm, form_.degree, direct.tf.Den, direct.tf.DenDeg)) {
            return false;
        }
    }
    return true;
}

bool StabilityEvaluator::TryNodeEquationsForm(const SchemeModel& model, const ParamRectangle& rect,
                                              CheckTransforms& checks) {
    const std::array<CoefRef, 2> params = {param1_, param2_};
    nodeForm_ = NodeEquationsForm::Build(model, params);
    if (!nodeForm_)
        return false;
    const auto points = FormCheckPoints(rect);
    int compared = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EquivalentTF fromForm;
        const NodeEquationsForm::Value value = nodeForm_->At(points[i][0], points[i][1], fromForm);
        if (value == NodeEquationsForm::Value::Undecided)
            continue;  // transformed there in any case
        ++compared;
        const TransformResult& direct = CheckedAt(rect, i, checks);
        // Both sides must also agree on whether a function exists; a point where neither has one
        // counts as agreement.
        const bool holds = value == NodeEquationsForm::Value::Function;
        if (holds != Transformed(direct))
            return false;
        if (holds && !SamePolynomialUpToScale(fromForm.Den, fromForm.DenDeg, direct.tf.Den,
                                              direct.tf.DenDeg)) {
            return false;
        }
    }
    // If every point was undecided, nothing has confirmed the form.
    return compared > 0;
}

// Overwrites both coefficients in trial_ on each call, so nothing carries over from the previous
// point.
TransformResult StabilityEvaluator::TransformAt(double p1, double p2) {
    trial_.Coef[param1_.row][param1_.index] = p1;
    trial_.Coef[param2_.row][param2_.index] = p2;
    return TransformScheme(trial_);
}

std::optional<BilinearCharPoly> StabilityEvaluator::Form() const {
    switch (method_) {
        case StabilityMethod::BilinearForm:
            return form_;
        case StabilityMethod::NodeEquationsForm: {
            BilinearCharPoly form;
            form.degree = nodeForm_->Degree();
            const NodeEquationsForm::TermCoefs& terms = nodeForm_->DenominatorTerms();
            for (int i = 1; i <= form.degree + 1; ++i) {
                // The terms run from the constant upwards, the form from the highest power down:
                // for degree 2, i = 1, 2, 3 reads k = 2, 1, 0.
                const auto k = static_cast<std::size_t>(form.degree + 1 - i);
                form.c0[i] = terms[0][k];
                form.c1[i] = terms[1][k];
                form.c2[i] = terms[2][k];
                form.c12[i] = terms[3][k];
            }
            return form;
        }
        case StabilityMethod::TransformEveryPoint:
            break;
    }
    return std::nullopt;
}

const PolyCoefs& StabilityEvaluator::LastPolynomial() const {
    SettleLast();
    return last_;
}

int StabilityEvaluator::LastDegree() const {
    SettleLast();
    return lastDegree_;
}

// Replaces the unscaled denominator left by Stable() with the function's own, at most once per
// tested point. If no function comes back, the unscaled one stays.
void StabilityEvaluator::SettleLast() const {
    if (!lastPending_)
        return;
    EquivalentTF tf;
    if (nodeForm_->At(lastP1_, lastP2_, tf) == NodeEquationsForm::Value::Function) {
        last_ = tf.Den;
        lastDegree_ = tf.DenDeg;
    }
    lastPending_ = false;
}

bool StabilityEvaluator::StableByTransformation(double p1, double p2) {
    // Otherwise a point still pending from the node equations' form would later overwrite this
    // result.
    lastPending_ = false;
    const TransformResult result = TransformAt(p1, p2);
    last_ = result.tf.Den;
    lastDegree_ = result.tf.DenDeg;
    if (!Transformed(result))
        return false;
    return RouthStable(last_, lastDegree_);
}

bool StabilityEvaluator::Stable(double p1, double p2) {
    switch (method_) {
        case StabilityMethod::BilinearForm:
            CharPolyAt(form_, p1, p2, last_);
            lastDegree_ = form_.degree;
            return RouthStable(last_, lastDegree_);
        case StabilityMethod::NodeEquationsForm: {
            // Routh's verdict does not depend on the scale: the denominator without its power
            // of ten here, the function itself only when the last polynomial is asked for.
            int degree = 0;
            // Writes the denominator straight into last_, which SettleLast() may replace later.
            switch (nodeForm_->DenominatorAt(p1, p2, last_, degree)) {
                case NodeEquationsForm::Value::Function:
                    lastDegree_ = degree;
                    lastPending_ = true;
                    lastP1_ = p1;
                    lastP2_ = p2;
                    return RouthStable(last_, lastDegree_);
                case NodeEquationsForm::Value::NoFunction:
                    last_ = PolyCoefs{};
                    lastDegree_ = 0;
                    lastPending_ = false;
                    return false;
                // Leaves both switches and ends in the transformation below, which settles the
                // point.
                case NodeEquationsForm::Value::Undecided:
                    break;
            }
            break;
        }
        case StabilityMethod::TransformEveryPoint:
            break;
    }
    return StableByTransformation(p1, p2);
}

}  // namespace vorelin
