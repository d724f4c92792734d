#include "analysis/step_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

#include "analysis/exact_transient.h"
#include "analysis/roots.h"
#include "analysis/routh.h"

namespace vorelin {

namespace {

constexpr double kRiseStart = 0.1;
constexpr double kRiseEnd = 0.9;
constexpr double kSettlingBand = 0.02;
// The grid the response is first sampled on: this many samples over the fastest pole's time
// constant and over half the fastest oscillation, and this many slowest time constants (plus
// a few per pole, for repeated ones) to the end.
constexpr double kSamplesPerTimeConstant = 8;
constexpr double kSamplesPerHalfPeriod = 8;
constexpr double kTimeConstants = 40;
constexpr double kTimeConstantsPerPole = 4;
constexpr double kMaxSamples = 400000;
constexpr double kMinSamples = 16;
// A pole's share of the response below this part of the final value is left out of the grid's
// density from where it falls so low, and the grid ends where every share has.
constexpr double kNegligibleShare = 1e-9;
// Between two samples the response is estimated by the cubic through their values and slopes
// at this many points; an estimate this close (relative to the response's size) to what
// decides is looked at exactly.
constexpr int kEstimatePoints = 8;
constexpr double kEstimateMargin = 1e-4;

using Function = std::function<double(double)>;

// The root of f in [a, b] where f changes sign (fa, fb), by the Illinois method.
double RootBetween(const Function& f, double a, double b, double fa, double fb) {
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    int side = 0;
    double c = a;
    for (int iteration = 0; iteration < 200; ++iteration) {
        c = (fa * b - fb * a) / (fa - fb);
        if (!(c > a && c < b))
            c = a + (b - a) / 2;
        if (b - a <=
            4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(a), std::fabs(b)))
            break;
        const double fc = f(c);
        if (fc == 0)
            break;
        if ((fc > 0) == (fb > 0)) {
            b = c;
            fb = fc;
            if (side == -1)
                fa /= 2;
            side = -1;
        } else {
            a = c;
            fa = fc;
            if (side == 1)
                fb /= 2;
            side = 1;
        }
    }
    return c;
}

struct Sampled {
    std::vector<double> t;
    std::vector<double> y;       // the step response
    std::vector<double> slope;   // its derivative (the impulse response for t > 0)
    std::vector<double> states;  // the response's state at each time, one after the other
};

// The least and largest value of the cubic through (y0, s0) and (y1, s1) over an interval dt.
std::pair<double, double> CubicRange(double y0, double s0, double y1, double s1, double dt) {
    double lo = std::min(y0, y1);
    double hi = std::max(y0, y1);
    for (int k = 1; k < kEstimatePoints; ++k) {
        const double u = static_cast<double>(k) / kEstimatePoints;
        const double h00 = (1 + 2 * u) * (1 - u) * (1 - u);
        const double h10 = u * (1 - u) * (1 - u);
        const double h01 = u * u * (3 - 2 * u);
        const double h11 = u * u * (u - 1);
        const double v = h00 * y0 + h10 * dt * s0 + h01 * y1 + h11 * dt * s1;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

class StepAnalysis {
  public:
    StepAnalysis(const ExactResponse& step, Sampled samples, double scale)
        : step_(step),
          s_(std::move(samples)),
          scale_(scale),
          extrema_(s_.t.size() - 1, {kUnknown, kUnknown}) {
        for (std::size_t i = 0; i < Intervals(); ++i) {
            if (HasExtremum(i))
                withExtremum_.push_back({i, Estimate(i)});
        }
    }

    std::size_t Intervals() const { return s_.t.size() - 1; }
    double T(std::size_t i) const { return s_.t[i]; }
    // y and dy/dt at t, from the state at the latest sample up to t: by the series about that
    // sample, kept for the next time (a root-finding stays within one interval), or else by
    // the exponential.
    std::pair<double, double> At(double t) const {
        const auto after = std::upper_bound(s_.t.begin(), s_.t.end(), t);
        const auto i =
            after == s_.t.begin() ? 0 : static_cast<std::size_t>(after - s_.t.begin()) - 1;
        const auto order = static_cast<std::size_t>(step_.Order());
        const std::span<const double> state =
            std::span<const double>(s_.states).subspan(i * order, order);
        const double s = std::max(0.0, t - s_.t[i]);
        if (seriesAt_ != i) {
            seriesAt_ = i;
            const double reach = i + 1 < s_.t.size() ? s_.t[i + 1] - s_.t[i] : 0;
            hasSeries_ = step_.SeriesFrom(state, reach, series_);
        }
        if (hasSeries_ && (i + 1 == s_.t.size() || t <= s_.t[i + 1]))
            return {series_.Value(s), series_.Slope(s)};
        return step_.AtFrom(state, s);
    }
    double Y(double t) const { return At(t).first; }
    double Slope(double t) const { return At(t).second; }

    bool HasExtremum(std::size_t i) const {
        return (s_.slope[i] > 0) != (s_.slope[i + 1] > 0) || s_.slope[i + 1] == 0;
    }
    std::pair<double, double> Estimate(std::size_t i) const {
        return CubicRange(s_.y[i], s_.slope[i], s_.y[i + 1], s_.slope[i + 1],
                          s_.t[i + 1] - s_.t[i]);
    }
    // The extremum of interval i, exactly: (time, y), each found once.
    std::pair<double, double> Extremum(std::size_t i) const {
        std::pair<double, double>& e = extrema_[i];
        if (std::isnan(e.first)) {
            e.first = RootBetween([this](double t) { return Slope(t); }, s_.t[i], s_.t[i + 1],
                                  s_.slope[i], s_.slope[i + 1]);
            e.second = Y(e.first);
        }
        return e;
    }

    // The largest value of sign * y over t >= fromTime, which lies in interval `from` and
    // where y is fromValue, with the limit `limit` as t grows; (value, time), the time
    // infinite for the limit.
    std::pair<double, double> Extreme(double sign, std::size_t from, double fromTime,
                                      double fromValue, double limit) const {
        double best = sign * fromValue;
        double bestTime = fromTime;
        for (std::size_t i = from + 1; i < s_.t.size(); ++i) {
            if (sign * s_.y[i] > best) {
                best = sign * s_.y[i];
                bestTime = s_.t[i];
            }
        }
        const double margin = kEstimateMargin * scale_;
        for (const auto& [i, range] : withExtremum_) {
            if (i < from)
                continue;
            const double estimate = sign > 0 ? range.second : -range.first;
            if (estimate < best - margin)
                continue;
            const auto [t, y] = Extremum(i);
            const double value = sign * y;
            if (t >= fromTime && value > best) {
                best = value;
                bestTime = t;
            }
        }
        if (sign * limit > best)
            return {limit, std::numeric_limits<double>::infinity()};
        return {sign * best, bestTime};
    }

    // The first time f(y) >= 0, f increasing in y (f(y) = sign (y - level)).
    double FirstReach(double sign, double level) const {
        const auto f = [&](double y) { return sign * (y - level); };
        if (f(s_.y[0]) >= 0)
            return s_.t[0];
        const Function g = [&](double t) { return f(Y(t)); };
        for (std::size_t i = 0; i < Intervals(); ++i) {
            const double f1 = f(s_.y[i + 1]);
            double end = s_.t[i + 1];
            double fEnd = f1;
            if (f1 < 0) {
                if (!HasExtremum(i))
                    continue;
                const auto [lo, hi] = Estimate(i);
                if ((sign > 0 ? f(hi) : f(lo)) < -kEstimateMargin * scale_)
                    continue;
                const auto [te, ye] = Extremum(i);
                end = te;
                fEnd = f(ye);
                if (fEnd < 0)
                    continue;
            }
            return RootBetween(g, s_.t[i], end, f(s_.y[i]), fEnd);
        }
        return s_.t.back();
    }

    // The last time |y - target| > band: 0 when it never is.
    double LastExit(double target, double band) const {
        const auto f = [&](double y) { return std::fabs(y - target) - band; };
        const Function g = [&](double t) { return f(Y(t)); };
        for (std::size_t i = Intervals(); i-- > 0;) {
            const double f0 = f(s_.y[i]);
            const double f1 = f(s_.y[i + 1]);
            if (f1 > 0)
                return s_.t[i + 1];  // not settled within the sampled span
            if (f0 > 0)
                return RootBetween(g, s_.t[i], s_.t[i + 1], f0, f1);
            if (!HasExtremum(i))
                continue;
            const auto [lo, hi] = Estimate(i);
            if (std::max(f(lo), f(hi)) < -kEstimateMargin * scale_)
                continue;
            const auto [te, ye] = Extremum(i);
            const double fe = f(ye);
            if (fe > 0)
                return RootBetween(g, te, s_.t[i + 1], fe, f1);
        }
        return 0;
    }

  private:
    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

    const ExactResponse& step_;
    Sampled s_;
    double scale_;
    mutable std::vector<std::pair<double, double>> extrema_;
    // The intervals where the slope changes sign, with the estimates of their ranges.
    std::vector<std::pair<std::size_t, std::pair<double, double>>> withExtremum_;
    mutable std::size_t seriesAt_ = std::numeric_limits<std::size_t>::max();
    mutable bool hasSeries_ = false;
    mutable LocalSeries series_;
};

// The denominator without its zero leading coefficients.
std::pair<PolyCoefs, int> ReducedDenominator(const EquivalentTF& tf) {
    int first = 1;
    while (first <= tf.DenDeg && tf.Den[first] == 0)
        ++first;
    PolyCoefs den;
    const int degree = tf.DenDeg + 1 - first;
    for (int i = 0; i <= degree; ++i)
        den[i + 1] = tf.Den[first + i];
    return {den, degree};
}

// p(z) for descending coefficients c[1..degree + 1], and its derivative.
std::pair<std::complex<double>, std::complex<double>> WithSlope(const PolyCoefs& c, int degree,
                                                                std::complex<double> z) {
    std::complex<double> value = 0;
    std::complex<double> slope = 0;
    for (int i = 1; i <= degree + 1; ++i) {
        slope = slope * z + value;
        value = value * z + c[i];
    }
    return {value, slope};
}

// One pole's share of the response: until when it matters and the step it asks for.
struct Mode {
    double until = 0;
    double step = 0;
};

// The grid's runs of equal steps: over each stretch of time the step the poles whose share
// still matters ask for, and an end where none does. The share of pole p is bounded by
// |r| e^(Re p t), r the residue of W(s) / s there; close poles have large residues of opposite
// signs, which keep them in the grid for longer, never shorter. Empty where the uniform grid
// serves (no final value to measure the shares against, or too many samples).
std::vector<SampleRun> GridRuns(const EquivalentTF& tf, const RootSet& roots, int degree, double v,
                                double span) {
    std::vector<SampleRun> runs;
    if (degree == 0 || v == 0)
        return runs;
    std::array<Mode, kPolyCoefs> modes{};
    double end = 0;
    for (int i = 1; i <= degree; ++i) {
        const std::complex<double> p(roots.RootRe[i], roots.RootIm[i]);
        const double decay = -p.real();
        if (!(decay > 0))
            return runs;
        const auto [num, unused] = WithSlope(tf.Num, tf.NumDeg, p);
        const auto [den, denSlope] = WithSlope(tf.Den, tf.DenDeg, p);
        const double share = std::abs(num / (p * denSlope)) / (kNegligibleShare * std::fabs(v));
        Mode& m = modes[static_cast<std::size_t>(i - 1)];
        m.until = std::isfinite(share) ? std::clamp(std::log(share) / decay, 0.0, span) : span;
        // A real pole asks for samples over its time constant; an oscillating one over its
        // half period and its decay's time constant, where the cubic between two samples
        // stays within kEstimateMargin of a sinusoid's size.
        m.step = p.imag() == 0
                     ? 1 / (kSamplesPerTimeConstant * decay)
                     : std::min(std::numbers::pi / (kSamplesPerHalfPeriod * std::fabs(p.imag())),
                                1 / (kSamplesPerTimeConstant * decay));
        end = std::max(end, m.until);
    }
    double total = 0;
    for (double from = 0; from < end;) {
        double step = std::numeric_limits<double>::infinity();
        double to = end;
        for (int i = 0; i < degree; ++i) {
            const Mode& m = modes[static_cast<std::size_t>(i)];
            if (m.until > from) {
                step = std::min(step, m.step);
                to = std::min(to, m.until);
            }
        }
        const double count = std::ceil((to - from) / step);
        total += count;
        if (!(total <= kMaxSamples))
            return {};
        runs.push_back({(to - from) / count, static_cast<std::size_t>(count)});
        from = to;
    }
    if (total < kMinSamples)
        return {};
    return runs;
}

}  // namespace

std::optional<StepFigures> ComputeStepFigures(const EquivalentTF& tf, const StepParts& parts) {
    const std::optional<ExactResponse> step = ExactResponse::Make(tf, InputKind::Step);
    if (!step)
        return std::nullopt;
    StepFigures figures;
    const auto [den, degree] = ReducedDenominator(tf);
    figures.stable = degree == 0 || RouthStable(den, degree);
    if (!figures.stable)
        return figures;
    const double v = tf.Num[tf.NumDeg + 1] / tf.Den[tf.DenDeg + 1];
    figures.finalValue = v;

    // The time scales of the poles.
    double slowest = std::numeric_limits<double>::infinity();
    double fastest = 0;
    double oscillation = 0;
    RootSet roots;
    if (degree > 0) {
        roots = FindRoots(den, degree);
        for (int i = 1; i <= degree; ++i) {
            slowest = std::min(slowest, -roots.RootRe[i]);
            fastest = std::max(fastest, std::hypot(roots.RootRe[i], roots.RootIm[i]));
            oscillation = std::max(oscillation, std::fabs(roots.RootIm[i]));
        }
    }
    double span = 1;
    double dt = span / 100;
    if (degree > 0 && slowest > 0 && fastest > 0) {
        span = (kTimeConstants + kTimeConstantsPerPole * degree) / slowest;
        dt = 1 / (kSamplesPerTimeConstant * fastest);
        if (oscillation > 0)
            dt = std::min(dt, std::numbers::pi / (kSamplesPerHalfPeriod * oscillation));
    }
    std::vector<SampleRun> runs = GridRuns(tf, roots, degree, v, span);
    if (runs.empty()) {
        const double count = std::clamp(std::ceil(span / dt), kMinSamples, kMaxSamples);
        runs.push_back({span / count, static_cast<std::size_t>(count)});
    }
    std::size_t n = 1;
    for (const SampleRun& run : runs)
        n += run.count;
    Sampled samples;
    samples.y.resize(n);
    samples.slope.resize(n);
    samples.t.resize(n);
    samples.states.resize(n * static_cast<std::size_t>(step->Order()));
    step->SampleWithSlope(runs, samples.y, samples.slope, samples.states);
    std::size_t at = 1;
    for (const SampleRun& run : runs) {
        const double runStart = samples.t[at - 1];
        for (std::size_t k = 1; k <= run.count; ++k)
            samples.t[at++] = runStart + static_cast<double>(k) * run.step;
    }
    double scale = std::fabs(v);
    for (std::size_t i = 0; i < n; ++i)
        scale = std::max(scale, std::fabs(samples.y[i]));
    const double y0 = samples.y[0];
    const StepAnalysis analysis(*step, std::move(samples), scale);

    // The peak: the largest |y|, over the largest y and the least.
    const auto high = analysis.Extreme(1, 0, 0, y0, v);
    const auto low = analysis.Extreme(-1, 0, 0, y0, v);
    const bool highWins = std::fabs(high.first) >= std::fabs(low.first);
    const auto& peak = highWins ? high : low;
    figures.peak = std::fabs(peak.first);
    if (figures.peak > std::fabs(v) * (1 + 1e-12) && std::isfinite(peak.second))
        figures.peakTime = peak.second;
    else
        figures.peak = std::max(figures.peak, std::fabs(v));
    if (v == 0)
        return figures;

    // Relative to V: reaching a share of it is passing share * V in V's direction.
    const double sign = v > 0 ? 1 : -1;
    figures.settlingTime = analysis.LastExit(v, kSettlingBand * std::fabs(v));
    if (parts.riseTime || parts.settlingRange) {
        const double t90 = analysis.FirstReach(sign, kRiseEnd * v);
        if (parts.riseTime)
            figures.riseTime = t90 - analysis.FirstReach(sign, kRiseStart * v);
        if (parts.settlingRange) {
            // From the 90 % time on: the value there, the samples and extrema after it, the
            // limit.
            std::size_t from = 0;
            while (from + 1 < analysis.Intervals() && analysis.T(from + 1) <= t90)
                ++from;
            const double y90 = analysis.Y(t90);
            figures.settlingMax = analysis.Extreme(1, from, t90, y90, v).first;
            figures.settlingMin = analysis.Extreme(-1, from, t90, y90, v).first;
        }
    }

    const double most = sign > 0 ? high.first : low.first;   // furthest in V's direction
    const double least = sign > 0 ? low.first : high.first;  // furthest against it
    figures.overshoot = std::max(0.0, 100 * (most / v - 1));
    figures.undershoot = std::max(0.0, -100 * least / v);
    return figures;
}

}  // namespace vorelin
