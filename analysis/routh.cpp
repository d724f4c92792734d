#include "analysis/routh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

namespace {

// Below this share of the rows above it, an element of Routh's array counts as zero.
constexpr double kRouthZero = 1e-12;
constexpr int kFactorAttempts = 4;

// The sign changes down the first column of Routh's array of a (descending, a[0] != 0); -1
// when a first element vanishes in a row that does not.
int SignChanges(const std::vector<double>& a) {
    const int degree = static_cast<int>(a.size()) - 1;
    const auto width = static_cast<std::size_t>(degree / 2 + 2);
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(degree) + 1,
                                          std::vector<double>(width, 0.0));
    for (std::size_t i = 0; i < a.size(); ++i)
        rows[i % 2][i / 2] = a[i];
    const auto rowSize = [](const std::vector<double>& row) {
        double size = 0;
        for (double v : row)
            size = std::max(size, std::fabs(v));
        return size;
    };
    for (std::size_t k = 1; k <= static_cast<std::size_t>(degree); ++k) {
        std::vector<double>& row = rows[k];
        const std::vector<double>& above = rows[k - 1];
        double scale = rowSize(above);
        if (k >= 2) {
            const std::vector<double>& twoAbove = rows[k - 2];
            for (std::size_t j = 0; j + 1 < width; ++j)
                row[j] = (above[0] * twoAbove[j + 1] - twoAbove[0] * above[j + 1]) / above[0];
            scale = std::max(scale, rowSize(twoAbove));
        }
        if (rowSize(row) <= kRouthZero * scale) {
            // A row of zeros: roots placed symmetrically about the origin, those of the
            // auxiliary polynomial of the row above; its derivative takes the row's place.
            const int power = degree - static_cast<int>(k) + 1;
            for (std::size_t j = 0; j < width; ++j)
                row[j] = above[j] * (power - 2 * static_cast<int>(j));
        }
        if (std::fabs(row[0]) <= kRouthZero * rowSize(row))
            return -1;
    }
    int changes = 0;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(degree); ++k) {
        if ((rows[k][0] < 0) != (rows[k - 1][0] < 0))
            ++changes;
    }
    return changes;
}

}  // namespace

int UnstableRootCount(const PolyCoefs& den, int denDeg) {
    std::vector<double> a;
    for (int i = 1; i <= denDeg + 1; ++i) {
        if (!std::isfinite(den[i]))
            return -1;
        a.push_back(den[i]);
    }
    while (!a.empty() && a.front() == 0.0)
        a.erase(a.begin());
    while (!a.empty() && a.back() == 0.0)
        a.pop_back();
    if (a.empty())
        return -1;
    if (a.size() == 1)
        return 0;
    double largest = 0;
    for (double c : a)
        largest = std::max(largest, std::fabs(c));
    const int exponent = std::ilogb(largest);
    for (double& c : a)
        c = std::scalbn(c, -exponent);
    // A zero first element in a row that is not all zeros: the polynomial times (p + 1), which
    // adds a root on the left, has the same count and another array.
    for (int attempt = 0; attempt < kFactorAttempts; ++attempt) {
        const int changes = SignChanges(a);
        if (changes >= 0)
            return changes;
        a.push_back(0.0);
        for (std::size_t i = a.size() - 1; i >= 1; --i)
            a[i] += a[i - 1];
    }
    return -1;
}

}  // namespace vorelin
