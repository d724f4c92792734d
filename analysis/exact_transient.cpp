/*
 * Computes a linear model's response without step error by joining the model and a generator of
 * its input into one system z' = F z with y = output . z, which a matrix exponential advances over
 * any time. Make builds and balances that system once; the other methods only read it. Some start
 * from the initial state at t = 0, others from a state the caller supplies, which must be in the
 * same balanced coordinates. ComputeExactTransient uses the same propagation to fill the curve
 * table and report to the observer.
 */
#include "analysis/exact_transient.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vorelin {

namespace {

// The joint system has at most 20 + 2 states: matrices of that capacity live on the stack.
constexpr int kMaxOrder = kMaxDegree + 2;
using Matrix =
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor, kMaxOrder, kMaxOrder>;
using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, kMaxOrder, 1>;

// Each input is the solution of a small linear equation: a constant or e^t needs one state, a ramp
// or sine a second one for its derivative. An impulse needs none, as it becomes an initial
// condition of the model.
int GeneratorStates(InputKind input) {
    switch (input) {
        case InputKind::Step:
        case InputKind::Exponent:
            return 1;
        case InputKind::Ramp:
        case InputKind::Sine:
            return 2;
        case InputKind::Impulse:
            return 0;
    }
    return 0;
}

// The coefficients of c[1..count] from the first nonzero one on; empty when all are zero.
std::vector<double> WithoutLeadingZeros(const PolyCoefs& c, int count) {
    int first = 1;
    while (first <= count && c[first] == 0)
        ++first;
    // For example {0, 0, 3, 1} becomes {3, 1}: the size of the result less one is the true degree.
    std::vector<double> out;
    for (int i = first; i <= count; ++i)
        out.push_back(c[i]);
    return out;
}

// Diagonal similarity by powers of two that brings each row's and column's off-diagonal norms
// together, so that the exponential of a companion matrix with widely spread coefficients is
// as accurate as its eigenvalues allow and its norm, which sets the exponential's cost, is
// small. Returns the scales d: balanced = D^-1 F D. The joint system is sparse (a companion
// matrix and the generator), so each sweep visits the nonzero entries alone.
Vector Balance(Matrix& f) {
    const int n = static_cast<int>(f.rows());
    Vector scale = Vector::Ones(n);
    double* a = f.data();
    // The off-diagonal nonzero entries of each row and of each column, as offsets into a.
    std::array<std::array<int, kMaxOrder>, kMaxOrder> inRow{};
    std::array<std::array<int, kMaxOrder>, kMaxOrder> inColumn{};
    std::array<int, kMaxOrder> rowCount{};
    std::array<int, kMaxOrder> columnCount{};
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r != c && a[r * n + c] != 0) {
                inRow[r][rowCount[r]++] = r * n + c;
                inColumn[c][columnCount[c]++] = r * n + c;
            }
        }
    }
    // Scaling moves no entry and fills no zero, so the offsets collected above serve every sweep.
    // A change to one row alters the sums of others, hence the repetition, with a cap on the
    // sweeps.
    bool changed = true;
    for (int sweep = 0; changed && sweep < 100; ++sweep) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            double column = 0;
            double row = 0;
            for (int k = 0; k < columnCount[i]; ++k)
                column += std::abs(a[inColumn[i][k]]);
            for (int k = 0; k < rowCount[i]; ++k)
                row += std::abs(a[inRow[i][k]]);
            // With one of the sums zero, no scale could bring the two together, and the loops
            // below would only run the factor to an extreme.
            if (column == 0 || row == 0)
                continue;
            const double sum = column + row;
            double factor = 1;
            // A column sum of 1 and a row sum of 64 become 2 and 32, 4 and 16, then 8 and 8, with
            // factor 8. Powers of two change only the exponents, so the scaling adds no rounding
            // of its own.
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
            // Applied only when the total falls by more than 5 per cent; smaller gains would keep
            // the sweeps going for little. The row is divided and the column multiplied by the
            // same factor, which leaves the eigenvalues unchanged.
            if (column + row < 0.95 * sum) {
                changed = true;
                scale(i) *= factor;
                for (int k = 0; k < rowCount[i]; ++k)
                    a[inRow[i][k]] /= factor;
                for (int k = 0; k < columnCount[i]; ++k)
                    a[inColumn[i][k]] *= factor;
            }
        }
    }
    return scale;
}

}  // namespace

