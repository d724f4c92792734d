#include "analysis/root_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "transform/complex_arithmetic.h"

namespace vorelin {

namespace {

using Complex = std::complex<double>;

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Aberth–Ehrlich converges cubically near simple roots; the bound only ends iterations that
// cannot settle (clusters at the limit of double precision).
constexpr int kMaxIterations = 100;
// A residual at rounding level that stays above this fraction of the best one so far for
// kStaleSteps iterations no longer converges.
constexpr double kStagnation = 0.5;
constexpr int kStaleSteps = 3;
// Start angle off the real axis (radians): a root returned as real can leave the axis and two
// of them can become a complex pair; equal approximations start apart.
constexpr double kStartTilt = 1e-4;

// The polynomial and its derivative at z, both multiplied by the same nonzero factor.
struct Evaluation {
    Complex value;       // P(z)
    Complex derivative;  // P'(z)
    double errorScale;   // sum of |a_k| |z|^(m-k): what the rounding errors in value scale with
    double rounding;     // a bound of the rounding error in value
};

struct Rounded {
    double value;
    double error;  // the exact result is value + error
};

Rounded TwoSum(double a, double b) {
    const double sum = a + b;
    const double b1 = sum - a;
    return {sum, (a - (sum - b1)) + (b - b1)};
}

Rounded TwoProduct(double a, double b) {
    const double product = a * b;
    return {product, std::fma(a, b, -product)};
}

// Horner's scheme on coefficients c (first the highest power) at x with the rounding error of
// every step carried along and added at the end: as accurate as twice the precision, so that
// the roots of a cluster, where the plain value is all rounding, can still be told apart.
Complex CompensatedHorner(std::span<const double> c, Complex x, bool reversed) {
    const std::size_t m = c.size() - 1;
    auto coefficient = [&](std::size_t k) { return reversed ? c[m - k] : c[k]; };
    double re = coefficient(0);
    double im = 0;
    double errorRe = 0;
    double errorIm = 0;
    for (std::size_t k = 1; k <= m; ++k) {
        const Rounded reRe = TwoProduct(re, x.real());
        const Rounded imIm = TwoProduct(im, x.imag());
        const Rounded reIm = TwoProduct(re, x.imag());
        const Rounded imRe = TwoProduct(im, x.real());
        const Rounded difference = TwoSum(reRe.value, -imIm.value);
        const Rounded nextRe = TwoSum(difference.value, coefficient(k));
        const Rounded nextIm = TwoSum(reIm.value, imRe.value);
        const double carriedRe = errorRe * x.real() - errorIm * x.imag();
        const double carriedIm = errorRe * x.imag() + errorIm * x.real();
        errorRe = carriedRe + (reRe.error - imIm.error + difference.error + nextRe.error);
        errorIm = carriedIm + (reIm.error + imRe.error + nextIm.error);
        re = nextRe.value;
        im = nextIm.value;
    }
    return {re + errorRe, im + errorIm};
}

Evaluation Evaluate(std::span<const double> a, Complex z) {
    const std::size_t m = a.size() - 1;
    const double degree = static_cast<double>(m);
    const double radius = Magnitude(z);
    Evaluation e{};
    // Outside the unit circle the reversed polynomial R(w) = z^-m P(z), w = 1/z, is evaluated so
    // that large roots do not overflow: P(z) = z^(m-1) (z R) and P'(z) = z^(m-1) (m R - w R').
    const bool reversed = radius > 1;
    const Complex x = reversed ? Inverse(z) : z;
    const double xRadius = reversed ? 1 / radius : radius;
    Complex p = reversed ? a[m] : a[0];
    Complex dp = 0;
    double scale = std::fabs(p.real());
    for (std::size_t k = 1; k <= m; ++k) {
        const double c = reversed ? a[m - k] : a[k];
        dp = Mul(dp, x) + p;
        p = Mul(p, x) + c;
        scale = scale * xRadius + std::fabs(c);
    }
    e.errorScale = reversed ? radius * scale : scale;
    e.rounding = degree * kEpsilon * e.errorScale;
    e.value = reversed ? Mul(z, p) : p;
    e.derivative = reversed ? degree * p - Mul(x, dp) : dp;
    if (Magnitude(e.value) <= 4 * e.rounding) {
        // All rounding: the compensated value, whose error is that of the result's own
        // rounding and of the square of the plain one's.
        const Complex accurate = CompensatedHorner(a, x, reversed);
        e.value = reversed ? Mul(z, accurate) : accurate;
        const double plain = degree * kEpsilon;
        e.rounding = 2 * kEpsilon * Magnitude(e.value) + 4 * plain * plain * e.errorScale;
    }
    return e;
}

// How well z solves the polynomial: the residual relative to its rounding scale, so that
// values at different places compare; infinite where z is not a number.
double BackwardError(std::span<const double> a, Complex z) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return kInfinity;
    const Evaluation e = Evaluate(a, z);
    const double error = Magnitude(e.value) / e.errorScale;
    return std::isnan(error) ? kInfinity : error;
}

bool ResidualAtRounding(const Evaluation& e) {
    return Magnitude(e.value) <= e.rounding;
}

// Distance from z within which a root is known up to rounding: a Newton inclusion radius
// widened by the rounding errors of the evaluation.
double UncertaintyRadius(std::span<const double> a, Complex z) {
    const std::size_t m = a.size() - 1;
    const Evaluation e = Evaluate(a, z);
    const double slope = Magnitude(e.derivative);
    if (slope == 0)
        return 0;
    return static_cast<double>(m) * (Magnitude(e.value) + e.rounding) / slope;
}

std::vector<Complex> StartingValues(std::span<const double> a,
                                    std::span<const std::complex<double>> roots) {
    const std::size_t m = roots.size();
    // Where an approximation is unusable the start is on the circle of the roots' geometric
    // mean magnitude.
    const double radius = std::pow(std::fabs(a[m] / a[0]), 1 / static_cast<double>(m));
    std::vector<Complex> start(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Complex z = roots[i];
        const double spread = 1 + static_cast<double>(i) / static_cast<double>(m);
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || z == 0.0) {
            const double angle =
                2 * std::numbers::pi * (static_cast<double>(i) + 0.3) / static_cast<double>(m);
            start[i] = std::polar(radius, angle);
        } else {
            // Neighbours turn opposite ways, so two real values can split into a pair.
            const double angle = (i % 2 == 0 ? 1 : -1) * kStartTilt * spread;
            start[i] = Mul(z, {std::cos(angle), std::sin(angle)});
        }
    }
    return start;
}

