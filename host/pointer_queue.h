#pragma once

// The mouse events a host has received and the screens have not yet taken, as the desktop
// window and the page both keep them: a run of movements collapses to its latest position, and
// a full queue drops what comes rather than replaying it for ages.

#include <cstddef>
#include <deque>

#include "host/pointer.h"

namespace vorelin {

class PointerQueue {
  public:
    static constexpr std::size_t kLimit = 16;

    void Push(const PointerEvent& event);
    bool Empty() const { return events_.empty(); }
    // The oldest event; the queue must not be empty.
    PointerEvent Pop();

  private:
    std::deque<PointerEvent> events_;
};

}  // namespace vorelin