// Gives nothing for an input kind outside the numbered ones or a function the transient refuses.
// The steps after that test rely on a nonzero denominator and on a numerator of no higher degree.
std::optional<ExactResponse> ExactResponse::Make(const EquivalentTF& tf, InputKind input) {
    if (!ChoiceNumbered(kAllInputKinds, ChoiceNumber(input)) ||
        TransientRefusal(tf) != MessageId::None)
        return std::nullopt;
    const std::vector<double> den = WithoutLeadingZeros(tf.Den, tf.DenDeg + 1);
    std::vector<double> num = WithoutLeadingZeros(tf.Num, tf.NumDeg + 1);
    const int n = static_cast<int>(den.size()) - 1;
    // The numerator over n + 1 coefficients, descending, divided by the leading one of den.
    std::vector<double> b(static_cast<std::size_t>(n + 1), 0.0);
    // Right-aligned, so that equal positions in a and b belong to equal powers: 5 / (p^2 + 3p + 2)
    // gives b = {0, 0, 5} beside a = {1, 3, 2}.
    std::copy(num.begin(), num.end(), b.end() - static_cast<std::ptrdiff_t>(num.size()));
    std::vector<double> a(den.size());
    for (std::size_t i = 0; i < den.size(); ++i) {
        a[i] = den[i] / den[0];
        b[i] /= den[0];
    }
    // The constant part of the function, nonzero only when both degrees are equal. (2p + 1) / (p +
    // 3) gives 2 here and the output coefficient 1 - 2 * 3 = -5 below, since the function equals 2
    // - 5 / (p + 3).
    const double feedthrough = b[0];

    const int generator = GeneratorStates(input);
    const int order = n + generator;
    Matrix f = Matrix::Zero(order, order);
    Vector start = Vector::Zero(order);
    Vector output = Vector::Zero(order);
    // States 0..n-1: z, z', ..., z^(n-1) of D(p) z = u; y = (N(p) - feedthrough D(p)) z + feed-
    // through u, the first term's coefficient of p^j being b[n - j] - feedthrough a[n - j].
    for (int j = 0; j < n; ++j) {
        // Each state's derivative is the next state; the last row instead holds the differential
        // equation solved for the highest derivative.
        if (j + 1 < n)
            f(j, j + 1) = 1;
        const auto coefficient = static_cast<std::size_t>(n - j);
        f(n - 1, j) = -a[coefficient];
        output(j) = b[coefficient] - feedthrough * a[coefficient];
    }
    // The generator's first state is u.
    const int u = n;
    switch (input) {
        case InputKind::Step:
            start(u) = 1;
            break;
        // The second state stays at 1 and the first integrates it, giving u = t.
        case InputKind::Ramp:
            f(u, u + 1) = 1;
            start(u + 1) = 1;
            break;
        // u' = v and v' = -u with u(0) = 0 and v(0) = 1 give u = sin t.
        case InputKind::Sine:
            f(u, u + 1) = 1;
            f(u + 1, u) = -1;
            start(u + 1) = 1;
            break;
        // u' = u with u(0) = 1 gives e^t.
        case InputKind::Exponent:
            f(u, u) = 1;
            start(u) = 1;
            break;
        case InputKind::Impulse:
            // A unit impulse on a system at rest sets the highest state, z^(n-1), to 1 at once.
            // With no model states the order is 0, the case the methods below answer with zeros.
            if (n > 0)
                start(n - 1) = 1;
            break;
    }
    if (generator > 0) {
        // The input drives the last model equation; a model of degree 0 has no such row and passes
        // the input on through the feedthrough alone.
        if (n > 0)
            f(n - 1, u) = 1;
        output(u) = feedthrough;
    }

    // Balancing must wait until the matrix is complete, because the scales cover the generator's
    // states as well.
    const Vector scale = Balance(f);
    ExactResponse response;
    response.order_ = order;
    // Stored row by row without gaps, which is how AtFrom and SeriesFrom index it, with row i at i
    // * order.
    response.system_.assign(f.data(), f.data() + f.size());
    response.exponential_ = SparseExponential(response.system_, order);
    for (int i = 0; i < order; ++i) {
        // The balanced state is D^-1 z, so the start is divided and the output multiplied by the
        // scales; their product, and with it y, stays the same.
        response.start_[static_cast<std::size_t>(i)] = start(i) / scale(i);
        response.output_[static_cast<std::size_t>(i)] = output(i) * scale(i);
    }
    for (int i = 0; i < order; ++i) {
        double row = 0;
        for (int j = 0; j < order; ++j) {
            // As z' = F z, the slope y' is (output F) . z, so it can be read from the same state
            // as y.
            response.outputSlope_[static_cast<std::size_t>(j)] +=
                response.output_[static_cast<std::size_t>(i)] * f(i, j);
            row += std::fabs(f(i, j));
        }
        // The largest absolute row sum bounds how much F can enlarge a state; the series methods
        // use it to judge how far they can reach.
        response.norm_ = std::max(response.norm_, row);
    }
    return response;
}

