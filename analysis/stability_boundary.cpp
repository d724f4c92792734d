#include "analysis/stability_boundary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <limits>
#include <unsupported/Eigen/Polynomials>

namespace vorelin {

namespace {

// The four terms of the form, ascending powers of p: const, x, y, x y.
using Terms = std::array<std::array<double, kPolyCoefs>, 4>;
// A polynomial in u = W^2, ascending powers.
using UPoly = std::vector<double>;

// Initial samples along each stretch of a curve; the stretch is then refined where needed.
constexpr int kInitialSamples = 24;
// Two points both outside the rectangle are refined only while they are farther apart than
// this on the compressed plane (the rectangle there spans 0.5 and the whole plane 2).
constexpr double kOutsideSpacing = 0.02;
// A discriminant this small beside its terms counts as zero.
constexpr double kDiscriminantTolerance = 1e-12;
// A root of a polynomial in u counts as real when its imaginary part is this small beside it.
constexpr double kRealRootShare = 1e-6;
// At a frequency where the two equations are one, every minor is this small beside its terms.
constexpr double kSingularTolerance = 1e-7;
// The frequencies traced, as multiples of the polynomial's own frequency scale.
constexpr double kLowestFrequency = 1e-9;
constexpr double kHighestFrequency = 1e9;
// Branch ends closer than this (as a share of the rectangle) are one point.
constexpr double kJoinDistance = 1e-9;
constexpr int kBisections = 60;
// A point is kept only where the polynomial is this small beside the sum of its terms' sizes.
constexpr double kAcceptedResidual = 1e-10;

Terms AscendingTerms(const BilinearCharPoly& form) {
    Terms t{};
    const std::array<const PolyCoefs*, 4> from = {&form.c0, &form.c1, &form.c2, &form.c12};
    for (std::size_t m = 0; m < 4; ++m) {
        for (int k = 0; k <= form.degree; ++k)
            t[m][static_cast<std::size_t>(k)] = (*from[m])[form.degree + 1 - k];
    }
    return t;
}

// The real part of D(jW) and its imaginary part divided by W, as polynomials in u = W^2.
UPoly EvenPart(const std::array<double, kPolyCoefs>& c, int degree) {
    UPoly out;
    for (int k = 0; k <= degree; k += 2)
        out.push_back((k / 2) % 2 == 0 ? c[static_cast<std::size_t>(k)]
                                       : -c[static_cast<std::size_t>(k)]);
    return out;
}
UPoly OddPart(const std::array<double, kPolyCoefs>& c, int degree) {
    UPoly out;
    for (int k = 1; k <= degree; k += 2)
        out.push_back((k / 2) % 2 == 0 ? c[static_cast<std::size_t>(k)]
                                       : -c[static_cast<std::size_t>(k)]);
    return out;
}

double Evaluate(const UPoly& p, double u) {
    double v = 0;
    for (std::size_t i = p.size(); i-- > 0;)
        v = v * u + p[i];
    return v;
}

UPoly Multiply(const UPoly& a, const UPoly& b) {
    if (a.empty() || b.empty())
        return {};
    UPoly out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j)
            out[i + j] += a[i] * b[j];
    }
    return out;
}

UPoly Combine(const UPoly& a, double fa, const UPoly& b, double fb) {
    UPoly out(std::max(a.size(), b.size()), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] += fa * a[i];
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] += fb * b[i];
    return out;
}

UPoly Absolute(const UPoly& p) {
    UPoly out = p;
    for (double& c : out)
        c = std::fabs(c);
    return out;
}

// a_i b_j - a_j b_i, and the same of the magnitudes (the scale it is measured against).
struct Minor {
    UPoly value;
    UPoly scale;
};
Minor MakeMinor(const std::array<UPoly, 4>& a, const std::array<UPoly, 4>& b, std::size_t i,
                std::size_t j) {
    return {Combine(Multiply(a[i], b[j]), 1, Multiply(a[j], b[i]), -1),
            Combine(Multiply(Absolute(a[i]), Absolute(b[j])), 1,
                    Multiply(Absolute(a[j]), Absolute(b[i])), 1)};
}

// Whether every coefficient is negligible beside the scale's largest.
bool Negligible(const UPoly& p, const UPoly& scale) {
    double largest = 0;
    for (double c : scale)
        largest = std::max(largest, c);
    for (double c : p) {
        if (std::fabs(c) > 1e-13 * largest)
            return false;
    }
    return true;
}

