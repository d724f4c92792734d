#include "transform/node_equations.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace vorelin {

namespace {

// Rounding error bounds: of an entry of the matrix as evaluated (in units of its size and the
// machine epsilon), of the interpolating sums (in units of the largest value), and the margin by
// which a coefficient must exceed its bound to count as nonzero.
constexpr long double kEvaluationError = 16 * std::numeric_limits<long double>::epsilon();
constexpr double kSumRounding = 16;
constexpr double kErrorMargin = 8;
// Keeps the circles off radii at which simple block roots (s = -1, -10, ...) would sit.
constexpr double kRadiusOffset = 1.0137;
constexpr double kRadiusStep = 4;
constexpr double kRadiusWidening = 4;
constexpr int kMaxCircles = 16;
// A pivot at least this large (rows scaled to unit size) cannot be zero but for rounding.
constexpr long double kClearlyRegular = 1e-6L;
// A block denominator divides a determinant when the remainder is within its rounding bound and
// that bound is this small beside the terms that made the remainder.
constexpr long double kExactRemainder = 1e-9L;

// The elimination runs in extended precision: the node equations of schemes with gains of very
// different sizes are badly conditioned, and the interpolation needs the values to nearly full
// double accuracy.
using Real = long double;

struct Complex {
    Real re = 0;
    Real im = 0;
};

Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// |re| + |im|: cheaper than the modulus and within a factor 1.5 of it.
Real Magnitude1(Complex a) {
    return std::abs(a.re) + std::abs(a.im);
}

Complex Inverse(Complex a) {
    // Scaled first so that the squared magnitude cannot underflow.
    const Real scale = std::max(std::abs(a.re), std::abs(a.im));
    const Complex b{a.re / scale, a.im / scale};
    const Real norm = b.re * b.re + b.im * b.im;
    return {b.re / norm / scale, -b.im / norm / scale};
}

// A block's numerator or denominator, ascending powers, the degree its highest nonzero term.
struct BlockPoly {
    std::array<double, kCoefsPerRow> c{};
    int degree = 0;
    friend bool operator==(const BlockPoly&, const BlockPoly&) = default;

    Complex At(Complex s) const {
        Complex v{c[static_cast<std::size_t>(degree)], 0};
        for (int k = degree - 1; k >= 0; --k) {
            v = v * s;
            v.re += c[static_cast<std::size_t>(k)];
        }
        return v;
    }
};

BlockPoly FromRow(const CoefRow& row) {
    BlockPoly p;
    int j = kCoefsPerRow;
    while (j > 1 && row[j] == 0.0)
        --j;
    p.degree = j - 1;
    for (int k = 0; k < j; ++k)
        p.c[static_cast<std::size_t>(k)] = row[k + 1];
    return p;
}

BlockPoly Constant(double value) {
    BlockPoly p;
    p.c[0] = value;
    return p;
}

// A block entering a row's node: the column of its start node, its numerator and the class of
// its denominator among the distinct denominators of the scheme.
struct Branch {
    int column = 0;
    int numerator = 0;
    int denominatorClass = 0;
};

struct Row {
    std::vector<int> classes;  // distinct denominators of the blocks entering the node
    std::vector<Branch> branches;
    bool isInput = false;
    std::vector<int> columns;  // where the row's entries can be nonzero
};

// Value of both determinants at one point, as mantissas times one power of two, with the size of
// what rounding can leave in each.
struct PointValue {
    Complex den;
    Complex num;
    Real denError = 0;  // bounds of the rounding error in den and num
    Real numError = 0;
    int exponent = 0;
};

class NodeSystem {
  public:
    // False when some block lies on no path from the input to the output.
    bool Build(const SchemeModel& model);
    int DegreeBound() const { return degreeBound_; }
    // Whether det M certainly reaches the degree bound: the matrix of each row's coefficients
    // at the row's degree is clearly regular.
    bool ReachesDegreeBound() const;
    // How far the common factors of the two determinants can lower their degrees: a denominator
    // shared by blocks entering different nodes is in several rows' products, and all but the
    // copies the function keeps cancel. Counted in full, as an upper bound.
    int CancellableDegree() const { return cancellableDegree_; }
    const std::vector<BlockPoly>& Denominators() const { return denominators_; }
    const std::vector<double>& Radii() const { return radii_; }
    PointValue Solve(Complex s);

