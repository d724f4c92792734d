#include "transform/node_equations/node_equations_form.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "transform/node_equations/circle_sampling.h"
#include "transform/node_equations/exact_division.h"
#include "transform/node_equations/node_system.h"
#include "transform/polynomial_store.h"

namespace vorelin {

namespace {

using node_equations::BlockPoly;
using node_equations::Circle;
using node_equations::Coefficient;
using node_equations::NodeSystem;
using node_equations::PointValue;

// The radii of the extra circles, off the simple block roots.
constexpr double kNearRadius = 1.0137e-8;
constexpr double kFarRadius = 1.0137e8;
// Below this share of the largest coefficient a coefficient of the denominator is left to the
// transformation: far below what it resolves, far above what it loses in rounding.
constexpr double kResolvedShare = 1e-20;

bool HasCoefficients(BlockKind kind) {
    return kind == BlockKind::Linear || kind == BlockKind::MacroBlock;
}

int BlockOfRow(int row) {
    return row > kMaxBlocks ? row - kMaxBlocks : row;
}

bool IsDenominatorRow(int row) {
    return row > kMaxBlocks;
}

// The sign of the parameters' product in mask at corner k (bit b of k set: parameter b is +1).
double CornerSign(int mask, int corner) {
    double sign = 1;
    for (int bit = 0; bit < 2; ++bit) {
        if ((mask >> bit & 1) != 0 && (corner >> bit & 1) == 0)
            sign = -sign;
    }
    return sign;
}

// One corner's system, sampled on the common circles.
struct Corner {
    NodeSystem system;
    std::vector<Circle> circles;
    int degree = -1;  // of det M, -1 when it vanishes
    std::vector<BlockPoly> shared;
};

// The factors every listed corner shares, each as often as the corner that has it least.
std::vector<BlockPoly> CommonFactors(const std::vector<const Corner*>& corners) {
    std::vector<BlockPoly> common;
    if (corners.empty())
        return common;
    std::vector<BlockPoly> seen;
    for (const BlockPoly& f : corners.front()->shared) {
        if (std::find(seen.begin(), seen.end(), f) != seen.end())
            continue;
        seen.push_back(f);
        long times = LONG_MAX;
        for (const Corner* c : corners)
            times = std::min<long>(times, std::count(c->shared.begin(), c->shared.end(), f));
        for (long t = 0; t < times; ++t)
            common.push_back(f);
    }
    return common;
}

// The values of the terms of mask at one point from the corners' determinants there.
PointValue TermAt(const std::vector<Corner>& corners, std::size_t circle, std::size_t point,
                  int mask) {
    using Real = ExtendedReal;
    const Real weight = Real{1} / static_cast<Real>(corners.size());
    bool any = false;
    int exponent = 0;
    for (const Corner& c : corners) {
        const PointValue& v = c.circles[circle].points[point];
        if (v.den != ExtendedComplex{} || v.num != ExtendedComplex{}) {
            exponent = any ? std::max(exponent, v.exponent) : v.exponent;
            any = true;
        }
    }
    PointValue term;
    if (!any)
        return term;
    Real denSize = 0;
    Real numSize = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PointValue& v = corners[k].circles[circle].points[point];
        const int shift = v.exponent - exponent;
        const Real factor = static_cast<Real>(CornerSign(mask, static_cast<int>(k))) * weight;
        const ExtendedComplex den{std::ldexp(v.den.real(), shift), std::ldexp(v.den.imag(), shift)};
        const ExtendedComplex num{std::ldexp(v.num.real(), shift), std::ldexp(v.num.imag(), shift)};
        term.den += ExtendedComplex{factor * den.real(), factor * den.imag()};
        term.num += ExtendedComplex{factor * num.real(), factor * num.imag()};
        term.denError += weight * std::ldexp(v.denError, shift);
        term.numError += weight * std::ldexp(v.numError, shift);
        denSize += weight * Magnitude1(den);
        numSize += weight * Magnitude1(num);
    }
    // The sums' own rounding.
    const Real sumRounding =
        4 * static_cast<Real>(corners.size()) * std::numeric_limits<Real>::epsilon();
    term.denError += sumRounding * denSize;
    term.numError += sumRounding * numSize;
    term.exponent = exponent;
    return term;
}

// Each term from the corners' values point by point, then as the driver goes on: the shared
// denominators divided out on the circles, each coefficient from its best circle.
void TermCoefficients(const std::vector<Corner>& corners, const std::vector<double>& radii,
                      int count, const std::vector<BlockPoly>& shared,
                      std::vector<std::vector<Coefficient>>& denCoefs,
                      std::vector<std::vector<Coefficient>>& numCoefs) {
    const auto terms = corners.size();
    denCoefs.assign(terms, {});
    numCoefs.assign(terms, {});
    for (std::size_t m = 0; m < terms; ++m) {
        std::vector<Circle> circles;
        for (std::size_t i = 0; i < radii.size(); ++i) {
            Circle circle;
            circle.radius = radii[i];
            circle.count = count;
            for (std::size_t j = 0; j < corners.front().circles[i].points.size(); ++j)
                circle.points.push_back(TermAt(corners, i, j, static_cast<int>(m)));
            if (shared.empty())
                node_equations::InterpolateCircle(circle);
            else
                node_equations::DivideOnCircle(circle, shared);
            circles.push_back(std::move(circle));
        }
        denCoefs[m] = node_equations::BestCoefficients(circles, true);
        numCoefs[m] = node_equations::BestCoefficients(circles, false);
    }
}

// Each term's powers lie within what the structure allows with the parameters outside its mask
// zero: a term is a combination of the determinants at values that are 0 for those parameters
// (and 0 or 1 for the others). Outside that window its coefficients are set zero exactly, not
// within rounding, so that a tiny value of a parameter is not lost in the rounding of the
// corners' larger ones. False when a system cannot be built.
bool ZeroOutsideStructure(const SchemeModel& model, std::span<const CoefRef> params,
                          const std::vector<int>& own, const std::vector<BlockPoly>& shared,
                          std::vector<std::vector<Coefficient>>& denCoefs,
                          std::vector<std::vector<Coefficient>>& numCoefs) {
    const int terms = 1 << params.size();
    std::vector<int> subsetHigh(static_cast<std::size_t>(terms));
    std::vector<int> subsetLow(static_cast<std::size_t>(terms));
    for (int subset = 0; subset < terms; ++subset) {
        SchemeModel structure = model;
        for (std::size_t b = 0; b < params.size(); ++b)
            structure.Coef[params[b].row][params[b].index] = (subset >> b & 1) != 0 ? 1 : 0;
        NodeSystem system;
        if (!system.Build(structure, own))
            return false;
        subsetHigh[static_cast<std::size_t>(subset)] = system.DegreeBound();
        subsetLow[static_cast<std::size_t>(subset)] = system.LowestPowerBound();
    }
    int sharedDegree = 0;
    int sharedLow = 0;
    for (const BlockPoly& f : shared) {
        int low = 0;
        while (low < f.degree && f.c[static_cast<std::size_t>(low)] == 0.0)
            ++low;
        sharedDegree += f.degree;
        sharedLow += low;
    }
    for (int m = 0; m < terms; ++m) {
        int high = -1;
        int low = NodeSystem::kNoPower;
        for (int subset = 0; subset < terms; ++subset) {
            if ((subset & ~m) != 0)
                continue;
            high = std::max(high, subsetHigh[static_cast<std::size_t>(subset)]);
            low = std::min(low, subsetLow[static_cast<std::size_t>(subset)]);
        }
        high -= sharedDegree;
        low = low == NodeSystem::kNoPower ? INT_MAX : low - sharedLow;
        for (auto* coefs : {&denCoefs, &numCoefs}) {
            std::vector<Coefficient>& c = (*coefs)[static_cast<std::size_t>(m)];
            for (int k = 0; k < static_cast<int>(c.size()); ++k) {
                if (k > high || k < low)
                    c[static_cast<std::size_t>(k)] = Coefficient{};
            }
        }
    }
    return true;
}

}  // namespace

