#include <benchmark/benchmark.h>

#include <complex>
#include <numbers>
#include <vector>

#include "analysis/roots.h"

namespace vorelin {
namespace {

// Descending coefficients of the polynomial with the given roots.
PolyCoefs WithRoots(const std::vector<std::complex<double>>& roots) {
    std::vector<std::complex<double>> c{1.0};
    for (const auto& root : roots) {
        c.push_back(0.0);
        for (std::size_t i = c.size() - 1; i >= 1; --i)
            c[i] -= root * c[i - 1];
    }
    PolyCoefs p;
    for (std::size_t i = 0; i < c.size(); ++i)
        p[static_cast<int>(i) + 1] = c[i].real();
    return p;
}

void BM_FindRootsDegree20ComplexPairs(benchmark::State& state) {
    std::vector<std::complex<double>> roots;
    for (int k = 0; k < 10; ++k) {
        const double angle = std::numbers::pi * (0.55 + 0.04 * k);
        roots.push_back(std::polar(0.5 + 0.15 * k, angle));
        roots.push_back(std::polar(0.5 + 0.15 * k, -angle));
    }
    const PolyCoefs den = WithRoots(roots);
    for (auto _ : state) {
        RootSet r = FindRoots(den, 20);
        benchmark::DoNotOptimize(r);
    }
}

void BM_FindRootsDegree20RealRoots(benchmark::State& state) {
    std::vector<std::complex<double>> roots;
    for (int k = 1; k <= 20; ++k)
        roots.push_back(-0.3 * k);
    const PolyCoefs den = WithRoots(roots);
    for (auto _ : state) {
        RootSet r = FindRoots(den, 20);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_FindRootsDegree20ComplexPairs);
BENCHMARK(BM_FindRootsDegree20RealRoots);

}  // namespace
}  // namespace vorelin
