#include "analysis/transient_response.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorelin {

namespace {

// "Невозможно преобразовать заданную модель": the model cannot be simulated as it stands.
// The stored table keeps about this many points whatever the number of steps.
constexpr long long kStoredPoints = 100;
// SimTime is rounded to a multiple of this when every step but one in many is skipped.
constexpr double kTimeRounding = 10;
// Beyond this the number of steps only means "skip nearly all of them".
constexpr double kStepCountCap = 1e18;
constexpr double kBandShare = 0.05;

enum class Input : std::int16_t { Step = 1, Ramp = 2, Sine = 3, Exponent = 4, Impulse = 5 };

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

double InputAt(Input input, double t, bool firstStep, double step) {
    switch (input) {
        case Input::Step:
            return 1;
        case Input::Ramp:
            return t;
        case Input::Sine:
            return std::sin(t);
        case Input::Exponent:
            return std::exp(t);
        case Input::Impulse:
            return firstStep ? 1 / step : 0;
    }
    return 0;
}

// Which steps are stored: keep `kept` steps, then skip `skipped` (at least one), and repeat;
// every step while skipping nothing.
struct Decimation {
    bool skipping = false;
    long long kept = 0;     // K
    long long skipped = 0;  // M
};

// Sets up the decimation for settings.SimTime and SimStep, rounding SimTime where every step but
// one in many is skipped.
Decimation PlanDecimation(AnalysisSettings& settings) {
    const double ratio = std::trunc(settings.SimTime / settings.SimStep);
    const long long steps = static_cast<long long>(std::min(ratio, kStepCountCap));
    const long long surplus = steps >= kStoredPoints + 2 ? steps - kStoredPoints : 0;  // S
    Decimation d;
    if (surplus == 0)
        return d;
    d.skipping = true;
    if (surplus <= kStoredPoints) {
        d.kept = kStoredPoints / surplus;
        d.skipped = 0;
    } else {
        d.kept = 1;
        d.skipped = surplus / kStoredPoints;
        if (settings.SimTime >= kTimeRounding)
            settings.SimTime = kTimeRounding * std::round(settings.SimTime / kTimeRounding);
    }
    return d;
}

}  // namespace

MessageId TransientRefusal(const EquivalentTF& tf) {
    return Reduce(tf) ? MessageId::None : MessageId::ModelNotTransformable;
}

TransientOutcome ComputeTransient(const EquivalentTF& tf, AnalysisSettings& settings,
                                  CurveTable& curve, TransientObserver& observer) {
    TransientOutcome outcome;
    const std::optional<Model> reduced = Reduce(tf);
    const double h = settings.SimStep;
    if (!reduced || !(h > 0) || !std::isfinite(h) || !(settings.SimTime > 0))
        return outcome;
    const Model& model = *reduced;
    const int n = model.n;
    const int m = model.m;
    const int outputOffset = n - m;

    const Decimation decimation = PlanDecimation(settings);
    const double simTime = settings.SimTime;
    const Input input = static_cast<Input>(settings.InputKind);

    for (int i = 1; i <= kFrequencyPoints; ++i) {
        curve[i].X = 0;
        curve[i].Y = 0;
    }
    int count = 0;
    // y[1] is the newest highest derivative of the auxiliary z, y[k] = z^(n-k) for k >= 2.
    std::array<double, kPolyCoefs + 1> y{};
    long long c1 = 0;
    long long c2 = 0;
    double t = 0;
    for (bool firstStep = true; t <= simTime; firstStep = false) {
        const double u = InputAt(input, t, firstStep, h);
        double feedback = 0;
        for (int k = 2; k <= n; ++k)
            feedback += model.den[k] * y[k];
        y[1] = (u - feedback) / model.den[1];
        double output = 0;
        for (int i = 1; i <= m; ++i)
            output += model.num[i] * y[outputOffset + i];
        if (!std::isfinite(output)) {
            outcome.end = TransientEnd::Diverged;
            break;
        }

        bool store = true;
        if (decimation.skipping) {
            ++c1;
            if (c1 > decimation.kept) {
                store = false;
                ++c2;
                if (c2 >= decimation.skipped) {
                    c1 = 0;
                    c2 = 0;
                }
            }
        }
        if (store) {
            // The rounding of t can bring one step more than planned: the table ends at its
            // capacity.
            if (count == kCurveRows)
                break;
            ++count;
            curve[count].X = t;
            curve[count].Y = output;
            observer.PointStored(count, t, output);
        }

        // Euler step, highest index first: each derivative is the state below it as it stood
        // at the start of the step, except the newest one, y[1].
        for (int k = n; k >= 2; --k)
            y[k] += h * y[k - 1];
        t += h;
        if (observer.StopRequested()) {
            outcome.end = TransientEnd::Stopped;
            break;
        }
    }
    outcome.CurvePointCount = static_cast<std::int16_t>(count);
    return outcome;
}

std::optional<std::pair<double, double>> SettlingBand(const EquivalentTF& tf, int inputKind,
                                                      const PlotLimits& limits) {
    if (inputKind != static_cast<int>(Input::Step))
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
