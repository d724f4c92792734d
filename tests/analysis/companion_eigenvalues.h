#pragma once

// An independent reference for polynomial roots: the eigenvalues of the balanced companion
// matrix by shifted QR iterations on its Hessenberg form, in complex arithmetic with Givens
// rotations.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <vector>

namespace vorelin::testing {

namespace companion_detail {

using Complex = std::complex<double>;
using Matrix = std::vector<std::vector<Complex>>;

// Row and column scaling by powers of two until each row and its column have about the same
// norm; the similarity keeps the eigenvalues and makes them far less sensitive to rounding.
inline void Balance(Matrix& h) {
    const std::size_t n = h.size();
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            double column = 0;
            double row = 0;
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i) {
                    column += std::abs(h[j][i]);
                    row += std::abs(h[i][j]);
                }
            }
            if (column == 0 || row == 0)
                continue;
            double factor = 1;
            const double sum = column + row;
            while (column < row / 2) {
                column *= 2;
                row /= 2;
                factor *= 2;
            }
            while (column >= row * 2) {
                column /= 2;
                row *= 2;
                factor /= 2;
            }
            if (column + row < 0.95 * sum) {
                changed = true;
                for (std::size_t j = 0; j < n; ++j)
                    h[i][j] /= factor;
                for (std::size_t j = 0; j < n; ++j)
                    h[j][i] *= factor;
            }
        }
    }
}

// The eigenvalue of the trailing 2 x 2 block nearer to its last diagonal entry.
inline Complex WilkinsonShift(const Matrix& h, std::size_t hi) {
    const Complex a = h[hi - 1][hi - 1];
    const Complex b = h[hi - 1][hi];
    const Complex c = h[hi][hi - 1];
    const Complex d = h[hi][hi];
    const Complex half = 0.5 * (a - d);
    const Complex root = std::sqrt(half * half + b * c);
    const Complex denominator =
        std::abs(half + root) >= std::abs(half - root) ? half + root : half - root;
    return denominator == 0.0 ? d : d - b * c / denominator;
}

}  // namespace companion_detail

// All roots of the polynomial with the given real coefficients (descending powers, the first
// nonzero).
inline std::vector<std::complex<double>> CompanionEigenvalues(const std::vector<double>& c) {
    using companion_detail::Complex;
    const std::size_t n = c.size() - 1;
    companion_detail::Matrix h(n, std::vector<Complex>(n, 0.0));
    for (std::size_t j = 0; j < n; ++j)
        h[0][j] = -c[j + 1] / c[0];
    for (std::size_t i = 1; i < n; ++i)
        h[i][i - 1] = 1;
    companion_detail::Balance(h);

    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    std::vector<Complex> eigenvalues;
    std::size_t hi = n - 1;
    int iterations = 0;
    while (eigenvalues.size() < n) {
        if (hi == 0) {
            eigenvalues.push_back(h[0][0]);
            break;
        }
        std::size_t lo = hi;
        while (lo > 0 && std::abs(h[lo][lo - 1]) >
                             kEpsilon * (std::abs(h[lo][lo]) + std::abs(h[lo - 1][lo - 1])))
            --lo;
        if (lo == hi) {
            eigenvalues.push_back(h[hi][hi]);
            --hi;
            iterations = 0;
            continue;
        }
        if (lo > 0)
            h[lo][lo - 1] = 0;
        ++iterations;
        // An occasional exceptional shift breaks cycles.
        Complex shift = companion_detail::WilkinsonShift(h, hi);
        if (iterations % 11 == 10)
            shift = h[hi][hi] + std::abs(h[hi][hi - 1]) * Complex(0.75, 0.43);
        for (std::size_t k = lo; k <= hi; ++k)
            h[k][k] -= shift;
        // H - shift = QR by rotations, then RQ + shift, on the active block only.
        std::vector<Complex> cosines(hi - lo);
        std::vector<Complex> sines(hi - lo);
        for (std::size_t k = lo; k < hi; ++k) {
            const Complex x = h[k][k];
            const Complex y = h[k + 1][k];
            const double norm = std::sqrt(std::norm(x) + std::norm(y));
            const Complex cs = norm == 0 ? 1.0 : x / norm;
            const Complex sn = norm == 0 ? 0.0 : y / norm;
            cosines[k - lo] = cs;
            sines[k - lo] = sn;
            for (std::size_t j = k; j <= hi; ++j) {
                const Complex top = h[k][j];
                const Complex bottom = h[k + 1][j];
                h[k][j] = std::conj(cs) * top + std::conj(sn) * bottom;
                h[k + 1][j] = -sn * top + cs * bottom;
            }
        }
        for (std::size_t k = lo; k < hi; ++k) {
            const Complex cs = cosines[k - lo];
            const Complex sn = sines[k - lo];
            for (std::size_t i = lo; i <= std::min(k + 1, hi); ++i) {
                const Complex left = h[i][k];
                const Complex right = h[i][k + 1];
                h[i][k] = left * cs + right * sn;
                h[i][k + 1] = -left * std::conj(sn) + right * std::conj(cs);
            }
        }
        for (std::size_t k = lo; k <= hi; ++k)
            h[k][k] += shift;
    }
    return eigenvalues;
}

}  // namespace vorelin::testing