  private:
    std::vector<BlockPoly> numerators_;
    std::vector<BlockPoly> denominators_;  // one per class
    std::vector<Row> rows_;
    int degreeBound_ = 0;
    int cancellableDegree_ = 0;
    std::vector<int> rowDegrees_;
    std::vector<double> radii_;
    // Working storage of Solve.
    std::vector<Complex> matrix_;
    std::vector<Real> errors_;
    std::vector<int> rowOrder_;
    std::vector<Complex> numeratorValues_;
    std::vector<Complex> classValues_;
    std::vector<int> pivotColumns_;
    std::vector<Real> pivotSizes_;
};

bool OnEveryPath(const SchemeModel& model) {
    auto isNode = [](int node) { return node >= 1 && node <= kNodeCount; };
    if (!isNode(model.InputNode) || !isNode(model.OutputNode))
        return false;
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (b.kind != BlockKind::None && (!isNode(b.fromNode) || !isNode(b.toNode)))
            return false;
    }
    IndexedArray<bool, 1, kNodeCount> fromInput;
    IndexedArray<bool, 1, kNodeCount> toOutput;
    fromInput[model.InputNode] = true;
    toOutput[model.OutputNode] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 1; i <= model.BlockCount; ++i) {
            const Block& b = model.Blocks[i];
            if (b.kind == BlockKind::None)
                continue;
            if (fromInput[b.fromNode] && !fromInput[b.toNode])
                grew = fromInput[b.toNode] = true;
            if (toOutput[b.toNode] && !toOutput[b.fromNode])
                grew = toOutput[b.fromNode] = true;
        }
    }
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (b.kind != BlockKind::None && !(fromInput[b.fromNode] && toOutput[b.toNode]))
            return false;
    }
    return true;
}

// The radii of the circles: the determinants' coefficients are each best found on a circle near
// the magnitudes of the roots that dominate them. The block polynomials' root scales, widened by
// kRadiusWidening each way for what feedback does to them, spaced a factor kRadiusStep apart.
std::vector<double> CircleRadii(const std::vector<BlockPoly>& polys) {
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (const BlockPoly& p : polys) {
        int low = 0;
        while (low < p.degree && p.c[static_cast<std::size_t>(low)] == 0.0)
            ++low;
        if (p.degree == low)
            continue;
        // The roots' magnitudes lie around (|c_low| / |c_high|)^(1 / (high - low)).
        const double scale = std::log(std::abs(p.c[static_cast<std::size_t>(low)]) /
                                      std::abs(p.c[static_cast<std::size_t>(p.degree)])) /
                             (p.degree - low);
        lowest = any ? std::min(lowest, scale) : scale;
        highest = any ? std::max(highest, scale) : scale;
        any = true;
    }
    const double widen = std::log(kRadiusWidening);
    lowest = std::clamp(lowest - widen, std::log(1e-8), std::log(1e8));
    highest = std::clamp(highest + widen, std::log(1e-8), std::log(1e8));
    const double step = std::log(kRadiusStep);
    const int circles =
        std::min(kMaxCircles, 1 + static_cast<int>(std::ceil((highest - lowest) / step)));
    std::vector<double> radii;
    const double first = (lowest + highest) / 2 - step * (circles - 1) / 2;
    for (int i = 0; i < circles; ++i)
        radii.push_back(std::exp(first + step * i) * kRadiusOffset);
    return radii;
}