enum class Progress : char { Moving, Converged, Stuck };

// Gauss–Seidel Aberth–Ehrlich iterations on the roots whose progress is Moving; the others
// stay where they are and only repel. A root has converged once its correction is at rounding
// level, or once its residual is and has stopped falling for a few iterations (in a cluster
// the residual reaches rounding level long before the root is found, and the steps towards it
// need not lower it every time). A root still moving at the end, or whose step cannot be
// taken, is stuck.
void Iterate(std::span<const double> a, std::vector<Complex>& z, std::vector<Progress>& progress) {
    const std::size_t m = z.size();
    std::vector<double> bestResidual(m, kInfinity);
    std::vector<int> stale(m, 0);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        bool moving = false;
        for (std::size_t i = 0; i < m; ++i) {
            if (progress[i] != Progress::Moving)
                continue;
            const Evaluation e = Evaluate(a, z[i]);
            Complex repulsion = 0;
            for (std::size_t j = 0; j < m; ++j) {
                if (j != i && z[j] != z[i])
                    repulsion += Inverse(z[i] - z[j]);
            }
            const Complex divisor = e.derivative - Mul(e.value, repulsion);
            const Complex correction =
                divisor == 0.0 ? Complex{kInfinity, 0} : Div(e.value, divisor);
            if (!std::isfinite(correction.real()) || !std::isfinite(correction.imag())) {
                progress[i] = ResidualAtRounding(e) ? Progress::Converged : Progress::Stuck;
                continue;
            }
            z[i] -= correction;
            const double residual = Magnitude(e.value);
            if (!ResidualAtRounding(e) || residual < kStagnation * bestResidual[i])
                stale[i] = 0;
            else
                ++stale[i];
            bestResidual[i] = std::min(bestResidual[i], residual);
            if (Magnitude(correction) <= 2 * kEpsilon * Magnitude(z[i]) || stale[i] >= kStaleSteps)
                progress[i] = Progress::Converged;
            else
                moving = true;
        }
        if (!moving)
            return;
    }
    for (Progress& p : progress) {
        if (p == Progress::Moving)
            p = Progress::Stuck;
    }
}

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The exact conjugate pairs among the values.
std::vector<std::size_t> ExactConjugates(std::span<const Complex> z) {
    const std::size_t m = z.size();
    std::vector<std::size_t> partner(m, kNone);
    for (std::size_t i = 0; i < m; ++i) {
        if (!(z[i].imag() > 0))
            continue;
        for (std::size_t j = 0; j < m; ++j) {
            if (partner[j] == kNone && z[j] == std::conj(z[i])) {
                partner[i] = j;
                partner[j] = i;
                break;
            }
        }
    }
    return partner;
}

