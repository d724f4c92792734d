/*
 * Turns a scheme of blocks into a square matrix of polynomials with one extra column for the
 * input, then evaluates it at complex points. Build fixes the structure: it numbers the nodes,
 * groups equal block denominators into classes, and derives degree bounds and sampling radii.
 * Solve has Fill evaluate the stored polynomials at s and assemble scaled rows in matrix_, then
 * passes that matrix to the elimination. Build must have succeeded first, on a fresh object,
 * because it appends to the numerator, denominator and row degree lists.
 */
#include "transform/node_equations/node_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorelin::node_equations {

namespace {

using Real = ExtendedReal;
using Complex = ExtendedComplex;

// Keeps the circles off radii at which simple block roots (s = -1, -10, ...) would sit.
constexpr double kRadiusOffset = 1.0137;
constexpr double kRadiusStep = 4;
constexpr double kRadiusWidening = 4;
// The cap takes effect on wide ranges: the full span from 1e-8 to 1e8 would need 28 circles at a
// step of 4, while 16 circles span a factor of 4^15, about 1e9.
constexpr int kMaxCircles = 16;
// A pivot at least this large (rows scaled to unit size) cannot be zero but for rounding.
constexpr long double kClearlyRegular = 1e-6L;

}  // namespace

// Horner's scheme from the highest power down; with degree 0 the loop does not run and c[0] is the
// result.
Complex BlockPoly::At(Complex s) const {
    Complex v{c[static_cast<std::size_t>(degree)], 0};
    for (int k = degree - 1; k >= 0; --k) {
        v = Mul(v, s);
        v += c[static_cast<std::size_t>(k)];
    }
    return v;
}

// The row is ascending and counted from 1, so entry k + 1 belongs to s^k. A row 2, 0, 3, 0, ...
// gives j = 3, degree 2 and c = 2, 0, 3; an all-zero row stops at j = 1 and becomes the constant 0
// of degree 0.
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

// Marks nodes forward from the input and backward from the output, then requires of each block
// that its start is reached and its end leads on. A scheme without blocks passes.
bool OnEveryPath(const SchemeModel& model) {
    auto isNode = [](int node) { return node >= 1 && node <= kNodeCount; };
    if (!isNode(model.InputNode) || !isNode(model.OutputNode))
        return false;
    // Node numbers index the arrays below, so they are checked before the first use.
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (b.kind != BlockKind::None && (!isNode(b.fromNode) || !isNode(b.toNode)))
            return false;
    }
    IndexedArray<bool, 1, kNodeCount> fromInput;
    IndexedArray<bool, 1, kNodeCount> toOutput;
    fromInput[model.InputNode] = true;
    toOutput[model.OutputNode] = true;
    // Blocks may be listed in any order, so the sweep repeats until it marks nothing new. With
    // input node 1 and blocks 2 to 3, then 1 to 2, the first sweep reaches node 2 and the second
    // node 3.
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