// The positive real roots of p (ascending powers of u), found in v = u / unit.
std::vector<double> PositiveRealRoots(const UPoly& p, double unit) {
    std::vector<double> scaled(p.size());
    double factor = 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
        scaled[i] = p[i] * factor;
        factor *= unit;
    }
    while (!scaled.empty() && scaled.back() == 0.0)
        scaled.pop_back();
    std::size_t low = 0;
    while (low < scaled.size() && scaled[low] == 0.0)
        ++low;
    scaled.erase(scaled.begin(), scaled.begin() + static_cast<std::ptrdiff_t>(low));
    std::vector<double> roots;
    if (scaled.size() < 2)
        return roots;
    for (double c : scaled) {
        if (!std::isfinite(c))
            return roots;
    }
    Eigen::VectorXd coefficients(static_cast<Eigen::Index>(scaled.size()));
    for (std::size_t i = 0; i < scaled.size(); ++i)
        coefficients[static_cast<Eigen::Index>(i)] = scaled[i];
    Eigen::PolynomialSolver<double, Eigen::Dynamic> solver;
    solver.compute(coefficients);
    for (const std::complex<double>& r : solver.roots()) {
        if (r.real() > 0 && std::fabs(r.imag()) <= kRealRootShare * std::abs(r))
            roots.push_back(r.real() * unit);
    }
    return roots;
}

// A point of a curve at its parameter; invalid where the curve has none (a negative
// discriminant, an infinite value).
struct Sample {
    double t = 0;
    bool valid = false;
    BoundaryPoint point;
    double nx = 0;  // the point as a share of the rectangle, 0..1 inside
    double ny = 0;
};

class Plane {
  public:
    explicit Plane(const BoundaryRequest& request)
        : rect_(request.rect),
          width_(request.rect.max1 - request.rect.min1),
          height_(request.rect.max2 - request.rect.min2),
          resolution_(request.resolution) {}

    void Place(Sample& s) const {
        s.nx = (s.point.x - rect_.min1) / width_;
        s.ny = (s.point.y - rect_.min2) / height_;
        if (!std::isfinite(s.nx) || !std::isfinite(s.ny))
            s.valid = false;
    }
    static bool Inside(const Sample& s) {
        return s.valid && s.nx >= 0 && s.nx <= 1 && s.ny >= 0 && s.ny <= 1;
    }
    double Resolution() const { return resolution_; }

  private:
    ParamRectangle rect_;
    double width_;
    double height_;
    double resolution_;
};

double Compressed(double n) {
    const double c = n - 0.5;
    return c / (1 + std::fabs(c));
}