// Pairs values above the axis with values below it, the pair nearest to conjugate first, so
// that two pairs of a cluster are not crossed.
std::vector<std::size_t> NearestConjugates(std::span<const Complex> z) {
    const std::size_t m = z.size();
    std::vector<std::size_t> partner(m, kNone);
    for (;;) {
        std::size_t bestUpper = kNone;
        std::size_t bestLower = kNone;
        double bestDistance = kInfinity;
        for (std::size_t i = 0; i < m; ++i) {
            if (!(z[i].imag() > 0) || partner[i] != kNone)
                continue;
            for (std::size_t j = 0; j < m; ++j) {
                if (!(z[j].imag() < 0) || partner[j] != kNone)
                    continue;
                const double distance = Magnitude(z[i] - std::conj(z[j]));
                if (distance < bestDistance) {
                    bestUpper = i;
                    bestLower = j;
                    bestDistance = distance;
                }
            }
        }
        if (bestUpper == kNone)
            return partner;
        partner[bestUpper] = bestLower;
        partner[bestLower] = bestUpper;
    }
}

using Links = std::vector<std::pair<std::size_t, std::size_t>>;

void AddPartners(const std::vector<std::size_t>& partner, Links& links) {
    for (std::size_t i = 0; i < partner.size(); ++i) {
        if (partner[i] != kNone && i < partner[i])
            links.emplace_back(i, partner[i]);
    }
}

// Exact conjugates (-Im first), or two real values where the pair lies within rounding of the
// axis and the real values solve the polynomial no worse (or to rounding, as the two halves of
// a double root do): the inclusion radius of a root in a cluster is wide, so it alone cannot
// tell a pair near the axis from two reals. Returns the
// partner of each member of a pair.
std::vector<std::size_t> SettleSymmetry(std::span<const double> a, std::vector<Complex>& z) {
    std::vector<std::size_t> partner = NearestConjugates(z);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (partner[i] == kNone) {
            // Without a partner a complex value cannot be a root of a real polynomial.
            z[i].imag(0);
            continue;
        }
        const std::size_t j = partner[i];
        if (j < i)
            continue;
        const Complex mean = 0.5 * (z[i] + std::conj(z[j]));
        const double im = std::fabs(mean.imag());
        const Complex realI{z[i].real(), 0};
        const Complex realJ{z[j].real(), 0};
        const bool nearAxis =
            im <= std::max(UncertaintyRadius(a, z[i]), UncertaintyRadius(a, z[j]));
        const bool realAtRounding =
            ResidualAtRounding(Evaluate(a, realI)) && ResidualAtRounding(Evaluate(a, realJ));
        if (nearAxis &&
            (realAtRounding || std::max(BackwardError(a, realI), BackwardError(a, realJ)) <=
                                   BackwardError(a, Complex{mean.real(), im}))) {
            z[i] = realI;
            z[j] = realJ;
            partner[i] = partner[j] = kNone;
        } else {
            z[i] = {mean.real(), -im};
            z[j] = {mean.real(), im};
        }
    }
    return partner;
}