// The block polynomials' root scales, widened by kRadiusWidening each way for what feedback does
// to them, spaced a factor kRadiusStep apart.
std::vector<double> CircleRadii(const std::vector<BlockPoly>& polys) {
    // The bounds are natural logarithms of radii. Zero is a real value there (radius 1), so the
    // flag, not the bounds, tells whether a polynomial has contributed.
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (const BlockPoly& p : polys) {
        // Zero coefficients at the low end are roots at s = 0, which have no logarithm. A single
        // remaining term has no other roots and contributes nothing; 100 + s^2 contributes
        // log(100) / 2, the radius 10.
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
    // If no polynomial contributed, both bounds are still 0 here, and widening gives three circles
    // near 0.25, 1 and 4.
    const double widen = std::log(kRadiusWidening);
    lowest = std::clamp(lowest - widen, std::log(1e-8), std::log(1e8));
    highest = std::clamp(highest + widen, std::log(1e-8), std::log(1e8));
    const double step = std::log(kRadiusStep);
    const int circles =
        std::min(kMaxCircles, 1 + static_cast<int>(std::ceil((highest - lowest) / step)));
    std::vector<double> radii;
    // Centres the circles on the middle of the logarithmic range, so a capped set loses as much at
    // the low end as at the high end.
    const double first = (lowest + highest) / 2 - step * (circles - 1) / 2;
    for (int i = 0; i < circles; ++i)
        radii.push_back(std::exp(first + step * i) * kRadiusOffset);
    return radii;
}

// The path check comes before any member is written, so a false return leaves the object as it
// was.
bool NodeSystem::Build(const SchemeModel& model, const std::vector<int>& ownDenominator) {
    if (!OnEveryPath(model))
        return false;
    // Columns: the nodes the blocks touch, the output node last.
    IndexedArray<int, 1, kNodeCount> column;
    column.Fill(-1);
    int n = 0;
    // Numbers a node at its first appearance and passes over the output node, which must receive
    // the last column after all others are counted.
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
    // From here on n is the number of rows, and also the index of the input column that follows
    // the square part.
    column[model.OutputNode] = n++;
    rows_.assign(static_cast<std::size_t>(n), Row{});
    rows_[static_cast<std::size_t>(column[model.InputNode])].isInput = true;

    std::vector<BlockPoly> all;
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        BlockPoly num;
        // Inverters and lines keep this denominator of degree 0, so their class multiplies a row
        // by 1 and raises no degree.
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
        const bool alone =
            std::find(ownDenominator.begin(), ownDenominator.end(), i) != ownDenominator.end();
        const auto known = alone ? denominators_.end()
                                 : std::find(denominators_.begin(), denominators_.end(), den);
        // The number is taken before the push: for a new denominator it equals the old size, the
        // index the entry is about to get.
        const int cls = static_cast<int>(known - denominators_.begin());
        if (known == denominators_.end())
            denominators_.push_back(den);
        Row& row = rows_[static_cast<std::size_t>(column[b.toNode])];
        // A class counts once per row however many entering blocks share it: two blocks over s + 1
        // multiply the row by s + 1 once, not by its square.
        if (std::find(row.classes.begin(), row.classes.end(), cls) == row.classes.end())
            row.classes.push_back(cls);
        row.branches.push_back({column[b.fromNode], static_cast<int>(numerators_.size()), cls});
        numerators_.push_back(num);
    }

    for (std::size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        // The diagonal is listed even for a node no block enters. Parallel blocks and blocks
        // returning to their own node repeat a column; the duplicates must go, because Fill scales
        // the entries by walking this list and would scale a repeated one twice.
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
        // A branch entry is its numerator times the row's other denominators. With denominators of
        // degrees 1 and 2 the product has degree 3; a numerator of degree 2 over the first gives 2
        // + 3 - 1 = 4, which becomes the row's degree.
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
    // Likewise from below: a row's lowest power bounds those of its entries. A vanishing entry
    // has none; a row of vanishing entries, a vanishing determinant.
    auto lowest = [](const BlockPoly& p) {
        for (int k = 0; k <= p.degree; ++k) {
            if (p.c[static_cast<std::size_t>(k)] != 0.0)
                return k;
        }
        return kNoPower;
    };
    // kNoPower has to absorb whatever is added to it, since the tests compare for equality; being
    // larger than real powers, it also loses every std::min against one.
    auto sum = [](int a, int b) { return a == kNoPower || b == kNoPower ? kNoPower : a + b; };
    lowestPowerBound_ = 0;
    for (const Row& row : rows_) {
        int product = 0;
        for (const int cls : row.classes)
            product = sum(product, lowest(denominators_[static_cast<std::size_t>(cls)]));
        int low = product;
        for (const Branch& br : row.branches) {
            // The other classes are summed afresh instead of subtracting the branch's own from the
            // product, which could not be undone once the product is kNoPower.
            int others = lowest(numerators_[static_cast<std::size_t>(br.numerator)]);
            for (const int cls : row.classes) {
                if (cls != br.denominatorClass)
                    others = sum(others, lowest(denominators_[static_cast<std::size_t>(cls)]));
            }
            low = std::min(low, others);
        }
        lowestPowerBound_ = sum(lowestPowerBound_, low);
    }
    std::vector<int> rowsWithClass(denominators_.size(), 0);
    for (const Row& row : rows_) {
        for (const int cls : row.classes)
            ++rowsWithClass[static_cast<std::size_t>(cls)];
    }
    // A denominator of degree 2 present in three rows adds 6; one confined to a single row adds
    // nothing.
    cancellableDegree_ = 0;
    for (std::size_t cls = 0; cls < denominators_.size(); ++cls) {
        if (rowsWithClass[cls] > 1)
            cancellableDegree_ += rowsWithClass[cls] * denominators_[cls].degree;
    }
    radii_ = CircleRadii(all);

    matrix_.Resize(n);
    numeratorValues_.resize(numerators_.size());
    classValues_.resize(denominators_.size());
    return true;
}

// The determinant of these leading coefficients is the coefficient of s^DegreeBound() in det M, so
// a regular matrix proves the bound is reached. False means only that this is not certain.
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
        // An entry of lower degree than its row has coefficient zero at the row's degree and is
        // left out; the same test guards the branches below.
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
        // Scaling a row does not change whether the determinant vanishes, but it gives the fixed
        // pivot threshold a meaning. A row whose leading terms all cancelled cannot reach its
        // degree.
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
        // Partial pivoting; the swaps change only the determinant's sign, which does not matter
        // here.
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

// Each numerator and each class is evaluated once per point, then reused in all the rows that need
// it.
bool NodeSystem::Fill(Complex s) {
    const int n = static_cast<int>(rows_.size());
    for (std::size_t i = 0; i < numerators_.size(); ++i)
        numeratorValues_[i] = numerators_[i].At(s);
    for (std::size_t i = 0; i < denominators_.size(); ++i)
        classValues_[i] = denominators_[i].At(s);
    matrix_.Clear();
    for (int r = 0; r < n; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        // With no entering blocks the product stays 1, so an input node without feedback gets the
        // plain row "node = input".
        Complex product{1, 0};
        for (const int cls : row.classes)
            product = Mul(product, classValues_[static_cast<std::size_t>(cls)]);
        matrix_.At(r, r) += product;
        for (const Branch& br : row.branches) {
            // Multiplying the other classes, rather than dividing the product by the branch's own,
            // also works where s is a root of that denominator.
            Complex others = numeratorValues_[static_cast<std::size_t>(br.numerator)];
            for (const int cls : row.classes) {
                if (cls != br.denominatorClass)
                    others = Mul(others, classValues_[static_cast<std::size_t>(cls)]);
            }
            matrix_.At(r, br.column) -= others;
        }
        if (row.isInput)
            matrix_.At(r, n) = product;
        // Each row scaled by a power of two to unit size: exact, and kept in the exponent.
        Real largest = 0;
        for (const int c : row.columns)
            largest = std::max(largest, Magnitude1(matrix_.At(r, c)));
        if (largest == 0)
            return false;
        // frexp gives largest = m * 2^e with m in [0.5, 1): for 12, m = 0.75 and e = 4, so the row
        // is multiplied by 1/16. The input column is scaled along, so both determinants carry the
        // same factor.
        int e = 0;
        std::frexp(largest, &e);
        const Real unit = std::ldexp(Real{1}, -e);
        for (const int c : row.columns) {
            Complex& v = matrix_.At(r, c);
            v = {v.real() * unit, v.imag() * unit};
            matrix_.ErrorAt(r, c) = kEvaluationError * Magnitude1(v);
        }
        matrix_.exponent += e;
    }
    return true;
}

// Overwrites the working storage on each call, so calls on one object must not overlap.
PointValue NodeSystem::Solve(Complex s) {
    if (!Fill(s))
        return PointValue{};  // both determinants vanish here
    return EliminateBordered(matrix_);
}

}  // namespace vorelin::node_equations
