#include "analysis/transient_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace vorelin {

namespace {

// The stored table keeps about this many points whatever the number of steps.
constexpr long long kStoredPoints = 100;
// SimTime is rounded to a multiple of this when every step but one in many is skipped.
constexpr double kTimeRounding = 10;
constexpr double kBandShare = 0.05;
// 2^53: beyond it consecutive step numbers, and so the times k * h, run together.
constexpr double kMaxStepNumber = 9007199254740992.0;
// A quotient time / step this close (relatively) to a whole number is taken for it.
constexpr double kWholeTolerance = 64 * std::numeric_limits<double>::epsilon();

constexpr int kInputKinds = static_cast<int>(kAllInputKinds.size());

// The equivalent function with the zero leading coefficients of both polynomials left out,
// 1-based in descending powers as the integration indexes them.
struct Model {
    std::array<double, kPolyCoefs + 1> den{};
    std::array<double, kPolyCoefs + 1> num{};
    int n = 0;  // coefficients of den, den[1] != 0
    int m = 0;  // coefficients of num, m <= n
};

// The index of the first nonzero coefficient of c[1..count], or 0.
int FirstNonzero(const PolyCoefs& c, int count) {
    for (int i = 1; i <= count; ++i) {
        if (c[i] != 0)
            return i;
    }
    return 0;
}

std::optional<Model> Reduce(const EquivalentTF& tf) {
    const int denCount = tf.DenDeg + 1;
    const int numCount = tf.NumDeg + 1;
    const int firstDen = FirstNonzero(tf.Den, denCount);
    if (firstDen == 0)
        return std::nullopt;
    Model model;
    model.n = denCount - firstDen + 1;
    for (int k = 1; k <= model.n; ++k)
        model.den[k] = tf.Den[firstDen + k - 1];
    const int firstNum = FirstNonzero(tf.Num, numCount);
    if (firstNum == 0) {
        model.m = 1;  // y = 0 throughout
        return model;
    }
    model.m = numCount - firstNum + 1;
    if (model.m > model.n)
        return std::nullopt;
    for (int i = 1; i <= model.m; ++i)
        model.num[i] = tf.Num[firstNum + i - 1];
    return model;
}

// The input at step k > 0 (the impulse has passed by then).
template <InputKind kInput>
inline double LaterInput(double t) {
    if constexpr (kInput == InputKind::Step)
        return 1;
    else if constexpr (kInput == InputKind::Ramp)
        return t;
    else if constexpr (kInput == InputKind::Sine)
        return std::sin(t);
    else if constexpr (kInput == InputKind::Exponent)
        return std::exp(t);
    else
        return 0;
}

double InputAt(InputKind input, long long k, double h) {
    const double t = static_cast<double>(k) * h;
    switch (input) {
        case InputKind::Step:
            return LaterInput<InputKind::Step>(t);
        case InputKind::Ramp:
            return LaterInput<InputKind::Ramp>(t);
        case InputKind::Sine:
            return LaterInput<InputKind::Sine>(t);
        case InputKind::Exponent:
            return LaterInput<InputKind::Exponent>(t);
        case InputKind::Impulse:
            return k == 0 ? 1 / h : 0;
    }
    return 0;
}

// The arithmetic of one step, shared by the step-by-step path and the unrolled one so that
// both give the same bits. y[1] is the newest highest derivative of the auxiliary z,
// y[k] = z^(n-k) for k >= 2. The feedback is summed from y[2] on, as the method writes it (the
// other order would shorten the chain from step to step but moves results by several 1e-12
// on high orders); the leading coefficient is divided out by its reciprocal.
inline double NewestDerivative(const double* den, const double* y, int n, double u,
                               double inverseLead) {
    double feedback = 0;
    for (int k = 2; k <= n; ++k)
        feedback += den[k] * y[k];
    return (u - feedback) * inverseLead;
}

// Euler step, highest index first: each derivative is the state below it as it stood at the
// start of the step, except the newest one, y[1].
inline void EulerStep(double* y, int n, double h) {
    for (int k = n; k >= 2; --k)
        y[k] += h * y[k - 1];
}

struct Integrator {
    Model model;
    std::array<double, kPolyCoefs + 1> y{};
    double h = 0;
    double inverseLead = 0;
    InputKind input = InputKind::Step;