bool NodeSystem::Build(const SchemeModel& model) {
    if (!OnEveryPath(model))
        return false;
    // Columns: the nodes the blocks touch, the output node last.
    IndexedArray<int, 1, kNodeCount> column;
    column.Fill(-1);
    int n = 0;
    auto touch = [&](int node) {
        if (node != model.OutputNode && column[node] < 0)
            column[node] = n++;
    };
    touch(model.InputNode);
    for (int i = 1; i <= model.BlockCount; ++i) {
        if (model.Blocks[i].kind != BlockKind::None) {
            touch(model.Blocks[i].fromNode);
            touch(model.Blocks[i].toNode);
        }
    }
    column[model.OutputNode] = n++;
    rows_.assign(static_cast<std::size_t>(n), Row{});
    rows_[static_cast<std::size_t>(column[model.InputNode])].isInput = true;

    std::vector<BlockPoly> all;
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        BlockPoly num;
        BlockPoly den = Constant(1);
        switch (b.kind) {
            case BlockKind::None:
                continue;
            case BlockKind::Linear:
            case BlockKind::MacroBlock:
                num = FromRow(model.Coef[NumeratorRow(i)]);
                den = FromRow(model.Coef[DenominatorRow(i)]);
                break;
            case BlockKind::Inverter:
                num = Constant(-1);
                break;
            case BlockKind::ShortLine:
            case BlockKind::LongLine:
                num = Constant(1);
                break;
        }
        all.push_back(num);
        all.push_back(den);
        const auto known = std::find(denominators_.begin(), denominators_.end(), den);
        const int cls = static_cast<int>(known - denominators_.begin());
        if (known == denominators_.end())
            denominators_.push_back(den);
        Row& row = rows_[static_cast<std::size_t>(column[b.toNode])];
        if (std::find(row.classes.begin(), row.classes.end(), cls) == row.classes.end())
            row.classes.push_back(cls);
        row.branches.push_back({column[b.fromNode], static_cast<int>(numerators_.size()), cls});
        numerators_.push_back(num);
    }

    for (std::size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        row.columns.push_back(static_cast<int>(r));
        for (const Branch& br : row.branches)
            row.columns.push_back(br.column);
        if (row.isInput)
            row.columns.push_back(n);
        std::sort(row.columns.begin(), row.columns.end());
        row.columns.erase(std::unique(row.columns.begin(), row.columns.end()), row.columns.end());
    }

    // A row's degree bounds the degrees of all its entries; the determinants' degrees are at most
    // the sum over the rows.
    degreeBound_ = 0;
    for (const Row& row : rows_) {
        int product = 0;
        for (const int cls : row.classes)
            product += denominators_[static_cast<std::size_t>(cls)].degree;
        int degree = product;
        for (const Branch& br : row.branches) {
            degree = std::max(
                degree, numerators_[static_cast<std::size_t>(br.numerator)].degree + product -
                            denominators_[static_cast<std::size_t>(br.denominatorClass)].degree);
        }
        degreeBound_ += degree;
        rowDegrees_.push_back(degree);
    }
    std::vector<int> rowsWithClass(denominators_.size(), 0);
    for (const Row& row : rows_) {
        for (const int cls : row.classes)
            ++rowsWithClass[static_cast<std::size_t>(cls)];
    }
    cancellableDegree_ = 0;
    for (std::size_t cls = 0; cls < denominators_.size(); ++cls) {
        if (rowsWithClass[cls] > 1)
            cancellableDegree_ += rowsWithClass[cls] * denominators_[cls].degree;
    }
    radii_ = CircleRadii(all);

    matrix_.resize(static_cast<std::size_t>(n * (n + 1)));
    errors_.resize(matrix_.size());
    rowOrder_.resize(static_cast<std::size_t>(n));
    numeratorValues_.resize(numerators_.size());
    classValues_.resize(denominators_.size());
    pivotColumns_.reserve(static_cast<std::size_t>(n + 1));
    pivotSizes_.reserve(static_cast<std::size_t>(n + 1));
    return true;
}

bool NodeSystem::ReachesDegreeBound() const {
    const std::size_t n = rows_.size();
    auto lead = [](const BlockPoly& p) {
        return static_cast<Real>(p.c[static_cast<std::size_t>(p.degree)]);
    };
    std::vector<std::vector<Real>> top(n, std::vector<Real>(n, 0));
    for (std::size_t r = 0; r < n; ++r) {
        const Row& row = rows_[r];
        Real product = 1;
        int degree = 0;
        for (const int cls : row.classes) {
            product *= lead(denominators_[static_cast<std::size_t>(cls)]);
            degree += denominators_[static_cast<std::size_t>(cls)].degree;
        }
        if (degree == rowDegrees_[r])
            top[r][r] += product;
        for (const Branch& br : row.branches) {
            const BlockPoly& num = numerators_[static_cast<std::size_t>(br.numerator)];
            const BlockPoly& own = denominators_[static_cast<std::size_t>(br.denominatorClass)];
            if (num.degree + degree - own.degree != rowDegrees_[r])
                continue;
            Real others = lead(num);
            for (const int cls : row.classes) {
                if (cls != br.denominatorClass)
                    others *= lead(denominators_[static_cast<std::size_t>(cls)]);
            }
            top[r][static_cast<std::size_t>(br.column)] -= others;
        }
        Real largest = 0;
        for (const Real v : top[r])
            largest = std::max(largest, std::abs(v));
        if (largest == 0)
            return false;
        for (Real& v : top[r])
            v /= largest;
    }
    // Every pivot well above what rounding could make of a zero one.
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::abs(top[r][c]) > std::abs(top[pivot][c]))
                pivot = r;
        }
        if (std::abs(top[pivot][c]) < kClearlyRegular)
            return false;
        std::swap(top[pivot], top[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const Real f = top[r][c] / top[c][c];
            if (f == 0)
                continue;
            for (std::size_t k = c; k < n; ++k)
                top[r][k] -= f * top[c][k];
        }
    }
    return true;
}

