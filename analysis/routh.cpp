#include "analysis/routh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorelin {

namespace {

// Stands for the coefficient missing from the second row of an odd-length polynomial, relative
// to the smallest coefficient of the polynomial scaled to a largest one of about 1.
constexpr double kMissingCoefficient = 1E-25;
constexpr int kColumns = kMaxDegree / 2 + 2;  // one spare column read as 0

}  // namespace

bool RouthStable(const PolyCoefs& den, int denDeg) {
    const int n = denDeg + 1;
    const int m = denDeg / 2 + 1;
    // Judged with its sign normalised and scaled by a power of two (exactly) to a largest
    // coefficient of about 1, with the stand-in below the smallest coefficient, so that the
    // verdict does not depend on the scale.
    double largest = 0;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(den[i]))
            return false;
        largest = std::max(largest, std::fabs(den[i]));
    }
    if (largest == 0)
        return false;
    const int exponent = std::ilogb(largest);
    const double sign = den[1] < 0 ? -1.0 : 1.0;
    std::array<double, kPolyCoefs + 1> a{};
    double smallest = 1;
    for (int i = 1; i <= n; ++i) {
        a[static_cast<std::size_t>(i)] = sign * std::scalbn(den[i], -exponent);
        if (a[static_cast<std::size_t>(i)] == 0.0)
            return false;
        smallest = std::min(smallest, std::fabs(a[static_cast<std::size_t>(i)]));
    }
    const double missingCoefficient = kMissingCoefficient * smallest;
    // Rows 1..n, columns 1..m (+ the spare one); entry (k, j) at k * kColumns + j.
    std::array<double, (kPolyCoefs + 1) * kColumns> r{};
    auto at = [&r](int k, int j) -> double& {
        return r[static_cast<std::size_t>(k * kColumns + j)];
    };
    int count = 0;
    for (int j = 1; j <= m; ++j) {
        at(1, j) = a[static_cast<std::size_t>(2 * j - 1)];
        if (at(1, j) < 0)
            ++count;
        if (2 * j > n) {
            at(2, j) = missingCoefficient;
        } else {
            at(2, j) = a[static_cast<std::size_t>(2 * j)];
            if (at(2, j) <= 0)
                ++count;
        }
    }
    for (int k = 3; k <= n; ++k) {
        if (at(k - 1, 1) == 0.0)
            return false;
        const double ratio = at(k - 2, 1) / at(k - 1, 1);
        const int length = m - (k - n / (2 * m)) / 2;
        for (int j = 1; j <= length; ++j)
            at(k, j) = at(k - 2, j + 1) - ratio * at(k - 1, j + 1);
        if (at(k, 1) <= 0)
            ++count;
    }
    return count == 0;
}

}  // namespace vorelin
