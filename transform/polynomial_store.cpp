/*
 * Does polynomial arithmetic on numbered slots, with coefficients in descending powers counted
 * from 1. Rows or constants are loaded into slots, then added, multiplied and divided slot to
 * slot; a product of too high a degree raises a flag that stays until Reset. The free functions
 * work on bare coefficient arrays, removing vanished top terms and bringing a numerator and
 * denominator to a common power of ten.
 */
#include "transform/polynomial_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/number_format.h"

namespace vorelin {

void PolynomialStore::Reset(int blocks) {
    slots_[kScratchSlot] = Polynomial{};
    for (int k = 1; k <= blocks; ++k) {
        slots_[k] = Polynomial{};
        slots_[k + kMaxBlocks] = Polynomial{};
    }
    orderOverflow_ = 0;
}

// Reverses the row's ascending order: 2, 3, 0, ... gives j = 2, degree 1 and c = 3, 2. Entries
// past degree + 1 keep their old contents, so readers must stop at the degree.
void PolynomialStore::LoadRow(int k, const CoefRow& row) {
    int j = kCoefsPerRow;
    while (j > 1 && row[j] == 0.0)
        --j;
    Polynomial& p = slots_[k];
    p.degree = static_cast<std::int16_t>(j - 1);
    for (int i = 1; i <= j; ++i)
        p.c[i] = row[j - i + 1];
}

void PolynomialStore::SetConstant(int k, double c) {
    slots_[k].degree = 0;
    slots_[k].c[1] = c;
}

// The shorter polynomial is shifted by u places to align the constants. For x = s + 2, y = s^2 + 3
// and r = 2, u is 1 and w becomes 2, 1, 8. Building the sum in w is what allows z to be x or y.
void PolynomialStore::AddScaled(int x, int y, int z, double r) {
    const Polynomial& px = slots_[x];
    const Polynomial& py = slots_[y];
    const int dx = px.degree;
    const int dy = py.degree;
    const int u = std::abs(dx - dy);
    const int dz = std::max(dx, dy);
    PolyCoefs w;
    if (dx <= dy) {
        for (int i = 1; i <= u; ++i)
            w[i] = r * py.c[i];
        for (int i = u + 1; i <= dy + 1; ++i)
            w[i] = r * py.c[i] + px.c[i - u];
    } else {
        for (int i = 1; i <= u; ++i)
            w[i] = px.c[i];
        for (int i = u + 1; i <= dx + 1; ++i)
            w[i] = r * py.c[i - u] + px.c[i];
    }
    Polynomial& pz = slots_[z];
    for (int i = 1; i <= dz + 1; ++i)
        pz.c[i] = w[i];
    pz.degree = static_cast<std::int16_t>(dz);
}

bool PolynomialStore::Multiply(int x, int y, int z) {
    const Polynomial& px = slots_[x];
    const Polynomial& py = slots_[y];
    const int dx = px.degree;
    const int dy = py.degree;
    if (dx + dy > kMaxDegree) {
        // Later products that succeed do not clear this.
        orderOverflow_ = 1;
        return false;
    }
    PolyCoefs w;
    for (int i = 1; i <= dx + 1; ++i) {
        for (int j = 1; j <= dy + 1; ++j)
            w[i + j - 1] += px.c[i] * py.c[j];
    }
    Polynomial& pz = slots_[z];
    for (int i = 1; i <= dx + dy + 1; ++i)
        pz.c[i] = w[i];
    pz.degree = static_cast<std::int16_t>(dx + dy);
    return true;
}

bool PolynomialStore::Divide(int x, int y, int z) {
    const Polynomial& px = slots_[x];
    const Polynomial& py = slots_[y];
    const int dx = px.degree;
    const int dy = py.degree;
    // A zero leading divisor (left by cancellation) cannot be divided by.
    if (py.c[1] == 0.0 || dx < dy)
        return false;
    const int dq = dx - dy;
    Polynomial& pz = slots_[z];
    // Past this point slot z is overwritten, even if the division then proves inexact; the early
    // return above leaves it alone.
    pz.degree = static_cast<std::int16_t>(dq);
    PolyCoefs w = px.c;
    // Long division in place: for s^2 + 5s + 6 by s + 2, the first step has q = 1 and leaves 0, 3,
    // 6, the second q = 3 and leaves zeros, so the quotient is s + 3.
    for (int j = 1; j <= dq + 1; ++j) {
        const double q = w[j] / py.c[1];
        pz.c[j] = q;
        for (int i = j; i <= j + dy; ++i)
            w[i] -= q * py.c[i - j + 1];
    }
    for (int i = dq + 1; i <= dx + 1; ++i) {
        if (w[i] != 0.0)
            return false;
    }
    return true;
}

namespace {

// The comparison is signed: of -500 and 2, the largest is 2.
double LargestCoefficient(const PolyCoefs& c, int degree) {
    double largest = -1e32;
    for (int i = 1; i <= degree + 1; ++i)
        largest = std::max(largest, c[i]);
    return largest;
}

}  // namespace

// The decimal exponent of v > 0 as the scientific form of width 12 shows it, after the
// mantissa's rounding to six digits. Away from the edges of a decade the exponent of the
// logarithm is that one; within a millionth of an edge the form itself decides.
int ShownExponent(double v) {
    const double e = std::floor(std::log10(v));
    const double mantissa = v / std::pow(10.0, e);
    if (mantissa >= 1.000001 && mantissa < 9.99999)
        return static_cast<int>(e);
    // For 9.9999999 the logarithm gives exponent 0, but the rounded form moves up a decade and
    // shows 1.
    const std::string shown = FormatScientific(v, 12);
    const std::size_t exponent = shown.find('E');
    return exponent == std::string::npos ? 0 : std::atoi(shown.c_str() + exponent + 1);
}

void NormalisePair(PolyCoefs& num, int numDeg, PolyCoefs& den, int denDeg) {
    const double maxN = LargestCoefficient(num, numDeg);
    const double maxD = LargestCoefficient(den, denDeg);
    // An infinite pair has no power of ten to divide by.
    if (!(maxN > 1 && maxD > 1) || !std::isfinite(std::min(maxN, maxD)))
        return;
    // With largest coefficients 2500 and 40, e is 1 and both polynomials are divided by 10; one
    // divisor for both keeps their ratio.
    const int e = ShownExponent(std::min(maxN, maxD));
    const double scale = std::pow(10.0, e);
    for (int i = 1; i <= numDeg + 1; ++i)
        num[i] /= scale;
    for (int i = 1; i <= denDeg + 1; ++i)
        den[i] /= scale;
}

// With degree 3, the coefficients 0, 0, 3, 4 become 3, 4, 0, 0 with degree 1. Only exact zeros
// count, so a rounding residue at the top keeps the degree.
void DropLeadingZeros(PolyCoefs& coefs, std::int16_t& degree) {
    int leading = 0;
    while (leading < degree && coefs[leading + 1] == 0.0)
        ++leading;
    if (leading == 0)
        return;
    for (int i = 1; i <= degree + 1 - leading; ++i)
        coefs[i] = coefs[i + leading];
    for (int i = degree + 2 - leading; i <= degree + 1; ++i)
        coefs[i] = 0.0;
    degree = static_cast<std::int16_t>(degree - leading);
}

}  // namespace vorelin