    double Output() const {
        const int offset = model.n - model.m;
        double output = 0;
        for (int i = 1; i <= model.m; ++i)
            output += model.num[i] * y[offset + i];
        return output;
    }

    bool StateFinite() const {
        for (int k = 1; k <= model.n; ++k) {
            if (!std::isfinite(y[k]))
                return false;
        }
        return true;
    }
};

// `count` steps from step `first` > 0 on, nothing stored and nothing tested: the order and the
// input fixed, the state in locals.
template <int kN, InputKind kInput>
void PlainSteps(Integrator& run, long long first, long long count) {
    std::array<double, kN + 1> y;
    std::array<double, kN + 1> den;
    for (int k = 1; k <= kN; ++k) {
        y[k] = run.y[k];
        den[k] = run.model.den[k];
    }
    const double h = run.h;
    const double inverseLead = run.inverseLead;
    const long long end = first + count;
    for (long long k = first; k < end; ++k) {
        const double u = LaterInput<kInput>(static_cast<double>(k) * h);
        y[1] = NewestDerivative(den.data(), y.data(), kN, u, inverseLead);
        EulerStep(y.data(), kN, h);
    }
    for (int k = 1; k <= kN; ++k)
        run.y[k] = y[k];
}

using PlainStepsFn = void (*)(Integrator&, long long, long long);

template <int kN>
constexpr std::array<PlainStepsFn, kInputKinds + 1> PlainStepsOfOrder() {
    return {nullptr,
            &PlainSteps<kN, InputKind::Step>,
            &PlainSteps<kN, InputKind::Ramp>,
            &PlainSteps<kN, InputKind::Sine>,
            &PlainSteps<kN, InputKind::Exponent>,
            &PlainSteps<kN, InputKind::Impulse>};
}

template <std::size_t... kIndex>
constexpr auto PlainStepsTable(std::index_sequence<kIndex...>) {
    // Row n - 1 holds the functions of n coefficients.
    return std::array<std::array<PlainStepsFn, kInputKinds + 1>, sizeof...(kIndex)>{
        PlainStepsOfOrder<static_cast<int>(kIndex) + 1>()...};
}

constexpr auto kPlainSteps = PlainStepsTable(std::make_index_sequence<kPolyCoefs>());

}  // namespace

long long TransientLastStep(double time, double step) {
    return static_cast<long long>(std::min(TransientStepCount(time, step), kMaxStepNumber) - 1);
}

Decimation PlanDecimation(AnalysisSettings& settings) {
    const long long steps = TransientLastStep(settings.SimTime, settings.SimStep);
    const long long surplus = steps >= kStoredPoints + 2 ? steps - kStoredPoints : 0;
    Decimation d;
    if (surplus == 0)
        return d;
    if (surplus <= kStoredPoints) {
        d.kept = kStoredPoints / surplus;
        d.period = d.kept + 1;
    } else {
        d.kept = 1;
        d.period = 1 + surplus / kStoredPoints;
        if (settings.SimTime >= kTimeRounding)
            settings.SimTime = kTimeRounding * std::round(settings.SimTime / kTimeRounding);
    }
    return d;
}

MessageId TransientRefusal(const EquivalentTF& tf) {
    return Reduce(tf) ? MessageId::None : MessageId::ModelNotTransformable;
}

double TransientStepCount(double time, double step) {
    const double quotient = time / step;
    const double nearest = std::round(quotient);
    const double whole =
        std::fabs(quotient - nearest) <= kWholeTolerance * nearest ? nearest : std::floor(quotient);
    return whole + 1;
}

bool TransientStepAdvances(double time, double step) {
    return time + step > time && TransientStepCount(time, step) <= kMaxStepNumber;
}

MessageId TransientSettingsRefusal(double time, double step) {
    if (!(time > 0))
        return MessageId::WrongIntegrationTime;
    if (!(step > 0) || step >= time || !TransientStepAdvances(time, step))
        return MessageId::WrongIntegrationStep;
    return MessageId::None;
}

