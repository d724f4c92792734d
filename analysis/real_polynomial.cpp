#include "analysis/real_polynomial.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unsupported/Eigen/Polynomials>

namespace vorelin {

namespace {

constexpr long double kCancellation = 64 * std::numeric_limits<long double>::epsilon();
// A root whose imaginary part is within this share of its modulus is taken for real: the
// eigenvalues of a double root split by about the square root of the precision.
constexpr double kRealShare = 1e-5;

// Drops the coefficients that vanish within rounding of their bounds, then the zero powers on
// top.
RealPolynomial Trimmed(RealPolynomial p) {
    for (std::size_t k = 0; k < p.c.size(); ++k) {
        if (std::fabs(p.c[k]) <= kCancellation * p.bound[k]) {
            p.c[k] = 0;
            p.bound[k] = 0;
        }
    }
    while (!p.c.empty() && p.c.back() == 0) {
        p.c.pop_back();
        p.bound.pop_back();
    }
    return p;
}

RealPolynomial Combined(const RealPolynomial& a, const RealPolynomial& b, long double sign) {
    RealPolynomial r;
    const std::size_t size = std::max(a.c.size(), b.c.size());
    r.c.assign(size, 0);
    r.bound.assign(size, 0);
    for (std::size_t k = 0; k < a.c.size(); ++k) {
        r.c[k] += a.c[k];
        r.bound[k] += a.bound[k];
    }
    for (std::size_t k = 0; k < b.c.size(); ++k) {
        r.c[k] += sign * b.c[k];
        r.bound[k] += b.bound[k];
    }
    return Trimmed(std::move(r));
}

// Newton's iteration from x on p, until the step no longer shrinks the value.
long double Polish(const RealPolynomial& p, const RealPolynomial& slope, long double x) {
    long double best = x;
    long double bestValue = std::fabs(p(x));
    for (int iteration = 0; iteration < 200 && bestValue > 0; ++iteration) {
        const long double d = slope(x);
        if (d == 0)
            break;
        x -= p(x) / d;
        const long double value = std::fabs(p(x));
        if (value < bestValue) {
            best = x;
            bestValue = value;
        } else if (iteration > 8) {
            break;
        }
    }
    return best;
}

}  // namespace

RealPolynomial RealPolynomial::Exact(std::vector<long double> coefficients) {
    RealPolynomial p;
    p.bound.resize(coefficients.size());
    for (std::size_t k = 0; k < coefficients.size(); ++k)
        p.bound[k] = std::fabs(coefficients[k]);
    p.c = std::move(coefficients);
    return Trimmed(std::move(p));
}

long double RealPolynomial::operator()(long double x) const {
    long double sum = 0;
    for (std::size_t k = c.size(); k-- > 0;)
        sum = sum * x + c[k];
    return sum;
}

long double RealPolynomial::Size(long double x) const {
    long double sum = 0;
    const long double magnitude = std::fabs(x);
    for (std::size_t k = c.size(); k-- > 0;)
        sum = sum * magnitude + std::fabs(c[k]);
    return sum;
}

RealPolynomial operator+(const RealPolynomial& a, const RealPolynomial& b) {
    return Combined(a, b, 1);
}

RealPolynomial operator-(const RealPolynomial& a, const RealPolynomial& b) {
    return Combined(a, b, -1);
}

RealPolynomial operator*(const RealPolynomial& a, const RealPolynomial& b) {
    RealPolynomial r;
    if (a.IsZero() || b.IsZero())
        return r;
    r.c.assign(a.c.size() + b.c.size() - 1, 0);
    r.bound.assign(r.c.size(), 0);
    for (std::size_t i = 0; i < a.c.size(); ++i) {
        for (std::size_t j = 0; j < b.c.size(); ++j) {
            r.c[i + j] += a.c[i] * b.c[j];
            r.bound[i + j] += a.bound[i] * b.bound[j];
        }
    }
    return Trimmed(std::move(r));
}

RealPolynomial Scaled(const RealPolynomial& a, long double factor) {
    RealPolynomial r = a;
    for (std::size_t k = 0; k < r.c.size(); ++k) {
        r.c[k] *= factor;
        r.bound[k] *= std::fabs(factor);
    }
    return Trimmed(std::move(r));
}

RealPolynomial Derivative(const RealPolynomial& a) {
    RealPolynomial r;
    for (std::size_t k = 1; k < a.c.size(); ++k) {
        const auto power = static_cast<long double>(k);
        r.c.push_back(power * a.c[k]);
        r.bound.push_back(power * a.bound[k]);
    }
    return Trimmed(std::move(r));
}

RealPolynomial InSquare(const RealPolynomial& p, bool odd) {
    RealPolynomial r;
    for (std::size_t k = odd ? 1 : 0; k < p.c.size(); k += 2) {
        r.c.push_back(p.c[k]);
        r.bound.push_back(p.bound[k]);
    }
    return Trimmed(std::move(r));
}

std::vector<double> PositiveRoots(const RealPolynomial& p) {
    std::vector<double> roots;
    // Roots at 0 are no positive roots: divide them out.
    std::size_t low = 0;
    while (low < p.c.size() && p.c[low] == 0)
        ++low;
    if (p.c.size() <= low + 1)
        return roots;
    RealPolynomial reduced;
    reduced.c.assign(p.c.begin() + static_cast<std::ptrdiff_t>(low), p.c.end());
    reduced.bound.assign(p.bound.begin() + static_cast<std::ptrdiff_t>(low), p.bound.end());
    const RealPolynomial slope = Derivative(reduced);

    std::vector<long double> estimates;
    const int degree = reduced.Degree();
    if (degree == 1) {
        estimates.push_back(-reduced.c[0] / reduced.c[1]);
    } else {
        // Scaled to a leading coefficient of 1 so that the companion matrix holds doubles.
        Eigen::VectorXd coefficients(degree + 1);
        const long double lead = reduced.c.back();
        for (int k = 0; k <= degree; ++k)
            coefficients(k) = static_cast<double>(reduced.c[static_cast<std::size_t>(k)] / lead);
        if (!coefficients.allFinite())
            return roots;
        Eigen::PolynomialSolver<double, Eigen::Dynamic> solver(coefficients);
        for (const std::complex<double>& r : solver.roots()) {
            if (r.real() > 0 && std::fabs(r.imag()) <= kRealShare * std::abs(r))
                estimates.push_back(r.real());
        }
    }
    for (const long double estimate : estimates) {
        if (!(estimate > 0))
            continue;
        const long double x = Polish(reduced, slope, estimate);
        // A real root leaves no more than rounding at it, measured against its terms; a pair of
        // complex roots close to the axis leaves the value at the bottom of its dip.
        if (!(x > 0) || std::fabs(reduced(x)) > 1e-9L * reduced.Size(x))
            continue;
        roots.push_back(static_cast<double>(x));
    }
    std::sort(roots.begin(), roots.end());
    std::vector<double> distinct;
    for (const double r : roots) {
        if (distinct.empty() || r - distinct.back() > 1e-9 * r)
            distinct.push_back(r);
    }
    return distinct;
}

}  // namespace vorelin
