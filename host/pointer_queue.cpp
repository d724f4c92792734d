#include "host/pointer_queue.h"

namespace vorelin {

void PointerQueue::Push(const PointerEvent& event) {
    // Only the latest position of a movement matters.
    if (event.action == PointerAction::Move && !events_.empty() &&
        events_.back().action == PointerAction::Move) {
        events_.back() = event;
        return;
    }
    if (events_.size() < kLimit)
        events_.push_back(event);
}

PointerEvent PointerQueue::Pop() {
    const PointerEvent event = events_.front();
    events_.pop_front();
    return event;
}

}  // namespace vorelin
