#include "analysis/root_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

#include "transform/complex_arithmetic.h"

namespace vorelin {

namespace {

using Complex = std::complex<double>;

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Aberth–Ehrlich converges cubically near simple roots; the bound only ends iterations that
// cannot settle (clusters at the limit of double precision).
constexpr int kMaxIterations = 60;
// Start angle off the real axis (radians): a root returned as real can leave the axis and two
// of them can become a complex pair; equal approximations start apart.
constexpr double kStartTilt = 1e-4;

// The polynomial and its derivative at z, both multiplied by the same nonzero factor.
struct Evaluation {
    Complex value;       // P(z)
    Complex derivative;  // P'(z)
    double errorScale;   // sum of |a_k| |z|^(m-k): the size of the rounding errors in value
};

Evaluation Evaluate(std::span<const double> a, Complex z) {
    const std::size_t m = a.size() - 1;
    const double radius = Magnitude(z);
    if (radius <= 1) {
        Complex p = a[0];
        Complex dp = 0;
        double scale = std::fabs(a[0]);
        for (std::size_t k = 1; k <= m; ++k) {
            dp = Mul(dp, z) + p;
            p = Mul(p, z) + a[k];
            scale = scale * radius + std::fabs(a[k]);
        }
        return {p, dp, scale};
    }
    // Outside the unit circle the reversed polynomial R(w) = z^-m P(z), w = 1/z, is evaluated so
    // that large roots do not overflow: P(z) = z^(m-1) (z R) and P'(z) = z^(m-1) (m R - w R').
    const Complex w = Inverse(z);
    const double wRadius = 1 / radius;
    Complex p = a[m];
    Complex dp = 0;
    double scale = std::fabs(a[m]);
    for (std::size_t k = m; k-- > 0;) {
        dp = Mul(dp, w) + p;
        p = Mul(p, w) + a[k];
        scale = scale * wRadius + std::fabs(a[k]);
    }
    return {Mul(z, p), static_cast<double>(m) * p - Mul(w, dp), radius * scale};
}

// How well z solves the polynomial: the residual relative to its rounding scale, so that
// values at different places compare; infinite where z is not a number.
double BackwardError(std::span<const double> a, Complex z) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return kInfinity;
    const Evaluation e = Evaluate(a, z);
    const double error = Magnitude(e.value) / e.errorScale;
    return std::isnan(error) ? kInfinity : error;
}

bool ResidualAtRounding(const Evaluation& e, std::size_t degree) {
    return Magnitude(e.value) <= static_cast<double>(degree) * kEpsilon * e.errorScale;
}

// Distance from z within which a root is known up to rounding: a Newton inclusion radius
// widened by the rounding errors of the evaluation.
double UncertaintyRadius(std::span<const double> a, Complex z) {
    const std::size_t m = a.size() - 1;
    const Evaluation e = Evaluate(a, z);
    const double slope = Magnitude(e.derivative);
    if (slope == 0)
        return 0;
    const double rounding = static_cast<double>(m) * kEpsilon * e.errorScale;
    return static_cast<double>(m) * (Magnitude(e.value) + rounding) / slope;
}

std::vector<Complex> StartingValues(std::span<const double> a,
                                    std::span<const std::complex<double>> roots) {
    const std::size_t m = roots.size();
    // Where an approximation is unusable the start is on the circle of the roots' geometric
    // mean magnitude.
    const double radius = std::pow(std::fabs(a[m] / a[0]), 1 / static_cast<double>(m));
    std::vector<Complex> start(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Complex z = roots[i];
        const double spread = 1 + static_cast<double>(i) / static_cast<double>(m);
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || z == 0.0) {
            const double angle =
                2 * std::numbers::pi * (static_cast<double>(i) + 0.3) / static_cast<double>(m);
            start[i] = std::polar(radius, angle);
        } else {
            // Neighbours turn opposite ways, so two real values can split into a pair.
            const double angle = (i % 2 == 0 ? 1 : -1) * kStartTilt * spread;
            start[i] = Mul(z, {std::cos(angle), std::sin(angle)});
        }
    }
    return start;
}

