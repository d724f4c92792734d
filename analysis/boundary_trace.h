#pragma once

// The border between stable and unstable points of a parameter rectangle: a row-by-row scan for
// the first change of stability, then a chain of equilateral triangles along the border, and
// the choice of the point from which one region is filled.

#include <functional>
#include <optional>

#include "analysis/stability_region.h"

namespace vorelin {

// What a key test found.
enum class KeyTest { NoKey, OtherKey, Esc };

// Where the trace reports what it does; points are in parameter values.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    // The point just evaluated by the scan, or the border point just reached by the trace.
    virtual void ShowPoint(double p1, double p2) = 0;
    // The border starts here (the pen is put down, nothing drawn).
    virtual void StartBorder(double p1, double p2) = 0;
    // A piece of the border from the previous border point to this one.
    virtual void BorderTo(double p1, double p2) = 0;
    // Asked after every scanned point and every trace step: whether a key was waiting (it is
    // taken) and whether it was Esc, which ends the computation there.
    virtual KeyTest StopRequested() = 0;
};

enum class TraceEnd {
    NoBorder,     // the scan found no change of stability
    Closed,       // the trace came round to its start
    LeftUpwards,  // the trace wandered more than one step above the rectangle
    Esc,
};

// The point to fill from: the first stable one of T1..T4 (each two steps inside a corner:
// top right, bottom left, top left, bottom right), else T1 filled as unstable.
struct FillSeed {
    int number = 1;  // 1..4
    double p1 = 0;
    double p2 = 0;
    bool stable = false;
};

struct TraceOutcome {
    TraceEnd end = TraceEnd::NoBorder;
    // No fill when the last key test found a key, Esc or another.
    std::optional<FillSeed> fill;
    long traceSteps = 0;
};

using StabilityTest = std::function<bool(double p1, double p2)>;

// Runs until the trace closes, leaves the rectangle upwards, or Esc; there is no step limit.
// Points of the trace outside the rectangle count as unstable, so the border of the stable
// region runs along the edge wherever that region touches it.
TraceOutcome TraceBoundary(const ParamRectangle& rect, const StabilityTest& stable,
                           TraceSink& sink);

// Whether every point the scan, the trace and the fill seeds can reach (a few steps around the
// rectangle at most) is a finite number, so that the rectangle can be traced at all.
bool TraceStaysInRange(const ParamRectangle& rect);

}  // namespace vorelin