std::optional<NodeEquationsForm> NodeEquationsForm::Build(const SchemeModel& model,
                                                          std::span<const CoefRef> params) {
    if (params.empty() || params.size() > 2 ||
        !std::all_of(params.begin(), params.end(), [](const CoefRef& p) {
            return p.IsBound() && p.row <= kCoefRows && p.index <= kCoefsPerRow;
        })) {
        return std::nullopt;
    }
    NodeEquationsForm form;
    form.params_.assign(params.begin(), params.end());
    SchemeModel corner = model;

    // The bound denominators keep classes of their own, so every corner has one structure.
    std::vector<int> own;
    for (const CoefRef& p : params) {
        if (IsDenominatorRow(p.row))
            own.push_back(BlockOfRow(p.row));
    }
    const int cornerCount = 1 << params.size();
    std::vector<Corner> corners(static_cast<std::size_t>(cornerCount));
    for (int k = 0; k < cornerCount; ++k) {
        corner.Coef[params[0].row][params[0].index] = (k & 1) != 0 ? 1 : -1;
        if (params.size() > 1)
            corner.Coef[params[1].row][params[1].index] = (k & 2) != 0 ? 1 : -1;
        NodeSystem& system = corners[static_cast<std::size_t>(k)].system;
        if (!system.Build(corner, own))
            return std::nullopt;
        if (system.DegreeBound() != corners.front().system.DegreeBound())
            return std::nullopt;
    }
    const NodeSystem& first = corners.front().system;
    if (first.DegreeBound() - first.CancellableDegree() > kMaxDegree &&
        first.ReachesDegreeBound()) {
        return std::nullopt;
    }

    // All corners on the same circles, the first corner's.
    const int count = first.DegreeBound() + 1;
    // Two far circles besides: a form stands for values far from the corners', at which a
    // coefficient can be tiny beside the others, and only a circle where its power dominates
    // resolves it.
    std::vector<double> radii = first.Radii();
    radii.insert(radii.begin(), kNearRadius);
    radii.push_back(kFarRadius);
    std::vector<const Corner*> regular;
    int highestDen = -1;
    int highestNum = -1;
    for (Corner& c : corners) {
        auto solve = [&c](ExtendedComplex s) { return c.system.Solve(s); };
        for (const double radius : radii)
            c.circles.push_back(node_equations::SampleCircle(solve, radius, count));
        const std::vector<Coefficient> den = node_equations::BestCoefficients(c.circles, true);
        const std::vector<Coefficient> num = node_equations::BestCoefficients(c.circles, false);
        c.degree = node_equations::DegreeOf(den);
        if (c.degree < 0)
            continue;  // no unique solution at this corner; the others decide
        if (c.system.CancellableDegree() > 0)
            c.shared = node_equations::SharedBlockDenominators(c.system.Denominators(), num, den);
        regular.push_back(&c);
        highestDen = std::max(highestDen, c.degree);
        highestNum = std::max(highestNum, node_equations::DegreeOf(num));
    }
    if (regular.empty())
        return std::nullopt;
    const std::vector<BlockPoly> shared = CommonFactors(regular);
    int sharedDegree = 0;
    for (const BlockPoly& f : shared)
        sharedDegree += f.degree;
    form.degree_ = highestDen - sharedDegree;
    form.numDegree_ = highestNum < 0 ? -1 : highestNum - sharedDegree;
    if (form.degree_ > kMaxDegree || form.degree_ < 0 || form.numDegree_ > kMaxDegree)
        return std::nullopt;

    const int terms = cornerCount;
    std::vector<std::vector<Coefficient>> denCoefs;
    std::vector<std::vector<Coefficient>> numCoefs;
    TermCoefficients(corners, radii, count, shared, denCoefs, numCoefs);
    // Samples beyond the floating range leave a term without coefficients up to the degree: no
    // form can be built from them.
    const auto reaches = [](const std::vector<std::vector<Coefficient>>& coefs, int degree) {
        return std::all_of(coefs.begin(), coefs.end(), [degree](const auto& term) {
            return static_cast<int>(term.size()) > degree;
        });
    };
    if (!reaches(denCoefs, form.degree_) || !reaches(numCoefs, form.numDegree_))
        return std::nullopt;
    if (!ZeroOutsideStructure(model, params, own, shared, denCoefs, numCoefs))
        return std::nullopt;

    // One scale for all terms, the denominator's largest coefficient near 1.
    long top = LONG_MIN;
    for (const auto& term : denCoefs) {
        for (int k = 0; k <= form.degree_; ++k) {
            const Coefficient& c = term[static_cast<std::size_t>(k)];
            if (c.mantissa != 0)
                top = std::max(top, std::ilogb(c.mantissa) + static_cast<long>(c.exponent));
        }
    }
    if (top == LONG_MIN)
        return std::nullopt;
    form.scale_ = static_cast<int>(top);
    constexpr double eps = std::numeric_limits<double>::epsilon();
    auto store = [&](const std::vector<std::vector<Coefficient>>& coefs, int degree, Terms& out) {
        for (int m = 0; m < terms; ++m) {
            const auto mi = static_cast<std::size_t>(m);
            for (int k = 0; k <= degree; ++k) {
                const auto ki = static_cast<std::size_t>(k);
                const Coefficient& c = coefs[mi][ki];
                const int exponent = static_cast<int>(c.exponent - top);
                out.terms[mi][ki] = static_cast<double>(std::ldexp(c.mantissa, exponent));
                // The rounding left in the term and that of its product with the values.
                out.bound[mi][ki] = static_cast<double>(std::ldexp(c.noise, exponent)) +
                                    4 * eps * std::fabs(out.terms[mi][ki]);
            }
        }
    };
    store(denCoefs, form.degree_, form.den_);
    store(numCoefs, form.numDegree_, form.num_);

    form.coincidences_ = Coincidences(model, params, own);
    return form;
}