PointValue NodeSystem::Solve(Complex s) {
    const int n = static_cast<int>(rows_.size());
    const int width = n + 1;  // the input vector rides along as the last column
    for (std::size_t i = 0; i < numerators_.size(); ++i)
        numeratorValues_[i] = numerators_[i].At(s);
    for (std::size_t i = 0; i < denominators_.size(); ++i)
        classValues_[i] = denominators_[i].At(s);
    std::fill(matrix_.begin(), matrix_.end(), Complex{});
    std::fill(errors_.begin(), errors_.end(), Real{0});
    auto at = [&](int r, int c) -> Complex& {
        return matrix_[static_cast<std::size_t>(r * width + c)];
    };

    PointValue value;
    for (int r = 0; r < n; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        Complex product{1, 0};
        for (const int cls : row.classes)
            product = product * classValues_[static_cast<std::size_t>(cls)];
        Complex& diagonal = at(r, r);
        diagonal.re += product.re;
        diagonal.im += product.im;
        for (const Branch& br : row.branches) {
            Complex others = numeratorValues_[static_cast<std::size_t>(br.numerator)];
            for (const int cls : row.classes) {
                if (cls != br.denominatorClass)
                    others = others * classValues_[static_cast<std::size_t>(cls)];
            }
            Complex& entry = at(r, br.column);
            entry.re -= others.re;
            entry.im -= others.im;
        }
        if (row.isInput)
            at(r, n) = product;
        // Each row scaled by a power of two to unit size: exact, and kept in the exponent.
        Real largest = 0;
        for (const int c : row.columns)
            largest = std::max(largest, Magnitude1(at(r, c)));
        if (largest == 0)
            return value;  // both determinants vanish here
        int e = 0;
        std::frexp(largest, &e);
        const Real unit = std::ldexp(Real{1}, -e);
        for (const int c : row.columns) {
            Complex& v = at(r, c);
            v = {v.re * unit, v.im * unit};
            errors_[static_cast<std::size_t>(r * width + c)] = kEvaluationError * Magnitude1(v);
        }
        value.exponent += e;
        rowOrder_[static_cast<std::size_t>(r)] = r;
    }

    // Gaussian elimination with partial pivoting over all columns but the output's. The two
    // determinants share these pivots and differ only in the last row's entry: the output's
    // column for det M, the input vector for the other. Beside every entry runs a bound of the
    // rounding error it carries, which tells later whether a determinant is zero.
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    Complex product{1, 0};
    Real productError = 0;  // relative
    // The hot loops work on raw rows: they run for every point of every circle.
    Complex* const entries = matrix_.data();
    Real* const errors = errors_.data();
    int* const order = rowOrder_.data();
    auto rowOf = [&](int r) { return static_cast<std::ptrdiff_t>(order[r]) * width; };
    for (int c = 0; c + 1 < n; ++c) {
        int pivot = c;
        Real best = -1;
        for (int r = c; r < n; ++r) {
            const Complex& v = entries[rowOf(r) + c];
            const Real size = (v.re < 0 ? -v.re : v.re) + (v.im < 0 ? -v.im : v.im);
            if (size > best) {
                best = size;
                pivot = r;
            }
        }
        if (best == 0)
            return PointValue{};  // the shared minor vanishes: both determinants are zero
        if (pivot != c) {
            std::swap(order[c], order[pivot]);
            product = {-product.re, -product.im};
        }
        const Complex* pivotRow = entries + rowOf(c);
        const Real* pivotErrors = errors + rowOf(c);
        const Complex p = pivotRow[c];
        const Real pivotError = pivotErrors[c] / best;
        product = product * p;
        productError += pivotError + 2 * eps;
        int e = 0;
        std::frexp(std::max(std::abs(product.re), std::abs(product.im)), &e);
        product = {std::ldexp(product.re, -e), std::ldexp(product.im, -e)};
        value.exponent += e;

        pivotColumns_.clear();
        pivotSizes_.clear();
        for (int j = c + 1; j < width; ++j) {
            const Complex& v = pivotRow[j];
            if (v.re != 0 || v.im != 0 || pivotErrors[j] != 0) {
                pivotColumns_.push_back(j);
                pivotSizes_.push_back(Magnitude1(v));
            }
        }
        const int* const columns = pivotColumns_.data();
        const Real* const sizes = pivotSizes_.data();
        const int used = static_cast<int>(pivotColumns_.size());
        const Complex inverse = Inverse(p);
        for (int r = c + 1; r < n; ++r) {
            Complex* target = entries + rowOf(r);
            Real* targetErrors = errors + rowOf(r);
            if (target[c].re == 0 && target[c].im == 0 && targetErrors[c] == 0)
                continue;
            const Complex f = target[c] * inverse;
            const Real fSize = Magnitude1(f);
            const Real fError = targetErrors[c] / best + fSize * (pivotError + 4 * eps);
            for (int q = 0; q < used; ++q) {
                const int j = columns[q];
                const Complex v = pivotRow[j];
                const Real re = target[j].re - (f.re * v.re - f.im * v.im);
                const Real im = target[j].im - (f.re * v.im + f.im * v.re);
                target[j] = {re, im};
                targetErrors[j] +=
                    fSize * pivotErrors[j] + fError * sizes[q] +
                    4 * eps * (fSize * sizes[q] + (re < 0 ? -re : re) + (im < 0 ? -im : im));
            }
        }
    }
    const Real scale = Magnitude1(product);
    const Complex* lastRow = entries + rowOf(n - 1);
    const Real* lastErrors = errors + rowOf(n - 1);
    const Complex last = lastRow[n - 1];
    const Complex input = lastRow[n];
    value.den = product * last;
    value.num = product * input;
    value.denError = scale * (lastErrors[n - 1] + Magnitude1(last) * productError);
    value.numError = scale * (lastErrors[n] + Magnitude1(input) * productError);
    return value;
}

