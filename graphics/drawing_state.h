#pragma once

// A scope that gives the drawing state back: whatever the drawing inside it sets, the write
// mode, colour, text background and pages are as they were when it ends.

#include "graphics/kernel.h"

namespace vorelin {

// Sets a saved state again through the application's calls.
void RestoreDrawingState(GraphicsKernel& k, const DrawingState& state);

class DrawingStateGuard {
  public:
    explicit DrawingStateGuard(GraphicsKernel& k) : k_(k), saved_(k.CurrentDrawingState()) {}
    ~DrawingStateGuard() { RestoreDrawingState(k_, saved_); }
    DrawingStateGuard(const DrawingStateGuard&) = delete;
    DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

    const DrawingState& Saved() const { return saved_; }

  private:
    GraphicsKernel& k_;
    const DrawingState saved_;
};

}  // namespace vorelin