std::vector<NodeEquationsForm::Coincidence> NodeEquationsForm::Coincidences(
    const SchemeModel& model, std::span<const CoefRef> params, const std::vector<int>& own) {
    std::vector<Coincidence> coincidences;
    const auto isBound = [&](int row, int index) {
        return std::any_of(params.begin(), params.end(),
                           [&](const CoefRef& p) { return p.row == row && p.index == index; });
    };
    const auto couldEqual = [&](int row, const CoefRow& other, int otherRow) {
        for (int t = 1; t <= kCoefsPerRow; ++t) {
            if (!isBound(row, t) && !(otherRow != 0 && isBound(otherRow, t)) &&
                model.Coef[row][t] != other[t]) {
                return false;
            }
        }
        return true;
    };
    bool anyUnitBlock = false;
    for (int j = 1; j <= model.BlockCount; ++j) {
        const BlockKind kind = model.Blocks[j].kind;
        anyUnitBlock = anyUnitBlock || (kind != BlockKind::None && !HasCoefficients(kind));
    }
    // A row that holds no bound value is a constant; equal constants make one coincidence.
    const auto isBoundRow = [&](int row) {
        return std::any_of(params.begin(), params.end(),
                           [&](const CoefRef& p) { return p.row == row; });
    };
    const auto add = [&](int row, int otherRow, const CoefRow& other) {
        const Coincidence c{row, model.Coef[row], isBoundRow(otherRow) ? otherRow : 0, other};
        const bool known =
            std::any_of(coincidences.begin(), coincidences.end(), [&](const Coincidence& k) {
                return k.boundRow == c.boundRow && k.otherRow == c.otherRow && k.other == c.other;
            });
        if (!known)
            coincidences.push_back(c);
    };
    for (const int block : own) {
        if (!HasCoefficients(model.Blocks[block].kind))
            continue;
        const int row = DenominatorRow(block);
        for (int j = 1; j <= model.BlockCount; ++j) {
            const int other = DenominatorRow(j);
            if (j != block && HasCoefficients(model.Blocks[j].kind) &&
                couldEqual(row, model.Coef[other], other)) {
                add(row, other, model.Coef[other]);
            }
        }
        CoefRow unit;
        unit[1] = 1;
        if (anyUnitBlock && couldEqual(row, unit, 0))
            add(row, 0, unit);
        if (couldEqual(row, CoefRow{}, 0))
            add(row, 0, CoefRow{});
    }
    return coincidences;
}

