// The exact stability boundary and its regions at the resolution of the 400 x 400 field: a
// loop of ten lags, and the 60-block scheme only the node equations reduce.

#include <benchmark/benchmark.h>

#include "analysis/boundary_regions.h"
#include "analysis/stability_region.h"
#include "tests/support/scheme_builders.h"

namespace vorelin {
namespace {

using testing::SchemeBuilder;

struct Plane {
    SchemeModel model;
    CoefRef x;
    CoefRef y;
    ParamRectangle rect;
};

// Ten lags in a loop closed by an inverter, degree 10: the first lag's gain against the
// second's time constant.
Plane TenLags() {
    SchemeBuilder b;
    b.Add(1, 2, BlockKind::ShortLine);
    for (int i = 0; i < 10; ++i)
        b.Add(2 + i, 3 + i, BlockKind::Linear, {1}, {1, 0.2 + 0.09 * i});
    b.Add(12, 2, BlockKind::Inverter);
    return {b.Build(1, 12),
            {static_cast<std::int16_t>(NumeratorRow(2)), 1},
            {static_cast<std::int16_t>(DenominatorRow(3)), 2},
            {0, 8, 0.05, 3, 0}};
}

// The region benchmark's ladder, its rectangle.
Plane Ladder() {
    return {testing::LagLadder(27),
            {static_cast<std::int16_t>(NumeratorRow(5)), 1},
            {static_cast<std::int16_t>(DenominatorRow(4)), 2},
            {-4.9, 5.1, -4.9, 5.1, 0}};
}

void Report(benchmark::State& state, const StabilityBoundary& b, int degree) {
    long points = 0;
    for (const BoundaryBranch& branch : b.branches)
        points += static_cast<long>(branch.points.size());
    state.counters["branches"] = static_cast<double>(b.branches.size());
    state.counters["points"] = static_cast<double>(points);
    state.counters["regions"] = static_cast<double>(b.regions.size());
    state.counters["degree"] = degree;
}

// The curves and the regions from the form.
void FromForm(benchmark::State& state, const Plane& plane) {
    const StabilityEvaluator evaluator(plane.model, plane.x, plane.y, plane.rect);
    const auto form = evaluator.Form();
    if (!form) {
        state.SkipWithError("no bilinear form");
        return;
    }
    StabilityBoundary last;
    for (auto _ : state) {
        last = ComputeStabilityBoundary(*form, BoundaryRequest{plane.rect});
        benchmark::DoNotOptimize(last);
    }
    Report(state, last, form->degree);
}

// Everything from the scheme: the transformations that build and check the form, then the
// curves and the regions.
void FromScheme(benchmark::State& state, const Plane& plane) {
    StabilityBoundary last;
    int degree = 0;
    for (auto _ : state) {
        const StabilityEvaluator evaluator(plane.model, plane.x, plane.y, plane.rect);
        const auto form = evaluator.Form();
        if (!form) {
            state.SkipWithError("no bilinear form");
            return;
        }
        last = ComputeStabilityBoundary(*form, BoundaryRequest{plane.rect});
        degree = form->degree;
        benchmark::DoNotOptimize(last);
    }
    Report(state, last, degree);
}

void BM_ExactBoundaryTenLags(benchmark::State& state) {
    FromForm(state, TenLags());
}
void BM_ExactBoundaryTenLagsFromScheme(benchmark::State& state) {
    FromScheme(state, TenLags());
}
void BM_ExactBoundaryNodeEquations(benchmark::State& state) {
    FromForm(state, Ladder());
}
void BM_ExactBoundaryNodeEquationsFromScheme(benchmark::State& state) {
    FromScheme(state, Ladder());
}

BENCHMARK(BM_ExactBoundaryTenLags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBoundaryTenLagsFromScheme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBoundaryNodeEquations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBoundaryNodeEquationsFromScheme)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