namespace {

// row . z over the first `order` values.
double Dot(const PaddedVector& row, const PaddedVector& z, int order) {
    // Serves the value at the starting state, where no propagator has been built yet.
    double sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(order); ++i)
        sum += row[i] * z[i];
    return sum;
}

}  // namespace

// Goes from t = 0 to t in one stride with an exponential of its own, so the cost does not grow
// with t, but every call pays for a new one. For evenly spaced times Sample needs just one.
double ExactResponse::At(double t) const {
    if (order_ == 0)
        return 0;
    const StatePropagator propagator = PropagatorOver(t);
    PaddedVector z = start_;
    propagator.Advance(z);
    return propagator.Dot(output_, z);
}

// Follows the same path as At and differs only in reading the state with the slope's row.
double ExactResponse::SlopeAt(double t) const {
    if (order_ == 0)
        return 0;
    const StatePropagator propagator = PropagatorOver(t);
    PaddedVector z = start_;
    propagator.Advance(z);
    return propagator.Dot(outputSlope_, z);
}

StatePropagator ExactResponse::PropagatorOver(double t) const {
    // Sized for the largest order so that it lives on the stack; only the first order * order
    // values are used, packed without gaps.
    std::array<double, static_cast<std::size_t>(kMaxOrder * kMaxOrder)> phi{};
    const auto size = static_cast<std::size_t>(order_ * order_);
    exponential_.At(t, std::span<double>(phi.data(), size));
    return StatePropagator(std::span<const double>(phi.data(), size), order_);
}

// out[k] receives y(k * step), beginning with the starting state at k = 0. One propagator serves
// all the equal steps.
void ExactResponse::Sample(double step, std::span<double> out) const {
    if (out.empty())
        return;
    if (order_ == 0) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    const StatePropagator propagator = PropagatorOver(step);
    PaddedVector state = start_;
    out[0] = Dot(output_, state, order_);
    propagator.Sample(state, output_, out.subspan(1));
}

void ExactResponse::SampleWithSlope(std::span<const SampleRun> runs, std::span<double> y,
                                    std::span<double> slope, std::span<double> states) const {
    // The starting point counts as one value: runs of 3 and 2 steps fill 6 places. If a buffer is
    // too short for the total, nothing is written at all.
    std::size_t total = 1;
    for (const SampleRun& run : runs)
        total += run.count;
    const auto order = static_cast<std::size_t>(order_);
    if (y.size() < total || slope.size() < total ||
        (!states.empty() && states.size() < total * order))
        return;
    if (order == 0) {
        std::fill_n(y.begin(), total, 0.0);
        std::fill_n(slope.begin(), total, 0.0);
        return;
    }
    PaddedVector state = start_;
    std::size_t at = 0;
    // Writes value, slope and, when asked for, the whole state at one position. The stored states
    // are in balanced coordinates, the form AtFrom and SeriesFrom expect.
    const auto store = [&](double value, double rate) {
        y[at] = value;
        slope[at] = rate;
        if (!states.empty())
            std::copy_n(state.begin(), order,
                        states.begin() + static_cast<std::ptrdiff_t>(at * order));
        ++at;
    };
    store(Dot(output_, state, order_), Dot(outputSlope_, state, order_));
    // The state carries over from run to run, so each run begins where the one before ended, with
    // its own step. Empty runs are skipped before an exponential is spent on them.
    for (const SampleRun& run : runs) {
        if (run.count == 0)
            continue;
        const StatePropagator propagator = PropagatorOver(run.step);
        for (std::size_t k = 0; k < run.count; ++k) {
            propagator.Advance(state);
            store(propagator.Dot(output_, state), propagator.Dot(outputSlope_, state));
        }
    }
}

