#include "analysis/boundary_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/routh.h"
#include "core/text_model.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

struct Point {
    double x, y;
};

// Records what the trace reports; the key tests answer from a script (by the number of the
// test, counted from 1), and a runaway trace is ended with Esc after a large number of tests.
class RecordingSink : public TraceSink {
  public:
    std::function<KeyTest(long)> keys = [](long) { return KeyTest::NoKey; };
    std::vector<Point> shown;
    std::vector<Point> border;
    int starts = 0;
    long keyTests = 0;
    bool runaway = false;

    void ShowPoint(double p1, double p2) override { shown.push_back({p1, p2}); }
    void StartBorder(double p1, double p2) override {
        ++starts;
        border.push_back({p1, p2});
    }
    void BorderTo(double p1, double p2) override { border.push_back({p1, p2}); }
    KeyTest StopRequested() override {
        ++keyTests;
        if (keyTests > 1000000) {
            runaway = true;
            return KeyTest::Esc;
        }
        return keys(keyTests);
    }
};

bool InsideUnitCircle(double x, double y) {
    return x * x + y * y < 1;
}

double DistanceToUnitCircle(Point p) {
    return std::fabs(std::hypot(p.x, p.y) - 1);
}

TEST(TraceBoundary, FollowsAClosedBorderAllRound) {
    const ParamRectangle rect{-2, 2, -2, 2, 0.05};
    RecordingSink sink;
    const TraceOutcome outcome = TraceBoundary(rect, InsideUnitCircle, sink);
    ASSERT_FALSE(sink.runaway);
    EXPECT_EQ(outcome.end, TraceEnd::Closed);
    EXPECT_EQ(sink.starts, 1);
    ASSERT_GT(sink.border.size(), 100u);
    for (const Point& p : sink.border)
        EXPECT_LE(DistanceToUnitCircle(p), rect.step) << p.x << ' ' << p.y;
    // Every part of the circle is passed: each direction has a border point near it.
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double angle = degrees * 3.14159265358979 / 180;
        const Point on{std::cos(angle), std::sin(angle)};
        bool near = false;
        for (const Point& p : sink.border)
            near = near || std::hypot(p.x - on.x, p.y - on.y) <= 2 * rect.step;
        EXPECT_TRUE(near) << degrees;
    }
    // None of the four test points is inside: T1 is filled as unstable.
    ASSERT_TRUE(outcome.fill);
    EXPECT_FALSE(outcome.fill->stable);
    EXPECT_EQ(outcome.fill->number, 1);
    EXPECT_DOUBLE_EQ(outcome.fill->p1, 1.9);
    EXPECT_DOUBLE_EQ(outcome.fill->p2, 1.9);
}

TEST(TraceBoundary, ARegionTouchingTheEdgeIsClosedAlongIt) {
    const ParamRectangle rect{0, 1, 0, 1, 0.02};
    const struct {
        const char* what;
        StabilityTest stable;
        std::function<double(Point)> offLine;  // distance from the border inside the rectangle
        TraceEnd end;
    } cases[] = {
        // Met at the start of a row: round the lower region along three edges and back.
        {"stable below y = 0.4", [](double, double y) { return y < 0.4; },
         [](Point p) { return std::fabs(p.y - 0.4); }, TraceEnd::Closed},
        // Met in the top row: down the line, along the bottom, up the right edge and back
        // along the top.
        {"stable right of x = 0.3", [](double x, double) { return x > 0.3; },
         [](Point p) { return std::fabs(p.x - 0.3); }, TraceEnd::Closed},
        // Met at the start of a row, where the line leaves the left edge: the line beyond that
        // edge is no border, so the trace takes the line inside, not a way up outside.
        {"stable above y = 0.6 - 0.8 x", [](double x, double y) { return y > 0.6 - 0.8 * x; },
         [](Point p) { return std::fabs(p.y - 0.6 + 0.8 * p.x) / std::hypot(1.0, 0.8); },
         TraceEnd::Closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        const TraceOutcome outcome = TraceBoundary(rect, c.stable, sink);
        ASSERT_FALSE(sink.runaway);
        EXPECT_EQ(outcome.end, c.end);
        bool bottomEdge = false;
        int alongLine = 0;
        for (const Point& p : sink.border) {
            const bool onLine = c.offLine(p) <= rect.step;
            const bool onEdge = p.x <= rect.step || p.x >= 1 - rect.step || p.y <= rect.step ||
                                p.y >= 1 - rect.step;
            EXPECT_TRUE(onLine || onEdge) << p.x << ' ' << p.y;
            EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1);
            bottomEdge = bottomEdge || (p.y <= rect.step && p.x > 0.1 && p.x < 0.9);
            alongLine += onLine && !onEdge;
        }
        EXPECT_TRUE(bottomEdge);
        // The line is bordered across the rectangle, not only at the edges.
        EXPECT_GT(alongLine, 30);
        ASSERT_TRUE(outcome.fill);
        EXPECT_TRUE(outcome.fill->stable);
    }
}

