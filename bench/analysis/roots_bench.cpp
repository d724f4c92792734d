/*
 * Times the root finder, with and without refinement, on three polynomials of degree 20 built from
 * known roots. Run expands the roots into coefficients once, before the timed loop, so only the
 * search is measured. Each root builder must return exactly 20 roots, because Run passes that
 * degree as a constant.
 */
#include <benchmark/benchmark.h>

#include <complex>
#include <numbers>
#include <vector>

#include "analysis/roots.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::PolyCoefsWithRoots;

std::vector<std::complex<double>> ComplexPairs() {
    std::vector<std::complex<double>> roots;
    for (int k = 0; k < 10; ++k) {
        // The angles run from 0.55 pi to 0.91 pi and the radii from 0.5 to 1.85, so every pair
        // lies in the left half-plane.
        const double angle = std::numbers::pi * (0.55 + 0.04 * k);
        roots.push_back(std::polar(0.5 + 0.15 * k, angle));
        roots.push_back(std::polar(0.5 + 0.15 * k, -angle));
    }
    return roots;
}

std::vector<std::complex<double>> RealRoots() {
    std::vector<std::complex<double>> roots;
    for (int k = 1; k <= 20; ++k)
        roots.push_back(-0.3 * k);
    return roots;
}

// A chain of lags as a scheme gives: real roots and pairs of magnitudes 0.1 to 12.
std::vector<std::complex<double>> MixedChain() {
    // Eight real roots, 0.4 being the one in the right half-plane; the six pairs below bring the
    // total to 20.
    std::vector<std::complex<double>> roots{-0.1, -0.35, -1.2, -2.5, -4, -7.5, -12, 0.4};
    for (int k = 0; k < 6; ++k) {
        const std::complex<double> pair =
            std::polar(0.3 + 1.4 * k, std::numbers::pi * (0.6 + 0.05 * k));
        roots.push_back(pair);
        // The conjugate keeps the coefficients of the product real.
        roots.push_back(std::conj(pair));
    }
    return roots;
}

void Run(benchmark::State& state, RootSet (*find)(const PolyCoefs&, int),
         const std::vector<std::complex<double>>& roots) {
    const PolyCoefs den = PolyCoefsWithRoots(roots);
    for (auto _ : state) {
        RootSet r = find(den, 20);
        benchmark::DoNotOptimize(r);
    }
}

void BM_FindRootsDegree20(benchmark::State& state, std::vector<std::complex<double>> (*roots)()) {
    Run(state, FindRoots, roots());
}

// Without the refinement, to show what it adds.
void BM_FindRootsUnrefinedDegree20(benchmark::State& state,
                                   std::vector<std::complex<double>> (*roots)()) {
    Run(state, FindRootsUnrefined, roots());
}

// The second argument only labels the case; the third is the builder that gets called.
BENCHMARK_CAPTURE(BM_FindRootsDegree20, ComplexPairs, ComplexPairs);
BENCHMARK_CAPTURE(BM_FindRootsDegree20, RealRoots, RealRoots);
BENCHMARK_CAPTURE(BM_FindRootsDegree20, MixedChain, MixedChain);
BENCHMARK_CAPTURE(BM_FindRootsUnrefinedDegree20, ComplexPairs, ComplexPairs);
BENCHMARK_CAPTURE(BM_FindRootsUnrefinedDegree20, RealRoots, RealRoots);
BENCHMARK_CAPTURE(BM_FindRootsUnrefinedDegree20, MixedChain, MixedChain);

}  // namespace
}  // namespace vorelin