// Whether the segment between two points (as shares of the rectangle) meets the rectangle.
bool SegmentMeetsRectangle(const Sample& a, const Sample& b) {
    double t0 = 0;
    double t1 = 1;
    const double dx = b.nx - a.nx;
    const double dy = b.ny - a.ny;
    const std::array<std::array<double, 2>, 4> sides = {
        {{-dx, a.nx}, {dx, 1 - a.nx}, {-dy, a.ny}, {dy, 1 - a.ny}}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Follows one curve, given by its point at a parameter, from t0 to t1, and appends the pieces
// that lie inside the rectangle as branches of the kind.
template <typename PointAt>
class CurveTracer {
  public:
    CurveTracer(const Plane& plane, const PointAt& at, BoundaryKind kind,
                std::vector<BoundaryBranch>& out)
        : plane_(plane), at_(at), kind_(kind), out_(out) {}

    void Run(double t0, double t1) {
        if (!(t1 > t0))
            return;
        std::vector<Sample> pending;
        for (int i = kInitialSamples; i >= 1; --i)
            pending.push_back(SampleAt(t0 + (t1 - t0) * i / kInitialSamples));
        Sample previous = SampleAt(t0);
        if (Plane::Inside(previous))
            Start(previous);
        while (!pending.empty()) {
            const Sample next = pending.back();
            if (NeedsSplit(previous, next)) {
                pending.push_back(SampleAt((previous.t + next.t) / 2));
                continue;
            }
            pending.pop_back();
            Step(previous, next);
            previous = next;
        }
        Finish();
    }

  private:
    Sample SampleAt(double t) const {
        Sample s;
        s.t = t;
        s.valid = at_(t, s.point);
        if (s.valid)
            plane_.Place(s);
        return s;
    }

    static bool Close(double a, double b) {
        return std::fabs(b - a) <= 1e-14 * std::max(1.0, std::fabs(a));
    }

    bool NeedsSplit(const Sample& a, const Sample& b) const {
        if (Close(a.t, b.t))
            return false;
        if (a.valid != b.valid)
            return true;
        if (!a.valid)
            return false;
        const double d = std::max(std::fabs(b.nx - a.nx), std::fabs(b.ny - a.ny));
        if (Plane::Inside(a) || Plane::Inside(b))
            return d > plane_.Resolution();
        const double compressed = std::max(std::fabs(Compressed(b.nx) - Compressed(a.nx)),
                                           std::fabs(Compressed(b.ny) - Compressed(a.ny)));
        if (compressed > kOutsideSpacing)
            return true;
        return d > plane_.Resolution() && SegmentMeetsRectangle(a, b);
    }

    // The point nearest the change between an inside sample and one that is not.
    Sample Edge(Sample inside, Sample outside) const {
        for (int i = 0; i < kBisections && !Close(inside.t, outside.t); ++i) {
            const Sample mid = SampleAt((inside.t + outside.t) / 2);
            (Plane::Inside(mid) ? inside : outside) = mid;
        }
        return inside;
    }

    void Step(const Sample& previous, const Sample& next) {
        const bool wasInside = Plane::Inside(previous);
        const bool isInside = Plane::Inside(next);
        if (wasInside && isInside) {
            Append(next);
        } else if (wasInside) {
            Append(Edge(previous, next));
            Finish();
        } else if (isInside) {
            Start(Edge(next, previous));
            Append(next);
        }
    }

    void Start(const Sample& s) {
        Finish();
        branch_.kind = kind_;
        branch_.points.push_back(s.point);
    }
    void Append(const Sample& s) {
        if (branch_.points.empty()) {
            Start(s);
            return;
        }
        const BoundaryPoint& last = branch_.points.back();
        if (last.x != s.point.x || last.y != s.point.y || last.omega != s.point.omega)
            branch_.points.push_back(s.point);
    }
    void Finish() {
        if (!branch_.points.empty())
            out_.push_back(std::move(branch_));
        branch_ = BoundaryBranch{};
    }

    const Plane& plane_;
    const PointAt& at_;
    BoundaryKind kind_;
    std::vector<BoundaryBranch>& out_;
    BoundaryBranch branch_;
};

template <typename PointAt>
void TraceCurve(const Plane& plane, const PointAt& at, BoundaryKind kind, double t0, double t1,
                std::vector<BoundaryBranch>& out) {
    CurveTracer<PointAt>(plane, at, kind, out).Run(t0, t1);
}

// Whether e0 + e1 x + e2 y + e3 x y vanishes at the point beside the sizes of its terms.
bool OnBilinearCurve(const std::array<double, 4>& e, const BoundaryPoint& p) {
    const double value = e[0] + e[1] * p.x + e[2] * p.y + e[3] * p.x * p.y;
    const double size = std::fabs(e[0]) + std::fabs(e[1] * p.x) + std::fabs(e[2] * p.y) +
                        std::fabs(e[3] * p.x * p.y);
    return std::fabs(value) <= kAcceptedResidual * size;
}

using PointCheck = std::function<bool(const BoundaryPoint&)>;

// e0 + e1 x + e2 y + e3 x y = 0 inside the rectangle, every point with the frequency omega and
// kept where accept holds (empty: where it solves that equation).
void TraceBilinearCurve(const Plane& plane, const ParamRectangle& rect,
                        const std::array<double, 4>& e, double omega, BoundaryKind kind,
                        const PointCheck& check, std::vector<BoundaryBranch>& out) {
    const PointCheck accept =
        check ? check : [&e](const BoundaryPoint& p) { return OnBilinearCurve(e, p); };
    const auto [e0, e1, e2, e3] = e;
    // x = -(e0 + e2 y) / (e1 + e3 y) along y, for a line x = constant.
    const auto vertical = [&](double xValue) {
        const auto at = [xValue, omega, &accept](double t, BoundaryPoint& p) {
            p = {omega, xValue, t};
            return accept(p);
        };
        TraceCurve(plane, at, kind, rect.min2, rect.max2, out);
    };
    // y = -(e0 + e1 x) / (e2 + e3 x) along x.
    const auto graph = [&](double from, double to) {
        const auto at = [&e, omega, &accept](double t, BoundaryPoint& p) {
            const double y = -(e[0] + e[1] * t) / (e[2] + e[3] * t);
            p = {omega, t, y};
            return std::isfinite(y) && accept(p);
        };
        TraceCurve(plane, at, kind, from, to, out);
    };
    if (e3 != 0) {
        const double pole = -e2 / e3;
        if (e1 * e2 - e0 * e3 == 0) {
            // Two lines: x at the pole and y = -e1 / e3.
            if (pole >= rect.min1 && pole <= rect.max1)
                vertical(pole);
            const double yLine = -e1 / e3;
            const auto at = [yLine, omega, &accept](double t, BoundaryPoint& p) {
                p = {omega, t, yLine};
                return accept(p);
            };
            TraceCurve(plane, at, kind, rect.min1, rect.max1, out);
            return;
        }
        if (pole > rect.min1 && pole < rect.max1) {
            graph(rect.min1, pole);
            graph(pole, rect.max1);
        } else {
            graph(rect.min1, rect.max1);
        }
    } else if (e2 != 0) {
        graph(rect.min1, rect.max1);
    } else if (e1 != 0) {
        vertical(-e0 / e1);
    }
}

// The curves of W > 0: the two equations Re = a0 + a1 x + a2 y + a3 x y = 0 and
// Im / W = b0 + b1 x + b2 y + b3 x y = 0, with a_i and b_i polynomials in u = W^2.
class ComplexCurves {
  public:
    ComplexCurves(const Terms& terms, int degree, double frequencyScale)
        : frequencyScale_(frequencyScale) {
        for (std::size_t m = 0; m < 4; ++m) {
            a_[m] = EvenPart(terms[m], degree);
            b_[m] = OddPart(terms[m], degree);
            aSize_[m] = Absolute(a_[m]);
            bSize_[m] = Absolute(b_[m]);
        }
    }

    // Whether D(jW; x, y) vanishes beside the sum of the sizes of its terms.
    bool OnAxis(double w, double x, double y) const {
        const double u = w * w;
        std::array<double, 4> a{};
        std::array<double, 4> b{};
        for (std::size_t m = 0; m < 4; ++m) {
            a[m] = Evaluate(a_[m], u);
            b[m] = Evaluate(b_[m], u);
        }
        return OnAxis(w, x, y, a, b);
    }
    // The same with the equations' coefficients at W already evaluated.
    bool OnAxis(double w, double x, double y, const std::array<double, 4>& a,
                const std::array<double, 4>& b) const {
        const double u = w * w;
        const std::array<double, 4> factor = {1, x, y, x * y};
        double re = 0;
        double im = 0;
        double size = 0;
        for (std::size_t m = 0; m < 4; ++m) {
            re += factor[m] * a[m];
            im += factor[m] * b[m];
            size += std::fabs(factor[m]) * (Evaluate(aSize_[m], u) + w * Evaluate(bSize_[m], u));
        }
        return std::hypot(re, w * im) <= kAcceptedResidual * size;
    }

    // Whether Re and Im / W are proportional at every frequency (no curve of their own).
    bool AlwaysSingular() const {
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < 4; ++j) {
                const Minor m = MakeMinor(a_, b_, i, j);
                if (!Negligible(m.value, m.scale))
                    return false;
            }
        }
        return true;
    }

    // The frequencies (as u) where the solutions change their number or pass through
    // infinity, and where the two equations become one.
    std::vector<double> CriticalPoints() const {
        const Minor a = MakeMinor(a_, b_, 2, 3);
        const Minor c = MakeMinor(a_, b_, 0, 1);
        const UPoly b =
            Combine(MakeMinor(a_, b_, 0, 3).value, 1, MakeMinor(a_, b_, 1, 2).value, -1);
        const UPoly discriminant = Combine(Multiply(b, b), 1, Multiply(a.value, c.value), -4);
        const double unit = frequencyScale_ * frequencyScale_;
        std::vector<double> points;
        for (const UPoly* p : {&a.value, &b, &discriminant}) {
            const std::vector<double> roots = PositiveRealRoots(*p, unit);
            points.insert(points.end(), roots.begin(), roots.end());
        }
        return points;
    }

    // The frequencies (as u) at which the equations are proportional: there a whole curve of
    // (x, y) has the roots +-jW.
    std::vector<double> SingularPoints() const {
        std::vector<Minor> minors;
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < 4; ++j)
                minors.push_back(MakeMinor(a_, b_, i, j));
        }
        // Every singular frequency is a root of each minor: those of the lowest one that does
        // not vanish, kept where all the others vanish too.
        const Minor* lowest = nullptr;
        for (const Minor& m : minors) {
            if (!Negligible(m.value, m.scale) && (!lowest || m.value.size() < lowest->value.size()))
                lowest = &m;
        }
        std::vector<double> singular;
        if (!lowest)
            return singular;
        for (double u : PositiveRealRoots(lowest->value, frequencyScale_ * frequencyScale_)) {
            const bool all = std::all_of(minors.begin(), minors.end(), [u](const Minor& m) {
                return std::fabs(Evaluate(m.value, u)) <= kSingularTolerance * Evaluate(m.scale, u);
            });
            if (all)
                singular.push_back(u);
        }
        return singular;
    }

    // The bilinear equation that stands for both at a singular frequency: the larger of the two.
    std::array<double, 4> SingularEquation(double u) const {
        std::array<double, 4> re{};
        std::array<double, 4> im{};
        double sizeRe = 0;
        double sizeIm = 0;
        const double w = std::sqrt(u);
        for (std::size_t m = 0; m < 4; ++m) {
            re[m] = Evaluate(a_[m], u);
            im[m] = Evaluate(b_[m], u);
            sizeRe += std::fabs(re[m]);
            sizeIm += std::fabs(im[m]) * w;
        }
        return sizeRe >= sizeIm ? re : im;
    }

    // The solution of label +1 or -1 at u; false where there is none.
    bool Solve(double u, int label, double& x, double& y) const {
        std::array<double, 4> a{};
        std::array<double, 4> b{};
        for (std::size_t m = 0; m < 4; ++m) {
            a[m] = Evaluate(a_[m], u);
            b[m] = Evaluate(b_[m], u);
        }
        const double qa = a[2] * b[3] - a[3] * b[2];
        const double qb = a[0] * b[3] + a[2] * b[1] - a[3] * b[0] - a[1] * b[2];
        const double qc = a[0] * b[1] - a[1] * b[0];
        double disc = qb * qb - 4 * qa * qc;
        if (disc < 0) {
            if (disc < -kDiscriminantTolerance * (qb * qb + 4 * std::fabs(qa * qc)))
                return false;
            disc = 0;
        }
        const double root = std::sqrt(disc);
        // (-qb + root) / 2qa for +1, (-qb - root) / 2qa for -1, each in the form that does not
        // cancel.
        double plus = 0;
        double minus = 0;
        if (qb >= 0) {
            const double q = -(qb + root) / 2;
            minus = q / qa;
            plus = q != 0 ? qc / q : (qa != 0 ? 0 : std::numeric_limits<double>::infinity());
        } else {
            const double q = (-qb + root) / 2;
            plus = q / qa;
            minus = qc / q;
        }
        y = label > 0 ? plus : minus;
        if (!std::isfinite(y))
            return false;
        // x from the equation whose factor of x is the larger beside its size.
        const double factorRe = a[1] + a[3] * y;
        const double factorIm = b[1] + b[3] * y;
        const double sizeRe = std::fabs(a[1]) + std::fabs(a[3] * y) + 1e-300;
        const double sizeIm = std::fabs(b[1]) + std::fabs(b[3] * y) + 1e-300;
        if (std::fabs(factorRe) / sizeRe >= std::fabs(factorIm) / sizeIm)
            x = -(a[0] + a[2] * y) / factorRe;
        else
            x = -(b[0] + b[2] * y) / factorIm;
        if (!std::isfinite(x))
            return false;
        Polish(a, b, x, y);
        return OnAxis(std::sqrt(u), x, y, a, b);
    }

  private:
    // One Newton step on both equations, kept when it brings them nearer zero.
    static void Polish(const std::array<double, 4>& a, const std::array<double, 4>& b, double& x,
                       double& y) {
        const auto residual = [&](double px, double py) {
            const double re = a[0] + a[1] * px + a[2] * py + a[3] * px * py;
            const double im = b[0] + b[1] * px + b[2] * py + b[3] * px * py;
            const double sizeRe = std::fabs(a[0]) + std::fabs(a[1] * px) + std::fabs(a[2] * py) +
                                  std::fabs(a[3] * px * py);
            const double sizeIm = std::fabs(b[0]) + std::fabs(b[1] * px) + std::fabs(b[2] * py) +
                                  std::fabs(b[3] * px * py);
            return std::array<double, 4>{re, im, sizeRe, sizeIm};
        };
        const auto size = [](const std::array<double, 4>& r) {
            return std::max(r[2] > 0 ? std::fabs(r[0]) / r[2] : 0.0,
                            r[3] > 0 ? std::fabs(r[1]) / r[3] : 0.0);
        };
        const auto r = residual(x, y);
        const double j11 = a[1] + a[3] * y;
        const double j12 = a[2] + a[3] * x;
        const double j21 = b[1] + b[3] * y;
        const double j22 = b[2] + b[3] * x;
        const double det = j11 * j22 - j12 * j21;
        if (det == 0 || !std::isfinite(det))
            return;
        const double nx = x - (r[0] * j22 - r[1] * j12) / det;
        const double ny = y - (j11 * r[1] - j21 * r[0]) / det;
        if (std::isfinite(nx) && std::isfinite(ny) && size(residual(nx, ny)) < size(r)) {
            x = nx;
            y = ny;
        }
    }

    std::array<UPoly, 4> a_;
    std::array<UPoly, 4> b_;
    std::array<UPoly, 4> aSize_;
    std::array<UPoly, 4> bSize_;
    double frequencyScale_;
};

