#include "analysis/roots.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/root_refinement.h"
#include "core/indexed_array.h"

namespace vorelin {

namespace {

constexpr double kTolerance = 5e-6;
constexpr int kIterationBlock = 1000;
constexpr double kLoosening = 10;
// Roots whose geometric mean lies beyond 2^(+-this) are searched in a scaled variable.
constexpr int kScalingThreshold = 16;

// Bairstow's quadratic-factor iteration together with Newton's iteration for a real root on a
// polynomial kept in ascending order, possibly reversed (orientation -1: the roots found are the
// reciprocals of the wanted ones).
class RootFinder {
  public:
    RootFinder(const PolyCoefs& den, int denDeg) {
        n_ = denDeg + 1;
        for (int i = 1; i <= n_; ++i)
            a_[i] = den[i];
    }

    RootSet Run() {
        if (AllZero())
            return roots_;
        // Zero constant terms of the denominator: their roots 0 stay in the zeroed top entries.
        while (n_ > 1 && a_[n_] == 0.0)
            --n_;
        // Zero leading coefficients: each adds a root 0.
        while (a_[1] == 0.0) {
            --n_;
            roots_.RootRe[n_] = 0;
            roots_.RootIm[n_] = 0;
            for (int i = 1; i <= n_; ++i)
                a_[i] = a_[i + 1];
        }
        while (n_ > 1) {
            if (n_ == 2) {
                r_ = -a_[1] / a_[2];
                StoreRealRoot();
            } else if (n_ == 3) {
                p_ = a_[2] / a_[3];
                q_ = a_[1] / a_[3];
                StoreQuadratic();
            } else {
                FindFactor();
            }
        }
        return roots_;
    }

  private:
    bool AllZero() const {
        for (int i = 1; i <= n_; ++i) {
            if (a_[i] != 0.0)
                return false;
        }
        return true;
    }

    void Reverse() {
        orientation_ = -orientation_;
        for (int i = 1; i <= n_ / 2; ++i)
            std::swap(a_[i], a_[n_ + 1 - i]);
        if (q_ == 0.0) {
            p_ = 0;
        } else {
            p_ /= q_;
            q_ = 1 / q_;
        }
        if (r_ != 0.0)
            r_ = 1 / r_;
    }

    void FindFactor() {
        const int n = n_;
        if (std::fabs(a_[n - 1] / a_[n]) < std::fabs(a_[2] / a_[1]))
            Reverse();
        double tol = kTolerance;
        b_[n] = a_[n];
        c_[n] = a_[n];
        b_[n + 1] = 0;
        c_[n + 1] = 0;
        int counter = 1;
        for (;;) {
            // Division by (x - r): b_[1] = A(r), c_[2] = A'(r).
            for (int k = n - 1; k >= 1; --k) {
                b_[k] = b_[k + 1] * r_ + a_[k];
                c_[k] = c_[k + 1] * r_ + b_[k];
            }
            // Once the tolerance has grown without bound only a diverged iteration (not a
            // number) is left; it ends here instead of looping for ever. Values that are no
            // longer finite stay so, so once both iterations have left the numbers the end is
            // the same and is taken at once instead of after the loosening has run its course.
            if (std::fabs(b_[1] / a_[1]) <= tol || std::isinf(tol) || BothDiverged()) {
                StoreRealRoot();
                return;
            }
            if (c_[2] == 0.0) {
                r_ += 1;
            } else {
                r_ -= b_[1] / c_[2];
            }

            // Division by x^2 + p x + q.
            for (int k = n - 1; k >= 1; --k) {
                b_[k] = a_[k] - b_[k + 1] * p_ - b_[k + 2] * q_;
                c_[k] = b_[k] - c_[k + 1] * p_ - c_[k + 2] * q_;
            }
            const double a2 = a_[2] != 0.0 ? a_[2] : a_[1];
            if (std::fabs(b_[1] / a_[1]) <= tol && std::fabs(b_[2] / a2) <= tol) {
                StoreQuadratic();
                return;
            }
            const double d = c_[2] - b_[2];
            const double det = c_[3] * c_[3] - d * c_[4];
            if (det == 0.0) {
                p_ -= 2;
                q_ = (q_ + 1) * q_;
            } else {
                p_ += (b_[2] * c_[3] - b_[1] * c_[4]) / det;
                q_ += (b_[1] * c_[3] - b_[2] * d) / det;
            }

            if (counter == kIterationBlock) {
                tol *= kLoosening;
                counter = 1;
            } else {
                ++counter;
            }
        }
    }

    bool BothDiverged() const {
        return !std::isfinite(r_) && !(std::isfinite(p_) && std::isfinite(q_));
    }