// Gauss–Seidel Aberth–Ehrlich iterations; a root stops moving once its correction or its
// residual is at rounding level.
void Iterate(std::span<const double> a, std::vector<Complex>& z) {
    const std::size_t m = z.size();
    std::vector<char> settled(m, 0);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        bool moving = false;
        for (std::size_t i = 0; i < m; ++i) {
            if (settled[i])
                continue;
            const Evaluation e = Evaluate(a, z[i]);
            Complex repulsion = 0;
            for (std::size_t j = 0; j < m; ++j) {
                if (j != i && z[j] != z[i])
                    repulsion += Inverse(z[i] - z[j]);
            }
            const Complex divisor = e.derivative - Mul(e.value, repulsion);
            if (divisor == 0.0) {
                settled[i] = 1;
                continue;
            }
            const Complex correction = Div(e.value, divisor);
            if (!std::isfinite(correction.real()) || !std::isfinite(correction.imag())) {
                settled[i] = 1;
                continue;
            }
            z[i] -= correction;
            if (ResidualAtRounding(e, m) || Magnitude(correction) <= 2 * kEpsilon * Magnitude(z[i]))
                settled[i] = 1;
            else
                moving = true;
        }
        if (!moving)
            break;
    }
}

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Pairs each value with +Im to the unpaired value with -Im nearest to its conjugate; exact
// says whether only exact conjugates pair.
std::vector<std::size_t> ConjugatePartners(std::span<const Complex> z, bool exact) {
    const std::size_t m = z.size();
    std::vector<std::size_t> partner(m, kNone);
    for (std::size_t i = 0; i < m; ++i) {
        if (!(z[i].imag() > 0))
            continue;
        std::size_t best = kNone;
        double bestDistance = kInfinity;
        for (std::size_t j = 0; j < m; ++j) {
            if (!(z[j].imag() < 0) || partner[j] != kNone)
                continue;
            const double distance = Magnitude(z[i] - std::conj(z[j]));
            if ((exact ? distance == 0 : distance < bestDistance)) {
                best = j;
                bestDistance = distance;
                if (exact)
                    break;
            }
        }
        if (best != kNone) {
            partner[i] = best;
            partner[best] = i;
        }
    }
    return partner;
}

// Real where within rounding of the axis, exact conjugates otherwise (+Im at the higher
// position).
std::vector<std::size_t> SettleSymmetry(std::span<const double> a, std::vector<Complex>& z) {
    for (Complex& root : z) {
        if (std::fabs(root.imag()) <= UncertaintyRadius(a, root))
            root.imag(0);
    }
    const std::vector<std::size_t> partner = ConjugatePartners(z, false);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (partner[i] == kNone) {
            // Without a partner a complex value cannot be a root of a real polynomial.
            z[i].imag(0);
        } else if (i < partner[i]) {
            const std::size_t j = partner[i];
            const Complex mean = 0.5 * (z[i] + std::conj(z[j]));
            const double im = std::fabs(mean.imag());
            z[i] = {mean.real(), -im};
            z[j] = {mean.real(), im};
        }
    }
    return partner;
}

// Groups of positions tied by a pairing before or after the refinement: a group is taken or
// kept whole, so every pair stays a pair.
std::vector<std::size_t> Groups(const std::vector<std::size_t>& before,
                                const std::vector<std::size_t>& after) {
    const std::size_t m = before.size();
    std::vector<std::size_t> group(m);
    for (std::size_t i = 0; i < m; ++i)
        group[i] = i;
    auto root = [&group](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (const auto* links : {&before, &after}) {
        for (std::size_t i = 0; i < m; ++i) {
            if ((*links)[i] != kNone)
                group[root(i)] = root((*links)[i]);
        }
    }
    for (std::size_t i = 0; i < m; ++i)
        group[i] = root(i);
    return group;
}

}  // namespace

void RefineRoots(std::span<const double> descending, std::span<std::complex<double>> roots) {
    const std::size_t m = roots.size();
    if (m == 0 || descending.size() != m + 1 || descending.front() == 0 || descending.back() == 0)
        return;
    // Scaled by a power of two (exact) so the largest coefficient is about 1.
    double largest = 0;
    for (double c : descending)
        largest = std::max(largest, std::fabs(c));
    const int exponent = std::ilogb(largest);
    std::vector<double> a(descending.begin(), descending.end());
    for (double& c : a)
        c = std::scalbn(c, -exponent);
    if (a.back() == 0)
        return;  // coefficients spanning more than the range of double

    std::vector<Complex> z = StartingValues(a, roots);
    Iterate(a, z);
    const std::vector<std::size_t> partnerAfter = SettleSymmetry(a, z);
    const std::vector<std::size_t> partnerBefore = ConjugatePartners(roots, true);
    const std::vector<std::size_t> group = Groups(partnerBefore, partnerAfter);

    std::vector<double> errorBefore(m, 0);
    std::vector<double> errorAfter(m, 0);
    for (std::size_t i = 0; i < m; ++i) {
        errorBefore[group[i]] = std::max(errorBefore[group[i]], BackwardError(a, roots[i]));
        errorAfter[group[i]] = std::max(errorAfter[group[i]], BackwardError(a, z[i]));
    }
    for (std::size_t i = 0; i < m; ++i) {
        if (errorAfter[group[i]] < errorBefore[group[i]])
            roots[i] = z[i];
    }
}

}  // namespace vorelin