// Coefficients (ascending, scaled by radius^k) of a real polynomial from its values at the
// points radius * w^j, j = 0..count-1, of which only j = 0..count/2 are given (the others are
// their conjugates).
std::vector<Real> Interpolate(const std::vector<Complex>& values, int count) {
    std::vector<Complex> twiddle(static_cast<std::size_t>(count));
    for (int m = 0; m < count; ++m) {
        const Real angle = -2 * std::numbers::pi_v<Real> * m / count;
        twiddle[static_cast<std::size_t>(m)] = {std::cos(angle), std::sin(angle)};
    }
    std::vector<Real> coefs(static_cast<std::size_t>(count));
    const int half = count / 2;
    for (int k = 0; k < count; ++k) {
        Real sum = 0;
        for (int j = 0; j <= half; ++j) {
            const Complex t =
                values[static_cast<std::size_t>(j)] *
                twiddle[static_cast<std::size_t>(static_cast<std::int64_t>(j) * k % count)];
            const bool selfConjugate = j == 0 || 2 * j == count;
            sum += selfConjugate ? t.re : 2 * t.re;
        }
        coefs[static_cast<std::size_t>(k)] = sum / count;
    }
    return coefs;
}

// One circle's interpolated coefficients (ascending, times radius^k, times 2^-exponent) and
// the size of what rounding leaves in them.
struct Circle {
    Real radius = 1;
    int count = 0;
    std::vector<PointValue> points;  // at radius * w^j, j = 0..count/2
    int exponent = 0;
    std::vector<Real> den;
    std::vector<Real> num;
    Real denNoise = 0;
    Real numNoise = 0;
    bool empty = true;  // both determinants zero at every point
};

