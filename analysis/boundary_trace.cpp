#include "analysis/boundary_trace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorelin {

namespace {

struct Vertex {
    double x = 0;
    double y = 0;
    bool stable = false;
};

constexpr long kStepsBeforeClosing = 10;
constexpr int kClosedAt = 3;

// Vertices reached by mirroring carry rounding: one meant to lie on an edge may come out a
// hair beyond it, and still counts as on it.
bool InsideOrOnEdge(const ParamRectangle& r, double x, double y) {
    const double slack = r.step * 1e-6;
    return x >= r.min1 - slack && x <= r.max1 + slack && y >= r.min2 - slack && y <= r.max2 + slack;
}

class Tracer {
  public:
    Tracer(const ParamRectangle& rect, const StabilityTest& stable, TraceSink& sink)
        : r_(rect), h_(rect.step), stable_(stable), sink_(sink) {}

    TraceOutcome Run() {
        TraceOutcome outcome;
        outcome.end = Scan();
        if (outcome.end == TraceEnd::Closed)
            outcome.end = Trace(outcome.traceSteps);
        if (lastKey_ == KeyTest::NoKey)
            outcome.fill = ChooseSeed();
        return outcome;
    }

  private:
    // A vertex outside the rectangle counts as unstable, so the border of the stable region
    // runs along the edge wherever that region touches it. (Counting outside points as the
    // opposite of what they compute would carry the border on outside the rectangle where it
    // meets an edge, and a trace that followed it there would leave the region open.) Grid
    // points on the edge are inside, as the scan evaluated them.
    bool Flag(double x, double y) const { return InsideOrOnEdge(r_, x, y) && stable_(x, y); }

    bool SamePlace(const Vertex& u, const Vertex& v) const {
        return std::fabs(u.x - v.x) <= h_ / 4 && std::fabs(u.y - v.y) <= h_ / 4;
    }
    bool SameEdge(const Vertex& a, const Vertex& b, const Vertex& u, const Vertex& v) const {
        return (SamePlace(a, u) && SamePlace(b, v)) || (SamePlace(a, v) && SamePlace(b, u));
    }

    bool KeyEnds() {
        lastKey_ = sink_.StopRequested();
        return lastKey_ == KeyTest::Esc;
    }

    // Row by row from the top-left corner; Closed here means a change of stability was found
    // (b_ holds it, a_ and c_ the first triangle's other vertices).
    TraceEnd Scan() {
        double x = r_.min1;
        double y = r_.max2;
        const bool s0 = stable_(x, y);
        double prevX = x;
        double prevY = y;
        bool s = s0;
        for (;;) {
            prevX = x;
            prevY = y;
            x += h_;
            if (x >= r_.max1) {
                y -= h_;
                x = r_.min1;
            }
            if (y <= r_.min2)
                return TraceEnd::NoBorder;
            s = stable_(x, y);
            sink_.ShowPoint(x, y);
            if (KeyEnds())
                return TraceEnd::Esc;
            if (s != s0)
                break;
        }
        b_ = {x, y, s};
        const double rise = h_ * std::sqrt(3.0) / 2;
        if (x == r_.min1) {
            a_ = {x, y + h_, s0};
            c_ = {x + rise, y + h_ / 2, false};
        } else {
            a_ = {prevX, prevY, s0};
            c_ = {x - h_ / 2, y - rise, false};
        }
        c_.stable = Flag(c_.x, c_.y);
        return TraceEnd::Closed;
    }

    TraceEnd Trace(long& steps) {
        sink_.StartBorder((a_.x + b_.x) / 2, (a_.y + b_.y) / 2);
        const double sx = (a_.x + b_.x) / 2;
        const double sy = (a_.y + c_.y) / 2;
        steps = 1;
        int closing = 0;
        const Vertex startA = a_;
        const Vertex startB = b_;
        for (;;) {
            ++steps;
            if (closing != 0)
                ++closing;
            // The border leaves through the edge whose ends differ; the dropped vertex is
            // mirrored across it.
            Vertex dropped;
            if (a_.stable != c_.stable) {
                dropped = b_;
            } else {
                dropped = a_;
                a_ = b_;
            }
            b_ = c_;
            c_ = {a_.x + b_.x - dropped.x, a_.y + b_.y - dropped.y, false};
            const double cx = (std::min({a_.x, b_.x, c_.x}) + std::max({a_.x, b_.x, c_.x})) / 2;
            const double cy = (std::min({a_.y, b_.y, c_.y}) + std::max({a_.y, b_.y, c_.y})) / 2;
            c_.stable = Flag(c_.x, c_.y);

            const double mx = std::clamp((a_.x + b_.x) / 2, r_.min1, r_.max1);
            const double my = std::clamp((a_.y + b_.y) / 2, r_.min2, r_.max2);
            sink_.ShowPoint(mx, my);
            sink_.BorderTo(mx, my);
            if (KeyEnds())
                return TraceEnd::Esc;

            if (steps > kStepsBeforeClosing) {
                // Back on the first edge: from here the chain repeats itself. A border that
                // stays within one step of the start all the way round would otherwise keep
                // the closing count from ever running out.
                if (SameEdge(a_, b_, startA, startB))
                    return TraceEnd::Closed;
                if (closing == kClosedAt)
                    return TraceEnd::Closed;
                if (cy - r_.max2 > h_)
                    return TraceEnd::LeftUpwards;
                if (std::fabs(sx - cx) <= h_ && std::fabs(sy - cy) <= h_)
                    closing = 1;
            }
        }
    }

    // A test point two steps inside a corner lies outside the rectangle when the step exceeds
    // a quarter of a side; it then takes that side's middle, so the fill stays in the area.
    static double Inside(double value, double low, double high) {
        return value < low || value > high ? (low + high) / 2 : value;
    }

    FillSeed ChooseSeed() const {
        const double left = Inside(r_.min1 + 2 * h_, r_.min1, r_.max1);
        const double right = Inside(r_.max1 - 2 * h_, r_.min1, r_.max1);
        const double bottom = Inside(r_.min2 + 2 * h_, r_.min2, r_.max2);
        const double top = Inside(r_.max2 - 2 * h_, r_.min2, r_.max2);
        const std::array<FillSeed, 4> seeds = {{
            {1, right, top, false},
            {2, left, bottom, false},
            {3, left, top, false},
            {4, right, bottom, false},
        }};
        for (FillSeed seed : seeds) {
            if (stable_(seed.p1, seed.p2)) {
                seed.stable = true;
                return seed;
            }
        }
        return seeds[0];
    }

    const ParamRectangle& r_;
    const double h_;
    const StabilityTest& stable_;
    TraceSink& sink_;
    KeyTest lastKey_ = KeyTest::NoKey;
    Vertex a_, b_, c_;
};

}  // namespace

bool TraceStaysInRange(const ParamRectangle& rect) {
    // The trace leaves the rectangle by at most a little over one step (it ends when it wanders
    // further above) and the fill seeds lie two steps inside the corners; four steps leave room.
    constexpr double kStepsAround = 4;
    const double farthest = std::max(
        {std::fabs(rect.min1), std::fabs(rect.max1), std::fabs(rect.min2), std::fabs(rect.max2)});
    return std::isfinite(rect.max1 - rect.min1) && std::isfinite(rect.max2 - rect.min2) &&
           std::isfinite(farthest + kStepsAround * rect.step);
}

TraceOutcome TraceBoundary(const ParamRectangle& rect, const StabilityTest& stable,
                           TraceSink& sink) {
    return Tracer(rect, stable, sink).Run();
}

}  // namespace vorelin