// A small region by the top edge whose border runs round within one step of the start: the
// trace ends when it is back on its first edge.
TEST(TraceBoundary, ABorderRoundWithinOneStepOfTheStartEnds) {
    const ParamRectangle rect{-1.1360172452300512, 2.7275846984088163, -1.0550977263489763,
                              1.0288151563254582, 0.083628880489485122};
    const auto stable = [](double p, double q) {
        PolyCoefs den{};
        den[1] = 1;
        den[2] = p + q;
        den[3] = p * q - 1;
        den[4] = std::sin(3 * p) + q * 0.3;
        return RouthStable(den, 3);
    };
    RecordingSink sink;
    const TraceOutcome outcome = TraceBoundary(rect, stable, sink);
    ASSERT_FALSE(sink.runaway);
    EXPECT_EQ(outcome.end, TraceEnd::Closed);
    EXPECT_LT(outcome.traceSteps, 100);
    ASSERT_TRUE(outcome.fill);
}

// 1 / (p^3 + a p^2 + b p + 1), stable where ab > 1, met in the top row: on the way back along
// the top edge the mirrored vertices of that row lie on the edge only up to rounding, and still
// count as inside, so the trace turns down where it started and closes.
TEST(TraceBoundary, VerticesOnTheEdgeUpToRoundingCountAsOnIt) {
    const ParamRectangle rect{-0.027018569180975671, 4.3912526341338545, -1.1177884985475777,
                              0.63999358041740662, 0.0096409201452943467};
    const auto stable = [](double a, double b) {
        PolyCoefs den{};
        den[1] = 1;
        den[2] = a;
        den[3] = b;
        den[4] = 1;
        return RouthStable(den, 3);
    };
    RecordingSink sink;
    const TraceOutcome outcome = TraceBoundary(rect, stable, sink);
    ASSERT_FALSE(sink.runaway);
    EXPECT_EQ(outcome.end, TraceEnd::Closed);
    // Once round: the curve, the right edge and the top edge, each crossed about once.
    EXPECT_LT(outcome.traceSteps, 2000);
}

// The border of a scheme's stability region as the evaluator and the trace find it together:
// 1 / (p^3 + a p^2 + b p + 1) is stable exactly where a, b > 0 and ab > 1, so with a and b
// positive the border is the hyperbola b = 1 / a, closed along the right and top edges.
TEST(TraceBoundary, TheBorderOfAThirdOrderSchemeLiesOnItsHurwitzCurve) {
    const SchemeModel model =
        testing::Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1 1 1");
    const ParamRectangle rect{0.05, 3.05, 0.05, 3.05, 0.05};
    StabilityEvaluator evaluator(model, testing::DenOfBlock(1, 3), testing::DenOfBlock(1, 2), rect);
    RecordingSink sink;
    const TraceOutcome outcome = TraceBoundary(
        rect, [&evaluator](double a, double b) { return evaluator.Stable(a, b); }, sink);
    ASSERT_FALSE(sink.runaway);
    EXPECT_EQ(outcome.end, TraceEnd::Closed);
    auto offCurve = [](Point p) {
        double nearest = 1e9;
        for (double a = 0.25; a <= 4; a += 0.0005)
            nearest = std::min(nearest, std::hypot(p.x - a, p.y - 1 / a));
        return nearest;
    };
    int alongCurve = 0;
    for (const Point& p : sink.border) {
        const bool onCurve = offCurve(p) <= rect.step;
        const bool onEdge = p.x >= rect.max1 - rect.step || p.y >= rect.max2 - rect.step;
        EXPECT_TRUE(onCurve || onEdge) << p.x << ' ' << p.y;
        alongCurve += onCurve && !onEdge;
    }
    // The curve is followed from the top edge to the right one, not only met at its ends.
    for (double a = 0.4; a <= 3; a += 0.2) {
        bool near = false;
        for (const Point& p : sink.border)
            near = near || std::hypot(p.x - a, p.y - 1 / a) <= 2 * rect.step;
        EXPECT_TRUE(near) << a;
    }
    EXPECT_GT(alongCurve, 40);
    ASSERT_TRUE(outcome.fill);
    EXPECT_TRUE(outcome.fill->stable);
    EXPECT_EQ(outcome.fill->number, 1);
}