Complex PointOnCircle(Real radius, int j, int count) {
    const Real angle = 2 * std::numbers::pi_v<Real> * j / count;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The circle's coefficients from its point values.
void InterpolateCircle(Circle& circle) {
    circle.empty = true;
    for (const PointValue& p : circle.points) {
        if (p.den.re != 0 || p.den.im != 0 || p.num.re != 0 || p.num.im != 0) {
            circle.exponent = circle.empty ? p.exponent : std::max(circle.exponent, p.exponent);
            circle.empty = false;
        }
    }
    if (circle.empty)
        return;
    const int count = circle.count;
    // All points on one scale. A coefficient is a mean of the values turned by unit factors, so
    // it carries at most the mean of their errors, beside the rounding of the sums themselves.
    std::vector<Complex> den;
    std::vector<Complex> num;
    Real denLargest = 0;
    Real numLargest = 0;
    Real denError = 0;
    Real numError = 0;
    for (std::size_t j = 0; j < circle.points.size(); ++j) {
        const PointValue& p = circle.points[j];
        const int shift = p.exponent - circle.exponent;
        den.push_back({std::ldexp(p.den.re, shift), std::ldexp(p.den.im, shift)});
        num.push_back({std::ldexp(p.num.re, shift), std::ldexp(p.num.im, shift)});
        denLargest = std::max(denLargest, Magnitude1(den.back()));
        numLargest = std::max(numLargest, Magnitude1(num.back()));
        const Real weight = j == 0 || 2 * j == static_cast<std::size_t>(count) ? 1 : 2;
        denError += weight * std::ldexp(p.denError, shift);
        numError += weight * std::ldexp(p.numError, shift);
    }
    circle.den = Interpolate(den, count);
    circle.num = Interpolate(num, count);
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    circle.denNoise = kErrorMargin * (denError / count + kSumRounding * eps * denLargest);
    circle.numNoise = kErrorMargin * (numError / count + kSumRounding * eps * numLargest);
}

Circle OnCircle(NodeSystem& system, Real radius, int count) {
    Circle circle;
    circle.radius = radius;
    circle.count = count;
    circle.points.reserve(static_cast<std::size_t>(count / 2 + 1));
    for (int j = 0; j <= count / 2; ++j)
        circle.points.push_back(system.Solve(PointOnCircle(radius, j, count)));
    InterpolateCircle(circle);
    return circle;
}

// Divides both determinants' values on the circle by the product of the factors and
// interpolates again: dividing the values is as accurate as they are, where dividing the
// coefficients would magnify their errors.
void DivideOnCircle(Circle& circle, const std::vector<BlockPoly>& factors) {
    for (std::size_t j = 0; j < circle.points.size(); ++j) {
        PointValue& p = circle.points[j];
        const Complex s = PointOnCircle(circle.radius, static_cast<int>(j), circle.count);
        Complex product{1, 0};
        Real relativeError = 0;
        int exponent = 0;
        for (const BlockPoly& f : factors) {
            const Complex v = f.At(s);
            Real size = 0;  // of the terms, which bounds the evaluation's rounding
            Real power = 1;
            for (int k = 0; k <= f.degree; ++k) {
                size += std::abs(static_cast<Real>(f.c[static_cast<std::size_t>(k)])) * power;
                power *= circle.radius;
            }
            product = product * v;
            relativeError +=
                kEvaluationError * size / Magnitude1(v) + 4 * std::numeric_limits<Real>::epsilon();
            int e = 0;
            std::frexp(std::max(std::abs(product.re), std::abs(product.im)), &e);
            product = {std::ldexp(product.re, -e), std::ldexp(product.im, -e)};
            exponent += e;
        }
        const Complex inverse = Inverse(product);
        const Real inverseSize = Magnitude1(inverse);
        p.denError = (p.denError + Magnitude1(p.den) * relativeError) * inverseSize;
        p.numError = (p.numError + Magnitude1(p.num) * relativeError) * inverseSize;
        p.den = p.den * inverse;
        p.num = p.num * inverse;
        p.exponent -= exponent;
    }
    InterpolateCircle(circle);
}

// Coefficient k, taken from the circle on which rounding leaves the least in it: mantissa times
// two to the exponent, or zero when it vanishes within rounding there.
struct Coefficient {
    Real mantissa = 0;
    int exponent = 0;
    Real noise = 0;  // what rounding can leave in the mantissa
};

std::vector<Coefficient> BestCoefficients(const std::vector<Circle>& circles, bool denominator) {
    const std::size_t count = denominator ? circles.front().den.size() : circles.front().num.size();
    std::vector<Coefficient> best(count);
    for (std::size_t k = 0; k < count; ++k) {
        Real leastNoise = 0;
        const Circle* chosen = nullptr;
        for (const Circle& c : circles) {
            const Real noise = denominator ? c.denNoise : c.numNoise;
            if (c.empty || noise == 0)
                continue;
            const Real log2Noise =
                std::log2(noise) + c.exponent - static_cast<Real>(k) * std::log2(c.radius);
            if (chosen == nullptr || log2Noise < leastNoise) {
                leastNoise = log2Noise;
                chosen = &c;
            }
        }
        if (chosen == nullptr)
            continue;
        const Real value = denominator ? chosen->den[k] : chosen->num[k];
        const Real noise = denominator ? chosen->denNoise : chosen->numNoise;
        const Real power = std::pow(static_cast<Real>(chosen->radius), static_cast<Real>(k));
        best[k].exponent = chosen->exponent;
        best[k].noise = noise / power;
        if (std::abs(value) <= noise)
            continue;
        best[k].mantissa = value / power;
    }
    return best;
}

int DegreeOf(const std::vector<Coefficient>& c) {
    int degree = -1;
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (c[k].mantissa != 0)
            degree = static_cast<int>(k);
    }
    return degree;
}

// A determinant's coefficients (ascending) on one scale: c[k] * 2^exponent, each with the bound
// of what rounding can leave in it; no coefficients above the degree.
struct ScaledPoly {
    std::vector<Real> c;
    std::vector<Real> noise;
    int exponent = 0;
};

ScaledPoly ToScaled(const std::vector<Coefficient>& coefs) {
    ScaledPoly p;
    const int degree = DegreeOf(coefs);
    bool any = false;
    for (int k = 0; k <= degree; ++k) {
        const int e = coefs[static_cast<std::size_t>(k)].exponent;
        p.exponent = any ? std::max(p.exponent, e) : e;
        any = true;
    }
    for (int k = 0; k <= degree; ++k) {
        const Coefficient& c = coefs[static_cast<std::size_t>(k)];
        p.c.push_back(std::ldexp(c.mantissa, c.exponent - p.exponent));
        p.noise.push_back(std::ldexp(c.noise, c.exponent - p.exponent));
    }
    return p;
}