// How far a value is from the approximation at a position; an unusable approximation is as
// near as any.
double Distance(Complex value, Complex approximation) {
    const double d = Magnitude(value - approximation);
    return std::isfinite(d) ? d : 0;
}

// Whether the free positions still hold the given number of pairs at neighbouring positions.
bool RoomForPairs(const std::vector<char>& taken, std::size_t pairs) {
    std::size_t room = 0;
    std::size_t run = 0;
    for (std::size_t k = 0; k <= taken.size(); ++k) {
        if (k < taken.size() && !taken[k]) {
            ++run;
        } else {
            room += run / 2;
            run = 0;
        }
    }
    return room >= pairs;
}

// The position of every value (z, with partner from SettleSymmetry): each pair at two
// neighbouring positions with -Im at the lower, every value as near the approximation at its
// position as the others allow, the nearest first (a pair by the mean distance of its two
// members), as long as the pairs still to come keep room. Where the values follow the
// approximations one to one, each keeps its own position.
std::vector<std::size_t> Placement(std::span<const Complex> approximations,
                                   std::span<const Complex> z,
                                   const std::vector<std::size_t>& partner) {
    const std::size_t m = z.size();
    std::vector<std::size_t> place(m, kNone);
    std::vector<char> taken(m, 0);
    std::size_t pairsLeft = 0;
    for (std::size_t i = 0; i < m; ++i)
        pairsLeft += partner[i] != kNone && z[i].imag() < 0 ? 1 : 0;
    for (;;) {
        std::size_t bestValue = kNone;
        std::size_t bestPosition = kNone;
        double bestCost = kInfinity;
        for (std::size_t i = 0; i < m; ++i) {
            if (place[i] != kNone || (partner[i] != kNone && !(z[i].imag() < 0)))
                continue;
            const bool pair = partner[i] != kNone;
            const std::size_t width = pair ? 2 : 1;
            for (std::size_t k = 0; k + width <= m; ++k) {
                if (taken[k] || (pair && taken[k + 1]))
                    continue;
                const double cost = pair ? 0.5 * (Distance(z[i], approximations[k]) +
                                                  Distance(z[partner[i]], approximations[k + 1]))
                                         : Distance(z[i], approximations[k]);
                if (bestValue != kNone && cost >= bestCost)
                    continue;
                taken[k] = 1;
                taken[k + width - 1] = 1;
                if (RoomForPairs(taken, pairsLeft - (pair ? 1 : 0))) {
                    bestValue = i;
                    bestPosition = k;
                    bestCost = cost;
                }
                taken[k] = 0;
                taken[k + width - 1] = 0;
            }
        }
        if (bestValue == kNone)
            return place;
        place[bestValue] = bestPosition;
        taken[bestPosition] = 1;
        if (partner[bestValue] != kNone) {
            place[partner[bestValue]] = bestPosition + 1;
            taken[bestPosition + 1] = 1;
            --pairsLeft;
        }
    }
}

