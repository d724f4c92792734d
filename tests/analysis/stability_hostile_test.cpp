// The stability region under rectangles a person can type: at the ends of the double range,
// with steps far below the rectangle's size or above it. The scan and the trace report finite
// points only, and answer Esc at once however long they would otherwise run.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/boundary_trace.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

// Counts key tests and points; from the given key test on, answers Esc.
class EscAfter : public TraceSink {
  public:
    explicit EscAfter(long escAt) : escAt_(escAt) {}
    void ShowPoint(double p1, double p2) override { Point(p1, p2); }
    void StartBorder(double p1, double p2) override { Point(p1, p2); }
    void BorderTo(double p1, double p2) override { Point(p1, p2); }
    KeyTest StopRequested() override {
        ++keyTests;
        if (keyTests >= escAt_) {
            ++escsAnswered;
            return KeyTest::Esc;
        }
        return KeyTest::NoKey;
    }
    long keyTests = 0;
    long points = 0;
    long notFinite = 0;
    long escsAnswered = 0;

  private:
    void Point(double p1, double p2) {
        ++points;
        if (!std::isfinite(p1) || !std::isfinite(p2))
            ++notFinite;
    }
    long escAt_;
};

TEST(StabilityHostile, RectanglesAtTheEndsOfTheRangeGiveFinitePointsAndAnswerEsc) {
    // 1 / (p^3 + a p^2 + b p + 1): a and b the bound coefficients.
    const SchemeModel model =
        testing::Model("input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1 1 1");
    // Min below max in both and a step above 0, as the screen takes them; `traced` says
    // whether the walk around them stays within the range of double (the screen refuses the
    // others with message 10 or 12).
    const struct {
        ParamRectangle rect;
        bool traced;
    } cases[] = {
        {{0.05, 3.05, 0.05, 3.05, 0.05}, true},
        {{-1.7e308, 1.7e308, -1.7e308, 1.7e308, 1}, false},  // max - min overflows
        {{-8e307, 8e307, -8e307, 8e307, 1e300}, true},
        {{-8e307, 8e307, -8e307, 8e307, 1e307}, true},
        {{1e308, 1.7e308, 0, 1, 1e308}, false},  // the trace would step past the range
        {{0, 1, 0, 1, 5e-324}, true},
        {{0, 1, 0, 1, 1e300}, true},
        {{1e300, 1.0000001e300, 1e300, 1.0000001e300, 1e290}, true},
        {{-1e-300, 1e-300, -1e-300, 1e-300, 1e-310}, true},
        {{1e15, 1e15 + 4, 0, 4, 1}, true},
        {{0, 3, 0, 3, 1.7976931348623157e308}, false},
    };
    constexpr long kEscAt = 200000;
    constexpr double kSecondsBound = 30;
    long pointsInAll = 0;
    int traced = 0;
    for (const auto& c : cases) {
        const ParamRectangle& rect = c.rect;
        const std::string what = std::to_string(rect.min1) + ".." + std::to_string(rect.max1) +
                                 " step " + std::to_string(rect.step);
        ASSERT_EQ(TraceStaysInRange(rect), c.traced) << what;
        if (!c.traced)
            continue;
        ++traced;
        const auto start = std::chrono::steady_clock::now();
        StabilityEvaluator evaluator(model, testing::DenOfBlock(1, 3), testing::DenOfBlock(1, 2),
                                     rect);
        EscAfter sink(kEscAt);
        const TraceOutcome outcome = TraceBoundary(
            rect, [&evaluator](double a, double b) { return evaluator.Stable(a, b); }, sink);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LE(seconds, kSecondsBound) << what;
        EXPECT_EQ(sink.notFinite, 0) << what;
        // A run still going at the Esc ends on it.
        if (sink.escsAnswered > 0) {
            EXPECT_EQ(outcome.end, TraceEnd::Esc) << what;
            EXPECT_EQ(sink.escsAnswered, 1) << what;
        }
        pointsInAll += sink.points;
    }
    std::cout << traced << " rectangles traced, " << pointsInAll << " points\n";
}

}  // namespace
}  // namespace vorelin
