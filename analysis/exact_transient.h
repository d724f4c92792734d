#pragma once

// The response of the equivalent transfer function without sampling the input: the input's own
// generator (one state for 1(t) and e^t, two for t and sin t) is joined to the controllable
// canonical form of W, and the joint linear system is exponentiated. The impulse gives the
// response of the strictly proper part from the state the impulse leaves; a direct
// feedthrough's impulse is no value, so y(0) is the limit from the right.

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/sparse_exponential.h"
#include "analysis/state_propagator.h"
#include "analysis/transient_response.h"
#include "core/state.h"

namespace vorelin {

// How a transient is computed: by Euler's steps (the method the screens are built on) or
// exactly.
enum class TransientMethod { Euler, Exact };

// The same rows as ComputeTransient (tf, settings, curve, observer), at the same times and with
// the same decimation and rounding of SimTime, each the exact response. The observer is asked
// to stop after every stored row. The same preconditions as ComputeTransient.
TransientOutcome ComputeExactTransient(const EquivalentTF& tf, AnalysisSettings& settings,
                                       CurveTable& curve, TransientObserver& observer);

// The Taylor series of y about some time t0 within a reach: y(t0 + s) = sum of c[k] s^k.
struct LocalSeries {
    static constexpr int kMaxTerms = 64;
    std::array<double, kMaxTerms> c{};
    int terms = 0;
    double Value(double s) const;
    double Slope(double s) const;
};

// A run of equal steps of a sampling.
struct SampleRun {
    double step = 0;
    std::size_t count = 0;  // the values after the run's start
};

class ExactResponse {
  public:
    // Nothing for a model the transient refuses (TransientRefusal) or an input kind outside
    // 1..5.
    static std::optional<ExactResponse> Make(const EquivalentTF& tf, InputKind input);

    // y(t) and dy/dt for t >= 0, each from one matrix exponential.
    double At(double t) const;
    double SlopeAt(double t) const;

    // y(k * step) for k = 0..out.size() - 1: one exponential, then products with it (a long
    // run two steps at a time, StatePropagator::Sample). A value beyond the range of double
    // comes out infinite or not a number.
    void Sample(double step, std::span<double> out) const;

    // y and dy/dt at t = 0 and after every step of the runs in turn, 1 + the sum of the counts
    // values each (y and slope must hold them): one exponential per run, then one product with
    // it per time.
    // states, when not empty, gets the state behind each value, Order() numbers each.
    void SampleWithSlope(std::span<const SampleRun> runs, std::span<double> y,
                         std::span<double> slope, std::span<double> states = {}) const;

    // y and dy/dt a time s >= 0 after one with the state z (from SampleWithSlope): by the
    // exponential's series where s is short beside the system's rates, else by the exponential.
    std::pair<double, double> AtFrom(std::span<const double> z, double s) const;

    // The series of y about a time with the state z, to full precision for 0 <= s <= reach;
    // false, and series untouched, where the reach is too long beside the system's rates.
    bool SeriesFrom(std::span<const double> z, double reach, LocalSeries& series) const;

    // The joint system's order: W's denominator degree plus the generator's states.
    int Order() const { return order_; }

    // The step z <- exp(F t) z over states padded to the propagator's width.
    StatePropagator PropagatorOver(double t) const;

  private:
    friend TransientOutcome ComputeExactTransient(const EquivalentTF&, AnalysisSettings&,
                                                  CurveTable&, TransientObserver&);
    int order_ = 0;
    // z' = F z, y = c z, in coordinates balanced by powers of two, F row-major.
    std::vector<double> system_;
    PaddedVector start_{};
    PaddedVector output_{};
    // c F, which gives dy/dt, and the largest row sum of |F|.
    PaddedVector outputSlope_{};
    double norm_ = 0;
    SparseExponential exponential_{{}, 0};
};

}  // namespace vorelin