// Fresh starting points for the stuck roots: on a circle around their centre, through the
// farthest of them, turned off the axis; the others stay as they are.
void Restart(std::vector<Complex>& z, const std::vector<Progress>& progress) {
    Complex centre = 0;
    double count = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (progress[i] == Progress::Stuck && std::isfinite(Magnitude(z[i]))) {
            centre += z[i];
            ++count;
        }
    }
    centre = count > 0 ? centre / count : Complex{0};
    double radius = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (progress[i] == Progress::Stuck && std::isfinite(Magnitude(z[i])))
            radius = std::max(radius, Magnitude(z[i] - centre));
    }
    if (radius == 0)
        radius = std::max(1.0, Magnitude(centre));
    std::size_t k = 0;
    const double stuck =
        static_cast<double>(std::count(progress.begin(), progress.end(), Progress::Stuck));
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (progress[i] != Progress::Stuck)
            continue;
        const double angle = 2 * std::numbers::pi * (static_cast<double>(k++) + 0.25) / stuck;
        z[i] = centre + std::polar(radius, angle);
    }
}

// Groups of positions tied by links: a group is taken or kept whole, so every pair stays a
// pair.
std::vector<std::size_t> Groups(std::size_t m, const Links& links) {
    std::vector<std::size_t> group(m);
    for (std::size_t i = 0; i < m; ++i)
        group[i] = i;
    auto root = [&group](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (const auto& [i, j] : links)
        group[root(i)] = root(j);
    for (std::size_t i = 0; i < m; ++i)
        group[i] = root(i);
    return group;
}

}  // namespace

void RefineRoots(std::span<const double> descending, std::span<std::complex<double>> roots) {
    const std::size_t m = roots.size();
    if (m == 0 || descending.size() != m + 1 || descending.front() == 0 || descending.back() == 0)
        return;
    // Scaled by a power of two (exact) so the largest coefficient is about 1.
    double largest = 0;
    for (double c : descending) {
        if (!std::isfinite(c))
            return;
        largest = std::max(largest, std::fabs(c));
    }
    const int exponent = std::ilogb(largest);
    std::vector<double> a(descending.begin(), descending.end());
    for (double& c : a)
        c = std::scalbn(c, -exponent);
    if (a.back() == 0)
        return;  // coefficients spanning more than the range of double

    std::vector<Complex> z = StartingValues(a, roots);
    std::vector<Progress> progress(m, Progress::Moving);
    Iterate(a, z, progress);
    // Roots that did not settle (most often a cluster reached from poor approximations) are
    // refined once more from fresh points, the settled ones holding still.
    if (std::count(progress.begin(), progress.end(), Progress::Stuck) > 0) {
        Restart(z, progress);
        for (Progress& p : progress)
            p = p == Progress::Stuck ? Progress::Moving : Progress::Converged;
        Iterate(a, z, progress);
    }
    const std::vector<std::size_t> partner = SettleSymmetry(a, z);
    const std::vector<std::size_t> place = Placement(roots, z, partner);
    std::vector<Complex> placed(m);
    Links links;
    for (std::size_t i = 0; i < m; ++i) {
        placed[place[i]] = z[i];
        // A value that took another position ties the two.
        if (place[i] != i)
            links.emplace_back(i, place[i]);
        if (partner[i] != kNone)
            links.emplace_back(place[i], place[partner[i]]);
    }
    z = placed;
    AddPartners(ExactConjugates(roots), links);
    const std::vector<std::size_t> group = Groups(m, links);

    std::vector<double> errorBefore(m, 0);
    std::vector<double> errorAfter(m, 0);
    for (std::size_t i = 0; i < m; ++i) {
        errorBefore[group[i]] = std::max(errorBefore[group[i]], BackwardError(a, roots[i]));
        errorAfter[group[i]] = std::max(errorAfter[group[i]], BackwardError(a, z[i]));
    }
    for (std::size_t i = 0; i < m; ++i) {
        if (errorAfter[group[i]] < errorBefore[group[i]])
            roots[i] = z[i];
    }
}

}  // namespace vorelin