CoefRow NodeEquationsForm::RowAt(int row, const CoefRow& base, double p1, double p2) const {
    CoefRow values = base;
    if (params_[0].row == row)
        values[params_[0].index] = p1;
    if (params_.size() > 1 && params_[1].row == row)
        values[params_[1].index] = p2;
    return values;
}

bool NodeEquationsForm::Evaluate(const Terms& t, int degree, double p1, double p2,
                                 std::array<double, kPolyCoefs>& out, int& highest) const {
    const double p12 = p1 * p2;
    const double a1 = std::fabs(p1);
    const double a2 = std::fabs(p2);
    const double a12 = std::fabs(p12);
    highest = -1;
    bool decided = true;
    if (params_.size() > 1) {
        for (int k = 0; k <= degree; ++k) {
            const auto ki = static_cast<std::size_t>(k);
            const double v = t.terms[3][ki] * p1 * p2 + t.terms[2][ki] * p2 + t.terms[1][ki] * p1 +
                             t.terms[0][ki];
            const double bound =
                t.bound[0][ki] + a1 * t.bound[1][ki] + a2 * t.bound[2][ki] + a12 * t.bound[3][ki];
            decided = decided && (v == 0.0 || std::fabs(v) > bound);
            out[ki] = v;
            highest = v != 0.0 ? k : highest;
        }
    } else {
        for (int k = 0; k <= degree; ++k) {
            const auto ki = static_cast<std::size_t>(k);
            const double v = t.terms[1][ki] * p1 + t.terms[0][ki];
            const double bound = t.bound[0][ki] + a1 * t.bound[1][ki];
            decided = decided && (v == 0.0 || std::fabs(v) > bound);
            out[ki] = v;
            highest = v != 0.0 ? k : highest;
        }
    }
    return decided;
}

