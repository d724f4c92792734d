#pragma once

// An independent reference for transfer functions: the scheme's node equations solved at one
// complex point by Gaussian elimination in extended precision, straight from the block table.

#include <algorithm>
#include <complex>
#include <optional>
#include <vector>

#include "core/state.h"

namespace vorelin::testing {

using Complex = std::complex<double>;
using LongComplex = std::complex<long double>;

inline LongComplex RowAt(const CoefRow& row, LongComplex s) {
    LongComplex v = 0;
    for (int k = kCoefsPerRow; k >= 1; --k)
        v = v * s + static_cast<long double>(row[k]);
    return v;
}

inline LongComplex BlockAt(const SchemeModel& m, int i, LongComplex s) {
    switch (m.Blocks[i].kind) {
        case BlockKind::Linear:
        case BlockKind::MacroBlock:
            return RowAt(m.Coef[NumeratorRow(i)], s) / RowAt(m.Coef[DenominatorRow(i)], s);
        case BlockKind::Inverter:
            return -1.0L;
        case BlockKind::ShortLine:
        case BlockKind::LongLine:
            return 1.0L;
        case BlockKind::None:
            break;
    }
    return 0.0L;
}

// x_v - (sum of W_k x_(start of k) over the blocks k entering v) = 1 at the input node, 0
// elsewhere; the output node's x. Nullopt when the equations are singular at s.
inline std::optional<Complex> ReferenceAt(const SchemeModel& m, Complex point) {
    const LongComplex s(point.real(), point.imag());
    std::vector<int> nodes{m.InputNode};
    auto index = [&](int node) {
        const auto it = std::find(nodes.begin(), nodes.end(), node);
        if (it != nodes.end())
            return static_cast<std::size_t>(it - nodes.begin());
        nodes.push_back(node);
        return nodes.size() - 1;
    };
    const std::size_t out = index(m.OutputNode);
    for (int i = 1; i <= m.BlockCount; ++i) {
        index(m.Blocks[i].fromNode);
        index(m.Blocks[i].toNode);
    }
    const std::size_t n = std::min<std::size_t>(nodes.size(), kNodeCount);
    std::vector<std::vector<LongComplex>> a(n, std::vector<LongComplex>(n + 1, 0.0L));
    for (std::size_t v = 0; v < n; ++v)
        a[v][v] = 1.0L;
    a[0][n] = 1.0L;
    for (int i = 1; i <= m.BlockCount; ++i)
        a[index(m.Blocks[i].toNode)][index(m.Blocks[i].fromNode)] -= BlockAt(m, i, s);
    long double scale = 0;
    for (const auto& row : a) {
        for (const LongComplex& v : row)
            scale = std::max(scale, std::abs(v));
    }
    // Gauss-Jordan with partial pivoting.
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::abs(a[r][c]) > std::abs(a[p][c]))
                p = r;
        }
        if (std::abs(a[p][c]) <= 1e-14L * scale)
            return std::nullopt;
        std::swap(a[p], a[c]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == LongComplex(0))
                continue;
            const LongComplex f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= n; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    const LongComplex x = a[out][n] / a[out][out];
    return Complex(static_cast<double>(x.real()), static_cast<double>(x.imag()));
}

// Num / Den of a result at s (descending coefficients).
inline Complex FunctionAt(const EquivalentTF& tf, Complex s) {
    Complex num = 0;
    Complex den = 0;
    for (int i = 1; i <= tf.NumDeg + 1; ++i)
        num = num * s + tf.Num[i];
    for (int i = 1; i <= tf.DenDeg + 1; ++i)
        den = den * s + tf.Den[i];
    return num / den;
}

// Points at which results are compared with the reference.
inline const Complex kProbePoints[] = {{0.3, 0.7}, {-0.9, 1.4}, {1.7, -0.4}, {0.05, 2.5}};

// The largest relative difference from the reference over the probe points at which the
// equations are regular.
inline double WorstRelativeError(const SchemeModel& m, const EquivalentTF& tf) {
    double worst = 0;
    for (const Complex z : kProbePoints) {
        const std::optional<Complex> ref = ReferenceAt(m, z);
        if (!ref)
            continue;
        const double diff = std::abs(FunctionAt(tf, z) - *ref);
        worst = std::max(worst, *ref == 0.0 ? diff : diff / std::abs(*ref));
    }
    return worst;
}

}  // namespace vorelin::testing