// Where the roots of the polynomial at the rectangle's centre lie in the mean: the modulus of
// their geometric mean, from the constant and the leading coefficient's magnitudes.
double FrequencyScale(const Terms& t, int degree, const ParamRectangle& rect) {
    const double x = (rect.min1 + rect.max1) / 2;
    const double y = (rect.min2 + rect.max2) / 2;
    const auto magnitude = [&](int k) {
        const auto i = static_cast<std::size_t>(k);
        return std::fabs(t[0][i]) + std::fabs(x * t[1][i]) + std::fabs(y * t[2][i]) +
               std::fabs(x * y * t[3][i]);
    };
    int low = 0;
    while (low < degree && magnitude(low) == 0)
        ++low;
    int high = degree;
    while (high > low && magnitude(high) == 0)
        --high;
    if (high == low)
        return 1;
    const double scale = std::pow(magnitude(low) / magnitude(high), 1.0 / (high - low));
    return std::isfinite(scale) && scale > 1e-100 && scale < 1e100 ? scale : 1;
}

double Distance(const BoundaryPoint& a, const BoundaryPoint& b, const ParamRectangle& rect) {
    return std::max(std::fabs(a.x - b.x) / (rect.max1 - rect.min1),
                    std::fabs(a.y - b.y) / (rect.max2 - rect.min2));
}