int NodeEquationsForm::ZeroWithinBounds(const Terms& t, int degree, double p1, double p2,
                                        std::array<double, kPolyCoefs>& values) const {
    const std::array<double, 4> size = {1, std::fabs(p1), std::fabs(p2), std::fabs(p1 * p2)};
    const std::size_t terms = params_.size() > 1 ? 4 : 2;
    int highest = -1;
    for (int k = 0; k <= degree; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        double bound = 0;
        for (std::size_t m = 0; m < terms; ++m)
            bound += size[m] * t.bound[m][ki];
        if (std::fabs(values[ki]) <= bound)
            values[ki] = 0;
        highest = values[ki] != 0.0 ? k : highest;
    }
    return highest;
}

NodeEquationsForm::Value NodeEquationsForm::Prepare(double p1, double p2, Scaled& out) const {
    if (StructureChangesAt(p1, p2))
        return Value::Undecided;
    if (!Evaluate(den_, degree_, p1, p2, out.den, out.denDeg))
        return Value::Undecided;
    // A coefficient that is tiny beside the others comes from a tiny value; the transformation
    // resolves it on circles far out or far in, or takes it for rounding, and only it knows
    // which.
    double largest = 0;
    for (int k = 0; k <= out.denDeg; ++k)
        largest = std::max(largest, std::fabs(out.den[static_cast<std::size_t>(k)]));
    for (int k = 0; k <= out.denDeg; ++k) {
        const double v = std::fabs(out.den[static_cast<std::size_t>(k)]);
        if (v != 0.0 && v < kResolvedShare * largest)
            return Value::Undecided;
    }
    // The numerator only scales the pair by its largest coefficient: one within rounding is
    // taken as zero.
    if (!Evaluate(num_, numDegree_, p1, p2, out.num, out.numDeg))
        out.numDeg = ZeroWithinBounds(num_, numDegree_, p1, p2, out.num);
    if (out.denDeg < 0)
        return Value::NoFunction;
    if (out.numDeg < 0) {
        out.numDeg = 0;
        out.num[0] = 0;
    }
    // The determinants' own scale, unless it leaves the range of the reals.
    const long absolute = static_cast<long>(std::ilogb(largest)) + scale_;
    out.shift = static_cast<int>(std::labs(absolute) > 900 ? scale_ - absolute : scale_);
    return Value::Function;
}