    void StoreRealRoot() {
        --n_;
        roots_.RootIm[n_] = 0;
        roots_.RootRe[n_] = orientation_ == -1 ? 1 / r_ : r_;
        for (int i = 1; i <= n_; ++i)
            a_[i] = b_[i + 1];
    }

    void StoreQuadratic() {
        n_ -= 2;
        const double bigQ = orientation_ == -1 ? 1 / q_ : q_;
        const double h = orientation_ == -1 ? p_ / (2 * q_) : p_ / 2;
        const double disc = h * h - bigQ;
        if (disc < 0) {
            roots_.RootRe[n_ + 1] = -h;
            roots_.RootRe[n_] = -h;
            roots_.RootIm[n_ + 1] = std::sqrt(-disc);
            roots_.RootIm[n_] = -std::sqrt(-disc);
        } else {
            // The root of larger magnitude first, the other from the product of the roots.
            const double larger = h == 0.0 ? -std::sqrt(disc)
                                           : -(h / std::fabs(h)) * (std::fabs(h) + std::sqrt(disc));
            roots_.RootRe[n_ + 1] = larger;
            roots_.RootRe[n_] = bigQ / larger;
            roots_.RootIm[n_ + 1] = 0;
            roots_.RootIm[n_] = 0;
        }
        for (int i = 1; i <= n_; ++i)
            a_[i] = b_[i + 2];
    }

    IndexedArray<double, 1, kPolyCoefs> a_;
    IndexedArray<double, 1, kPolyCoefs + 1> b_;
    IndexedArray<double, 1, kPolyCoefs + 1> c_;
    int n_ = 0;
    int orientation_ = -1;
    double r_ = 0;
    double p_ = 0;
    double q_ = 0;
    RootSet roots_;
};

}  // namespace

RootSet FindRootsUnrefined(const PolyCoefs& den, int denDeg) {
    return RootFinder(den, denDeg).Run();
}

RootSet FindRoots(const PolyCoefs& den, int denDeg) {
    for (int i = 1; i <= denDeg + 1; ++i) {
        if (!std::isfinite(den[i]))
            return {};
    }
    // Zero constant and leading terms give the exact zeros at the top indexes; the remaining
    // roots, at indexes 1..m, are those of den without them.
    int first = 1;
    int last = denDeg + 1;
    while (first <= last && den[first] == 0.0)
        ++first;
    while (last > first && den[last] == 0.0)
        --last;
    const int m = last - first;
    if (m < 1)
        return FindRootsUnrefined(den, denDeg);

    // Roots far from 1 (coefficients spanning more than about 1e154) are found in the variable
    // x = s / 2^e, e the binary exponent of the roots' geometric mean, so that neither the
    // search nor the refinement overflows; ordinary polynomials are searched as they are.
    int exponent = (std::ilogb(den[last]) - std::ilogb(den[first])) / m;
    if (std::abs(exponent) < kScalingThreshold)
        exponent = 0;
    PolyCoefs scaled = den;
    if (exponent != 0) {
        // The coefficient of s^k becomes c 2^(e k), then all are brought near 1 together.
        int largest = std::numeric_limits<int>::min();
        for (int i = first; i <= last; ++i) {
            if (den[i] != 0.0)
                largest = std::max(largest, std::ilogb(den[i]) + exponent * (denDeg + 1 - i));
        }
        for (int i = 1; i <= denDeg + 1; ++i)
            scaled[i] = std::scalbn(den[i], exponent * (denDeg + 1 - i) - largest);
    }

    RootSet roots = FindRootsUnrefined(scaled, denDeg);
    std::vector<double> trimmed(scaled.begin() + (first - 1), scaled.begin() + last);
    std::vector<std::complex<double>> found(static_cast<std::size_t>(m));
    for (int i = 1; i <= m; ++i)
        found[static_cast<std::size_t>(i - 1)] = {roots.RootRe[i], roots.RootIm[i]};
    RefineRoots(trimmed, found);
    for (int i = 1; i <= m; ++i) {
        roots.RootRe[i] = std::scalbn(found[static_cast<std::size_t>(i - 1)].real(), exponent);
        roots.RootIm[i] = std::scalbn(found[static_cast<std::size_t>(i - 1)].imag(), exponent);
    }
    return roots;
}

bool RootsRepresentable(const RootSet& roots, int denDeg) {
    for (int i = 1; i <= denDeg; ++i) {
        if (!std::isfinite(roots.RootRe[i]) || !std::isfinite(roots.RootIm[i]))
            return false;
    }
    return true;
}

}  // namespace vorelin