TEST(TraceBoundary, WithoutAChangeOfStabilityThereIsNoBorder) {
    const struct {
        const char* what;
        ParamRectangle rect;
        bool stable;
        long keyTests;  // one per scanned point
        double seedX, seedY;
    } cases[] = {
        // 3 points in the top row after the corner, then 4 in each row above the bottom one.
        {"all stable", {0, 1, 0, 1, 0.25}, true, 15, 0.5, 0.5},
        {"all unstable", {0, 1, 0, 1, 0.125}, false, 63, 0.75, 0.75},
        {"a step larger than both sides", {0, 1, 0, 2, 5}, true, 0, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        const bool stable = c.stable;
        const TraceOutcome outcome = TraceBoundary(
            c.rect, [stable](double, double) { return stable; }, sink);
        EXPECT_EQ(outcome.end, TraceEnd::NoBorder);
        EXPECT_TRUE(sink.border.empty());
        EXPECT_EQ(sink.keyTests, c.keyTests);
        ASSERT_TRUE(outcome.fill);
        EXPECT_EQ(outcome.fill->stable, c.stable);
        EXPECT_EQ(outcome.fill->number, 1);
        EXPECT_NEAR(outcome.fill->p1, c.seedX, 1e-12);
        EXPECT_NEAR(outcome.fill->p2, c.seedY, 1e-12);
    }
}

TEST(TraceBoundary, KeysDuringTheScanAndTheTrace) {
    const ParamRectangle rect{-2, 2, -2, 2, 0.1};
    // Key tests of the scan alone: the number of tests made when the border starts.
    long scanTests = 0;
    {
        RecordingSink sink;
        TraceBoundary(rect, InsideUnitCircle, sink);
        ASSERT_GT(sink.shown.size(), sink.border.size());
        scanTests = static_cast<long>(sink.shown.size() - (sink.border.size() - 1));
    }
    const struct {
        const char* what;
        std::function<KeyTest(long)> keys;
        TraceEnd end;
        bool started;
        bool filled;
        long lastTest;  // Esc ends the computation at the test that found it; 0 not checked
    } cases[] = {
        {"Esc in the scan", [](long n) { return n == 3 ? KeyTest::Esc : KeyTest::NoKey; },
         TraceEnd::Esc, false, false, 3},
        {"another key in the scan is read and passed over",
         [](long n) { return n == 3 ? KeyTest::OtherKey : KeyTest::NoKey; }, TraceEnd::Closed, true,
         true, 0},
        {"Esc in the trace",
         [scanTests](long n) { return n == scanTests + 5 ? KeyTest::Esc : KeyTest::NoKey; },
         TraceEnd::Esc, true, false, scanTests + 5},
        {"Esc at the first trace step",
         [scanTests](long n) { return n == scanTests + 1 ? KeyTest::Esc : KeyTest::NoKey; },
         TraceEnd::Esc, true, false, scanTests + 1},
        {"a key at every test: the trace closes unfilled", [](long) { return KeyTest::OtherKey; },
         TraceEnd::Closed, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        sink.keys = c.keys;
        const TraceOutcome outcome = TraceBoundary(rect, InsideUnitCircle, sink);
        ASSERT_FALSE(sink.runaway);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(sink.starts, c.started ? 1 : 0);
        EXPECT_EQ(outcome.fill.has_value(), c.filled);
        if (c.lastTest != 0) {
            EXPECT_EQ(sink.keyTests, c.lastTest);
            EXPECT_EQ(static_cast<long>(sink.shown.size()), c.lastTest);
        }
    }
}

TEST(TraceBoundary, OnlyTheFirstRegionMetIsTraced) {
    // Two discs; the scan from the top meets the upper one first.
    const ParamRectangle rect{-3, 3, -3, 3, 0.05};
    RecordingSink sink;
    const TraceOutcome outcome = TraceBoundary(
        rect,
        [](double x, double y) { return std::hypot(x, y - 1.5) < 1 || std::hypot(x, y + 1.5) < 1; },
        sink);
    EXPECT_EQ(outcome.end, TraceEnd::Closed);
    for (const Point& p : sink.border)
        EXPECT_LE(std::fabs(std::hypot(p.x, p.y - 1.5) - 1), rect.step);
}

}  // namespace
}  // namespace vorelin