namespace {

// c * 2^shift; a power of two as a factor where it is one, exact as scaling is.
void Scale(const std::array<double, kPolyCoefs>& c, int degree, int shift, PolyCoefs& out) {
    if (std::abs(shift) < 1000) {
        const double factor = std::ldexp(1.0, shift);
        for (int i = 1; i <= degree + 1; ++i)
            out[i] = c[static_cast<std::size_t>(degree + 1 - i)] * factor;
    } else {
        for (int i = 1; i <= degree + 1; ++i)
            out[i] = std::ldexp(c[static_cast<std::size_t>(degree + 1 - i)], shift);
    }
}

}  // namespace

NodeEquationsForm::Value NodeEquationsForm::At(double p1, double p2, EquivalentTF& tf) const {
    Scaled v;
    const Value value = Prepare(p1, p2, v);
    if (value != Value::Function)
        return value;
    tf = EquivalentTF{};
    tf.DenDeg = static_cast<std::int16_t>(v.denDeg);
    tf.NumDeg = static_cast<std::int16_t>(v.numDeg);
    Scale(v.den, v.denDeg, v.shift, tf.Den);
    Scale(v.num, v.numDeg, v.shift, tf.Num);
    NormalisePair(tf.Num, tf.NumDeg, tf.Den, tf.DenDeg);
    // Coefficients beyond double, or below its normal range, the transformation refuses.
    for (const auto& [c, degree] : {std::pair{&tf.Num, v.numDeg}, std::pair{&tf.Den, v.denDeg}}) {
        for (int i = 1; i <= degree + 1; ++i) {
            if (!std::isfinite((*c)[i]) || ((*c)[i] != 0.0 && !std::isnormal((*c)[i])))
                return Value::Undecided;
        }
    }
    return Value::Function;
}

NodeEquationsForm::Value NodeEquationsForm::DenominatorAt(double p1, double p2, PolyCoefs& den,
                                                          int& degree) const {
    Scaled v;
    const Value value = Prepare(p1, p2, v);
    if (value != Value::Function)
        return value;
    PolyCoefs num;
    Scale(v.den, v.denDeg, v.shift, den);
    Scale(v.num, v.numDeg, v.shift, num);
    // The power of ten is at most ten times the smaller of the largest coefficients (as
    // NormalisePair takes them, with their signs): a pair well inside double's normal range by
    // that much stays in it after the division.
    double maxNum = -1e32;
    double maxDen = -1e32;
    for (int i = 1; i <= v.numDeg + 1; ++i)
        maxNum = std::max(maxNum, num[i]);
    for (int i = 1; i <= v.denDeg + 1; ++i)
        maxDen = std::max(maxDen, den[i]);
    const double divisor = maxNum > 1 && maxDen > 1 ? 10 * std::min(maxNum, maxDen) : 1;
    for (const auto& [c, d] : {std::pair{&num, v.numDeg}, std::pair{&den, v.denDeg}}) {
        for (int i = 1; i <= d + 1; ++i) {
            const double x = std::fabs((*c)[i]);
            if (x != 0.0 && !(x < 1e300 && x / divisor > 1e-300))
                return Value::Undecided;
        }
    }
    for (int i = v.denDeg + 2; i <= kPolyCoefs; ++i)
        den[i] = 0;
    degree = v.denDeg;
    return Value::Function;
}

bool NodeEquationsForm::StructureChangesAt(double p1, double p2) const {
    for (const Coincidence& c : coincidences_) {
        const CoefRow other = c.otherRow != 0 ? RowAt(c.otherRow, c.other, p1, p2) : c.other;
        if (RowAt(c.boundRow, c.bound, p1, p2) == other)
            return true;
    }
    return false;
}

}  // namespace vorelin