// The quotient of p by the exact block polynomial d when d divides p up to rounding. Dividing
// from the top gives the high coefficients of the quotient accurately, dividing from the bottom
// the low ones; each coefficient is taken from the way that leaves less rounding in it. Both run
// in the variable s / 2^shift, which brings d's roots near unit size. d divides p when the
// quotient times d gives p back to within a tiny part of the terms summed.
std::optional<ScaledPoly> DivideExactly(const ScaledPoly& p, const BlockPoly& d) {
    int low = 0;
    while (low < d.degree && d.c[static_cast<std::size_t>(low)] == 0.0)
        ++low;
    const int m = d.degree - low;  // the factor s^low is split off first
    const int n = static_cast<int>(p.c.size()) - 1 - low;
    if (n < m)
        return std::nullopt;
    for (int k = 0; k < low; ++k) {
        if (p.c[static_cast<std::size_t>(k)] != 0)
            return std::nullopt;
    }
    const int shift = m == 0 ? 0
                             : static_cast<int>(std::lround(
                                   std::log2(std::abs(d.c[static_cast<std::size_t>(low)]) /
                                             std::abs(d.c[static_cast<std::size_t>(d.degree)])) /
                                   m));
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    std::vector<Real> divisor(static_cast<std::size_t>(m + 1));
    for (int j = 0; j <= m; ++j) {
        divisor[static_cast<std::size_t>(j)] =
            std::ldexp(static_cast<Real>(d.c[static_cast<std::size_t>(j + low)]), shift * j);
    }
    std::vector<Real> a(static_cast<std::size_t>(n + 1));
    std::vector<Real> aNoise(a.size());
    for (int k = 0; k <= n; ++k) {
        a[static_cast<std::size_t>(k)] =
            std::ldexp(p.c[static_cast<std::size_t>(k + low)], shift * k);
        aNoise[static_cast<std::size_t>(k)] =
            std::ldexp(p.noise[static_cast<std::size_t>(k + low)], shift * k);
    }
    const int qDegree = n - m;
    const auto qSize = static_cast<std::size_t>(qDegree + 1);
    auto divide = [&](bool fromTop, std::vector<Real>& q, std::vector<Real>& qNoise) {
        q.assign(qSize, 0);
        qNoise.assign(qSize, 0);
        const Real lead = fromTop ? divisor.back() : divisor.front();
        for (int step = 0; step <= qDegree; ++step) {
            const int i = fromTop ? qDegree - step : step;
            const int k = fromTop ? i + m : i;  // the coefficient of p that fixes q_i
            Real rest = a[static_cast<std::size_t>(k)];
            Real restNoise = aNoise[static_cast<std::size_t>(k)];
            for (int j = 0; j <= m; ++j) {
                const int other = k - j;  // q_other * d_j lands on k as well
                if (other == i || other < 0 || other > qDegree)
                    continue;
                const Real term =
                    q[static_cast<std::size_t>(other)] * divisor[static_cast<std::size_t>(j)];
                rest -= term;
                restNoise += qNoise[static_cast<std::size_t>(other)] *
                                 std::abs(divisor[static_cast<std::size_t>(j)]) +
                             2 * eps * (std::abs(term) + std::abs(rest));
            }
            const auto qi = static_cast<std::size_t>(i);
            q[qi] = rest / lead;
            qNoise[qi] = restNoise / std::abs(lead) + eps * std::abs(q[qi]);
        }
    };
    std::vector<Real> top;
    std::vector<Real> topNoise;
    std::vector<Real> bottom;
    std::vector<Real> bottomNoise;
    divide(true, top, topNoise);
    divide(false, bottom, bottomNoise);
    ScaledPoly q;
    q.exponent = p.exponent;
    q.c.resize(qSize);
    q.noise.resize(qSize);
    for (std::size_t i = 0; i < qSize; ++i) {
        const bool fromTop = topNoise[i] < bottomNoise[i];
        q.c[i] = fromTop ? top[i] : bottom[i];
        q.noise[i] = fromTop ? topNoise[i] : bottomNoise[i];
    }
    for (int k = 0; k <= n; ++k) {
        Real back = 0;
        Real terms = std::abs(a[static_cast<std::size_t>(k)]);
        for (int j = 0; j <= m; ++j) {
            const int i = k - j;
            if (i < 0 || i > qDegree)
                continue;
            const Real term =
                q.c[static_cast<std::size_t>(i)] * divisor[static_cast<std::size_t>(j)];
            back += term;
            terms += std::abs(term);
        }
        if (std::abs(a[static_cast<std::size_t>(k)] - back) > kExactRemainder * terms)
            return std::nullopt;
    }
    for (std::size_t i = 0; i < qSize; ++i) {
        q.c[i] = std::ldexp(q.c[i], -shift * static_cast<int>(i));
        q.noise[i] = std::ldexp(q.noise[i], -shift * static_cast<int>(i));
    }
    return q;
}

