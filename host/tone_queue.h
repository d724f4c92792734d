#pragma once

// Tone changes handed from the program's thread to the audio callback without locks: a ring of
// timed changes for one writer and one reader. Should the ring ever be full, the latest tone is
// still delivered, so the speaker never stays on after the program switched it off.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorelin {

struct ToneChange {
    double timeMs = 0;
    int hertz = 0;
};

class ToneQueue {
  public:
    // Writer side.
    void Push(ToneChange change) {
        latestHertz_.store(change.hertz, std::memory_order_relaxed);
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= kCapacity) {
            overflowed_.store(true, std::memory_order_release);
            return;
        }
        ring_[tail % kCapacity] = change;
        tail_.store(tail + 1, std::memory_order_release);
    }

    // Reader side: the oldest change if it happened at or before `untilMs`.
    std::optional<ToneChange> PopDue(double untilMs) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            if (overflowed_.exchange(false, std::memory_order_acq_rel)) {
                return ToneChange{untilMs, latestHertz_.load(std::memory_order_relaxed)};
            }
            return std::nullopt;
        }
        const ToneChange change = ring_[head % kCapacity];
        if (change.timeMs > untilMs)
            return std::nullopt;
        head_.store(head + 1, std::memory_order_release);
        return change;
    }

  private:
    static constexpr std::uint32_t kCapacity = 512;
    std::array<ToneChange, kCapacity> ring_{};
    std::atomic<std::uint32_t> head_{0};
    std::atomic<std::uint32_t> tail_{0};
    std::atomic<bool> overflowed_{false};
    std::atomic<int> latestHertz_{0};
};

}  // namespace vorelin