// Returns y and its slope at a time s after the moment z belongs to. A short distance is covered
// by a Taylor series without building an exponential, a longer one by a propagator.
std::pair<double, double> ExactResponse::AtFrom(std::span<const double> z, double s) const {
    const auto order = static_cast<std::size_t>(order_);
    if (order == 0 || z.size() < order)
        return {0, 0};
    // Up to this size of F s the series' terms fall fast from the first (0.5^k / k!) and none
    // is larger than the sum: no cancellation.
    constexpr double kSeriesReach = 0.5;
    constexpr int kMaxTerms = 40;
    PaddedVector sum{};
    // With a norm of 10, s = 0.02 gives 0.2 and takes the series, while s = 0.1 gives 1 and takes
    // the exponential.
    if (norm_ * s <= kSeriesReach) {
        std::array<double, kMaxOrder> term{};
        std::array<double, kMaxOrder> next{};
        std::copy_n(z.begin(), order, term.begin());
        std::copy_n(z.begin(), order, sum.begin());
        const double* f = system_.data();
        for (int k = 1; k <= kMaxTerms; ++k) {
            // Turns term k - 1 into term k, F^k s^k z / k!, so neither powers nor factorials are
            // formed separately.
            const double factor = s / k;
            double termSize = 0;
            double sumSize = 0;
            for (std::size_t i = 0; i < order; ++i) {
                const double* row = f + i * order;
                double value = 0;
                for (std::size_t j = 0; j < order; ++j)
                    value += row[j] * term[j];
                next[i] = value * factor;
                sum[i] += next[i];
                termSize = std::max(termSize, std::fabs(next[i]));
                sumSize = std::max(sumSize, std::fabs(sum[i]));
            }
            term.swap(next);
            // Stops once a term can no longer change the sum noticeably; a zero state stops at the
            // first term. Since 0.5^k / k! is already below a quarter of epsilon at k = 15, the
            // cap of 40 terms is a reserve, and it also ends the loop when the values are NaN.
            if (termSize <= std::numeric_limits<double>::epsilon() / 4 * sumSize)
                break;
        }
    } else {
        std::copy_n(z.begin(), order, sum.begin());
        PropagatorOver(s).Advance(sum);
    }
    double y = 0;
    double slope = 0;
    for (std::size_t i = 0; i < order; ++i) {
        y += output_[i] * sum[i];
        slope += outputSlope_[i] * sum[i];
    }
    return {y, slope};
}

// Horner's scheme from the highest coefficient down: c = {1, 2, 3} at s = 2 runs through 3, 8 and
// 17. With no terms the result is 0.
double LocalSeries::Value(double s) const {
    double sum = 0;
    for (int k = terms; k-- > 0;)
        sum = sum * s + c[static_cast<std::size_t>(k)];
    return sum;
}

// The same scheme on the derivative's coefficients k * c[k], ending at k = 1 because the constant
// drops out: {1, 2, 3} at s = 2 gives 6, then 14.
double LocalSeries::Slope(double s) const {
    double sum = 0;
    for (int k = terms; k-- > 1;)
        sum = sum * s + k * c[static_cast<std::size_t>(k)];
    return sum;
}

bool ExactResponse::SeriesFrom(std::span<const double> z, double reach, LocalSeries& series) const {
    // Up to this size of F s no term of the series is more than e^2 times the sum's size, so
    // rounding stays within a few units of the last place.
    constexpr double kSeriesReach = 2;
    const auto order = static_cast<std::size_t>(order_);
    // The negated comparison also refuses a NaN product. On a refusal the series is left
    // untouched, so the caller must test the result before using it.
    if (z.size() < order || !(norm_ * reach <= kSeriesReach))
        return false;
    // term = F^k z / k!, whose share of y(t0 + s) is at most |term| reach^k.
    std::array<double, kMaxOrder> term{};
    std::array<double, kMaxOrder> next{};
    std::copy_n(z.begin(), order, term.begin());
    double largest = 0;
    double power = 1;
    const double* f = system_.data();
    for (int k = 0; k < LocalSeries::kMaxTerms; ++k) {
        double value = 0;
        double size = 0;
        for (std::size_t i = 0; i < order; ++i) {
            value += output_[i] * term[i];
            size = std::max(size, std::fabs(term[i]));
        }
        // The coefficient leaves out the power of s, so one series serves every s within reach.
        series.c[static_cast<std::size_t>(k)] = value;
        series.terms = k + 1;
        const double share = size * power;
        largest = std::max(largest, share);
        // Judged by the size of the whole term, not by the coefficient, which may vanish while
        // later ones do not: a sine through a gain of 1 has the coefficients 0, 1, 0, -1/6.
        if (k > 0 && share <= std::numeric_limits<double>::epsilon() / 8 * largest)
            break;
        for (std::size_t i = 0; i < order; ++i) {
            const double* row = f + i * order;
            double sum = 0;
            for (std::size_t j = 0; j < order; ++j)
                sum += row[j] * term[j];
            next[i] = sum / (k + 1);
        }
        term.swap(next);
        power *= reach;
    }
    return true;
}