TransientOutcome ComputeTransient(const EquivalentTF& tf, AnalysisSettings& settings,
                                  CurveTable& curve, TransientObserver& observer) {
    TransientOutcome outcome;
    const std::optional<Model> reduced = Reduce(tf);
    const double h = settings.SimStep;
    if (!reduced || !(h > 0) || !std::isfinite(h) || !(settings.SimTime > 0) ||
        !std::isfinite(settings.SimTime) || !TransientStepAdvances(settings.SimTime, h))
        return outcome;
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        curve[i].X = 0;
        curve[i].Y = 0;
    }

    Integrator run;
    run.model = *reduced;
    run.h = h;
    run.inverseLead = 1 / run.model.den[1];
    // The step functions are tabled by the input's number.
    run.input =
        ChoiceNumbered(kAllInputKinds, ChoiceNumber(settings.InputKind)).value_or(InputKind::Step);
    const int n = run.model.n;
    const PlainStepsFn plainSteps =
        kPlainSteps[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(run.input)];

    const Decimation decimation = PlanDecimation(settings);
    const long long last = TransientLastStep(settings.SimTime, settings.SimStep);
    const int interval = std::max(1, observer.StopTestInterval());
    int countdown = interval;
    // Once the state is no longer finite every step is checked on its own, so that the run
    // ends exactly at the last finite output.
    bool stepByStep = false;
    std::array<double, kPolyCoefs + 1> saved{};
    int count = 0;
    long long lastStored = -1;
    const auto storeRow = [&](long long step, double output) {
        ++count;
        const double t = static_cast<double>(step) * h;
        curve[count].X = t;
        curve[count].Y = output;
        observer.PointStored(count, t, output);
        lastStored = step;
    };
    const auto outputAt = [&](long long step) {
        run.y[1] = NewestDerivative(run.model.den.data(), run.y.data(), n,
                                    InputAt(run.input, step, h), run.inverseLead);
        return run.Output();
    };

    long long k = 0;
    while (k <= last) {
        long long steps = 1;
        if (stepByStep || k == 0 || decimation.Stores(k)) {
            const double output = outputAt(k);
            if (!std::isfinite(output)) {
                outcome.end = TransientEnd::Diverged;
                break;
            }
            if (decimation.Stores(k)) {
                // The rounding of the time can bring one step more than planned: the table
                // ends at its capacity.
                if (count == kCurveRows)
                    break;
                storeRow(k, output);
            }
            EulerStep(run.y.data(), n, h);
        } else {
            steps = std::min(
                {decimation.NextStored(k) - k, static_cast<long long>(countdown), last + 1 - k});
            saved = run.y;
            plainSteps(run, k, steps);
            if (!run.StateFinite()) {
                run.y = saved;
                stepByStep = true;
                continue;
            }
        }
        k += steps;
        countdown -= static_cast<int>(steps);
        if (countdown == 0) {
            countdown = interval;
            if (observer.StopRequested(static_cast<double>(k) * h)) {
                outcome.end = TransientEnd::Stopped;
                // Steps computed since the last stored row end the curve with the point the
                // run has reached, so that the part computed is seen.
                if (lastStored != k - 1 && k <= last && count < kCurveRows) {
                    if (const double output = outputAt(k); std::isfinite(output))
                        storeRow(k, output);
                }
                break;
            }
        }
    }
    outcome.CurvePointCount = static_cast<std::int16_t>(count);
    return outcome;
}

std::optional<std::pair<double, double>> SettlingBand(const EquivalentTF& tf, InputKind inputKind,
                                                      const PlotLimits& limits) {
    if (inputKind != InputKind::Step)
        return std::nullopt;
    const double denConstant = tf.Den[tf.DenDeg + 1];
    if (denConstant == 0)
        return std::nullopt;
    const double gain = tf.Num[tf.NumDeg + 1] / denConstant;
    if (!std::isfinite(gain))
        return std::nullopt;
    double lo = gain - kBandShare * gain;
    double hi = gain + kBandShare * gain;
    if (lo > hi)
        std::swap(lo, hi);  // a negative gain
    lo = std::max(lo, limits.Ymin);
    hi = std::min(hi, limits.Ymax);
    if (lo > hi)
        return std::nullopt;
    return std::pair{lo, hi};
}

}  // namespace vorelin