// Pieces of one curve that meet end to end (at a turn, where the two solutions meet, or at a
// frequency that only split the tracing) become one branch.
void JoinBranches(std::vector<BoundaryBranch>& branches, const ParamRectangle& rect) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < branches.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < branches.size() && !joined; ++j) {
                BoundaryBranch& a = branches[i];
                BoundaryBranch& b = branches[j];
                if (a.kind != b.kind)
                    continue;
                const auto near = [&rect](const BoundaryPoint& p, const BoundaryPoint& q) {
                    return Distance(p, q, rect) <= kJoinDistance;
                };
                if (near(a.points.back(), b.points.back())) {
                    std::reverse(b.points.begin(), b.points.end());
                } else if (near(a.points.front(), b.points.front())) {
                    std::reverse(a.points.begin(), a.points.end());
                } else if (near(a.points.front(), b.points.back())) {
                    std::swap(a, b);
                } else if (!near(a.points.back(), b.points.front())) {
                    continue;
                }
                a.points.insert(a.points.end(), b.points.begin() + 1, b.points.end());
                branches.erase(branches.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

void TraceComplex(const Plane& plane, const ParamRectangle& rect, const Terms& terms, int degree,
                  std::vector<BoundaryBranch>& out) {
    const double scale = FrequencyScale(terms, degree, rect);
    const ComplexCurves curves(terms, degree, scale);
    if (curves.AlwaysSingular())
        return;
    // The curve is followed along the angle theta of W = scale * tan(theta), which brings the
    // whole half-line of frequencies into a finite stretch.
    std::vector<double> cuts = {std::atan(kLowestFrequency), std::atan(kHighestFrequency)};
    for (double u : curves.CriticalPoints()) {
        const double theta = std::atan(std::sqrt(u) / scale);
        if (theta > cuts[0] && theta < cuts[1])
            cuts.push_back(theta);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<BoundaryBranch> pieces;
    for (int label : {+1, -1}) {
        const auto at = [&curves, scale, label](double theta, BoundaryPoint& p) {
            const double w = scale * std::tan(theta);
            p.omega = w;
            return std::isfinite(w) && w > 0 && curves.Solve(w * w, label, p.x, p.y);
        };
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            TraceCurve(plane, at, BoundaryKind::Complex, cuts[i], cuts[i + 1], pieces);
    }
    for (double u : curves.SingularPoints()) {
        const double w = std::sqrt(u);
        TraceBilinearCurve(
            plane, rect, curves.SingularEquation(u), w, BoundaryKind::Complex,
            [&curves, w](const BoundaryPoint& p) { return curves.OnAxis(w, p.x, p.y); }, pieces);
    }
    JoinBranches(pieces, rect);
    out.insert(out.end(), pieces.begin(), pieces.end());
}

std::array<double, 4> CoefficientOf(const Terms& t, int k) {
    const auto i = static_cast<std::size_t>(k);
    return {t[0][i], t[1][i], t[2][i], t[3][i]};
}

}  // namespace

std::vector<BoundaryBranch> TraceExactBoundary(const BilinearCharPoly& form,
                                               const BoundaryRequest& request) {
    std::vector<BoundaryBranch> branches;
    const ParamRectangle& rect = request.rect;
    if (!(rect.max1 > rect.min1) || !(rect.max2 > rect.min2) ||
        !std::isfinite(rect.max1 - rect.min1) || !std::isfinite(rect.max2 - rect.min2) ||
        !(request.resolution > 0)) {
        return branches;
    }
    const Terms terms = AscendingTerms(form);
    int degree = form.degree;
    while (degree > 0 && CoefficientOf(terms, degree) == std::array<double, 4>{})
        --degree;
    const Plane plane(request);
    if (degree > 0)
        TraceComplex(plane, rect, terms, degree, branches);
    std::vector<BoundaryBranch> real;
    TraceBilinearCurve(plane, rect, CoefficientOf(terms, 0), 0, BoundaryKind::Real, {}, real);
    JoinBranches(real, rect);
    branches.insert(branches.end(), real.begin(), real.end());
    if (degree > 0) {
        std::vector<BoundaryBranch> infinite;
        TraceBilinearCurve(plane, rect, CoefficientOf(terms, degree), 0, BoundaryKind::Infinite, {},
                           infinite);
        JoinBranches(infinite, rect);
        branches.insert(branches.end(), infinite.begin(), infinite.end());
    }
    return branches;
}

double BoundaryResidual(const BilinearCharPoly& form, BoundaryKind kind, const BoundaryPoint& p) {
    const auto coefficient = [&](int i) {
        return form.c0[i] + p.x * form.c1[i] + p.y * form.c2[i] + p.x * p.y * form.c12[i];
    };
    const auto magnitude = [&](int i) {
        return std::fabs(form.c0[i]) + std::fabs(p.x * form.c1[i]) + std::fabs(p.y * form.c2[i]) +
               std::fabs(p.x * p.y * form.c12[i]);
    };
    if (kind == BoundaryKind::Infinite) {
        int lead = 1;
        while (lead <= form.degree && form.c0[lead] == 0 && form.c1[lead] == 0 &&
               form.c2[lead] == 0 && form.c12[lead] == 0) {
            ++lead;
        }
        const double size = magnitude(lead);
        return size > 0 ? std::fabs(coefficient(lead)) / size : 0;
    }
    std::complex<double> value = 0;
    double size = 0;
    const std::complex<double> s(0, p.omega);
    for (int i = 1; i <= form.degree + 1; ++i) {
        value = value * s + coefficient(i);
        size = size * p.omega + magnitude(i);
    }
    return size > 0 ? std::abs(value) / size : 0;
}

}  // namespace vorelin
