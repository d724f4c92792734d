/*
 * Checks a queue of mouse events that merges consecutive movements and holds at most kLimit
 * events. Each test pushes a sequence, then empties the queue and compares what comes out, in
 * order, with what should have survived.
 */
#include "host/pointer_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorelin {
namespace {

std::vector<PointerEvent> Drain(PointerQueue& queue) {
    std::vector<PointerEvent> events;
    while (!queue.Empty())
        events.push_back(queue.Pop());
    return events;
}

TEST(PointerQueueTest, RunOfMovementsKeepsItsLatestPositionAndTheOrderOfTheRest) {
    PointerQueue queue;
    queue.Push({PointerAction::Move, 1, 1, 0});
    queue.Push({PointerAction::Move, 2, 2, 0});
    // A click ends the run of movements, so the later moves to 3 and 4 merge with each other and
    // not with the one at 2. Seven pushes leave five events.
    queue.Push({PointerAction::Click, 2, 2, 0});
    queue.Push({PointerAction::Move, 3, 3, 0});
    queue.Push({PointerAction::Move, 4, 4, 0});
    queue.Push({PointerAction::Wheel, 4, 4, -2});
    queue.Push({PointerAction::RightClick, 4, 4, 0});
    const std::vector<PointerEvent> expected = {{PointerAction::Move, 2, 2, 0},
                                                {PointerAction::Click, 2, 2, 0},
                                                {PointerAction::Move, 4, 4, 0},
                                                {PointerAction::Wheel, 4, 4, -2},
                                                {PointerAction::RightClick, 4, 4, 0}};
    EXPECT_EQ(Drain(queue), expected);
}

TEST(PointerQueueTest, FullQueueDropsNewEventsButStillFollowsTheLastMovement) {
    PointerQueue queue;
    // Clicks fill all places but one, which the movement after the loop takes.
    for (int i = 0; i < static_cast<int>(PointerQueue::kLimit) - 1; ++i)
        queue.Push({PointerAction::Click, i, 0, 0});
    queue.Push({PointerAction::Move, 100, 0, 0});
    queue.Push({PointerAction::Click, 200, 0, 0});  // dropped: the queue is full
    // The dropped click left nothing behind, so the movement to 100 is still last and can be
    // overwritten without needing a free place.
    queue.Push({PointerAction::Move, 300, 5, 0});   // replaces the waiting movement
    const std::vector<PointerEvent> events = Drain(queue);
    ASSERT_EQ(events.size(), PointerQueue::kLimit);
    EXPECT_EQ(events.front(), (PointerEvent{PointerAction::Click, 0, 0, 0}));
    EXPECT_EQ(events.back(), (PointerEvent{PointerAction::Move, 300, 5, 0}));
}

}  // namespace
}  // namespace vorelin