// Produces the curve in three stages: choose the steps to store, compute all their values, then
// hand them out in order. Unusable times or steps and refused functions return the default outcome
// before the curve is touched.
TransientOutcome ComputeExactTransient(const EquivalentTF& tf, AnalysisSettings& settings,
                                       CurveTable& curve, TransientObserver& observer) {
    TransientOutcome outcome;
    const double h = settings.SimStep;
    if (!(h > 0) || !std::isfinite(h) || !(settings.SimTime > 0) ||
        !std::isfinite(settings.SimTime) || !TransientStepAdvances(settings.SimTime, h))
        return outcome;
    // An input kind outside 1..5 is the step, as for Euler's run.
    const InputKind input =
        ChoiceNumbered(kAllInputKinds, ChoiceNumber(settings.InputKind)).value_or(InputKind::Step);
    const std::optional<ExactResponse> exact = ExactResponse::Make(tf, input);
    if (!exact)
        return outcome;
    // Cleared first, so that rows beyond a run that ends early read as zero and not as an earlier
    // curve.
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        curve[i].X = 0;
        curve[i].Y = 0;
    }

    const Decimation decimation = PlanDecimation(settings);
    const long long last = TransientLastStep(settings.SimTime, settings.SimStep);
    std::array<long long, kCurveRows> steps{};
    int rows = 0;
    // Only step numbers are collected here, from step 0 up to the last step or until the table is
    // full; the steps between them are not computed.
    for (long long k = 0; k <= last && rows < kCurveRows; k = decimation.NextStored(k))
        steps[static_cast<std::size_t>(rows++)] = k;

    // The values at the stored steps, run by run of equal gaps between them, each run's
    // propagator from its own exponential rather than a power of another's.
    std::array<double, kCurveRows> values{};
    PaddedVector state = exact->start_;
    values[0] = Dot(exact->output_, state, exact->order_);
    long long cachedGap = 0;
    std::optional<StatePropagator> cached;
    // Stored steps 0, 2, 4, 6, 7 have the gaps 2, 2, 2, 1 and so form two runs, rows 1 to 3 and
    // row 4, with one exponential each.
    for (int at = 1; at < rows;) {
        const auto gapBefore = [&](int row) {
            return steps[static_cast<std::size_t>(row)] - steps[static_cast<std::size_t>(row - 1)];
        };
        const long long gap = gapBefore(at);
        int end = at + 1;
        while (end < rows && gapBefore(end) == gap)
            ++end;
        // Stored steps increase, so no gap equals the initial 0 and the first run is sure to build
        // its propagator.
        if (cachedGap != gap) {
            cached = exact->PropagatorOver(static_cast<double>(gap) * h);
            cachedGap = gap;
        }
        // Besides filling the run's values, this has to leave the state at the run's last row,
        // where the next run takes it up.
        cached->Sample(state, exact->output_,
                       std::span<double>(values).subspan(static_cast<std::size_t>(at),
                                                         static_cast<std::size_t>(end - at)));
        at = end;
    }

    int count = 0;
    for (int row = 0; row < rows; ++row) {
        const double y = values[static_cast<std::size_t>(row)];
        // A value that is not finite ends the curve before it is stored, so the count covers
        // finite rows only.
        if (!std::isfinite(y)) {
            outcome.end = TransientEnd::Diverged;
            break;
        }
        ++count;
        // Multiplied out from the step number rather than summed, so rounding does not build up
        // along the curve.
        const double t = static_cast<double>(steps[static_cast<std::size_t>(row)]) * h;
        curve[count].X = t;
        curve[count].Y = y;
        observer.PointStored(count, t, y);
        // Asked after the row is stored and reported, so the row at which the run stops is part of
        // the count.
        if (observer.StopRequested(t)) {
            outcome.end = TransientEnd::Stopped;
            break;
        }
    }
    outcome.CurvePointCount = static_cast<std::int16_t>(count);
    return outcome;
}

}  // namespace vorelin