// The block denominators that divide both determinants, each as often as it does.
std::vector<BlockPoly> SharedBlockDenominators(const std::vector<BlockPoly>& denominators,
                                               const std::vector<Coefficient>& num,
                                               const std::vector<Coefficient>& den) {
    ScaledPoly n = ToScaled(num);
    ScaledPoly d = ToScaled(den);
    std::vector<BlockPoly> shared;
    for (const BlockPoly& factor : denominators) {
        if (factor.degree < 1)
            continue;
        while (true) {
            std::optional<ScaledPoly> dq = DivideExactly(d, factor);
            if (!dq)
                break;
            if (!n.c.empty()) {  // a zero numerator has every factor
                std::optional<ScaledPoly> nq = DivideExactly(n, factor);
                if (!nq)
                    break;
                n = std::move(*nq);
            }
            d = std::move(*dq);
            shared.push_back(factor);
        }
    }
    return shared;
}

}  // namespace

NodeEquationsResult SolveNodeEquations(const SchemeModel& model) {
    NodeEquationsResult result;
    NodeSystem system;
    if (!system.Build(model)) {
        result.status = NodeEquationsStatus::NotOnPath;
        return result;
    }
    // With the leading coefficients regular, det M has the degree bound exactly, and no common
    // factor can bring it down far enough.
    const int cancellable = system.CancellableDegree();
    if (system.DegreeBound() - cancellable > kMaxDegree && system.ReachesDegreeBound()) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    const int count = system.DegreeBound() + 1;
    // The middle circle first: what it shows above rounding is so, and it often decides alone.
    const std::vector<double>& radii = system.Radii();
    const std::size_t middle = radii.size() / 2;
    std::vector<Circle> circles{OnCircle(system, radii[middle], count)};
    const Circle& first = circles.front();
    // The highest coefficient above rounding, -1 when there is none.
    auto highest = [](const std::vector<Real>& coefs, Real noise) {
        int k = static_cast<int>(coefs.size()) - 1;
        while (k >= 0 && std::abs(coefs[static_cast<std::size_t>(k)]) <= noise)
            --k;
        return k;
    };
    if (first.empty || highest(first.den, first.denNoise) < 0) {
        result.status = NodeEquationsStatus::Singular;
        return result;
    }
    if (highest(first.den, first.denNoise) - cancellable > kMaxDegree ||
        highest(first.num, first.numNoise) - cancellable > kMaxDegree) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    for (std::size_t i = 0; i < radii.size(); ++i) {
        if (i != middle)
            circles.push_back(OnCircle(system, radii[i], count));
    }
    std::vector<Coefficient> den = BestCoefficients(circles, true);
    std::vector<Coefficient> num = BestCoefficients(circles, false);
    const std::vector<BlockPoly> shared =
        cancellable > 0 && DegreeOf(den) >= 0
            ? SharedBlockDenominators(system.Denominators(), num, den)
            : std::vector<BlockPoly>{};
    if (!shared.empty()) {
        int sharedDegree = 0;
        for (const BlockPoly& f : shared)
            sharedDegree += f.degree;
        const int reducedDen = DegreeOf(den) - sharedDegree;
        const int reducedNum = DegreeOf(num) - sharedDegree;
        for (Circle& c : circles)
            DivideOnCircle(c, shared);
        den = BestCoefficients(circles, true);
        num = BestCoefficients(circles, false);
        // The quotients' degrees are known; above them only rounding is left.
        for (std::size_t k = 0; k < den.size(); ++k) {
            if (static_cast<int>(k) > reducedDen)
                den[k].mantissa = 0;
            if (static_cast<int>(k) > reducedNum)
                num[k].mantissa = 0;
        }
    }
    const int denDeg = DegreeOf(den);
    const int numDeg = DegreeOf(num);
    if (denDeg < 0) {
        result.status = NodeEquationsStatus::Singular;
        return result;
    }
    if (denDeg > kMaxDegree || numDeg > kMaxDegree) {
        result.status = NodeEquationsStatus::OrderOverflow;
        return result;
    }
    // The determinants' own scale, unless it leaves the range of the reals.
    long top = LONG_MIN;
    for (const Coefficient& c : den) {
        if (c.mantissa != 0)
            top = std::max(top, std::ilogb(c.mantissa) + static_cast<long>(c.exponent));
    }
    const long shift = std::abs(top) > 900 ? -top : 0;
    auto value = [&](const Coefficient& c) {
        return static_cast<double>(std::ldexp(c.mantissa, static_cast<int>(c.exponent + shift)));
    };

    EquivalentTF& tf = result.tf;
    tf.NumDeg = static_cast<std::int16_t>(std::max(numDeg, 0));
    tf.DenDeg = static_cast<std::int16_t>(denDeg);
    for (int i = 1; i <= tf.NumDeg + 1; ++i)
        tf.Num[i] = value(num[static_cast<std::size_t>(tf.NumDeg + 1 - i)]);
    for (int i = 1; i <= tf.DenDeg + 1; ++i)
        tf.Den[i] = value(den[static_cast<std::size_t>(tf.DenDeg + 1 - i)]);
    return result;
}

}  // namespace vorelin
