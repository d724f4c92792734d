#pragma once

// Keys queued up front on a headless host, the way a person would press them.

#include <cstdint>
#include <functional>
#include <string_view>

#include "host/headless_host.h"
#include "host/host.h"

namespace vorelin::screen_test {

// Runs a screen on the queued keys: true when it returned by itself, false when it was still
// waiting once the keys ran out (the headless host then asks it to quit).
inline bool ReturnsByItself(const std::function<void()>& screen) {
    try {
        screen();
        return true;
    } catch (const QuitRequest&) {
        return false;
    }
}

// A base for the screen fixtures; the host may be a member of the fixture constructed after
// this base, since it is only used once the test runs.
class KeyTyping {
  public:
    explicit KeyTyping(HeadlessHost& host) : host_(host) {}

    void Press(ScanCode key, int times = 1) {
        for (int i = 0; i < times; ++i)
            host_.QueueKey({0, static_cast<std::uint8_t>(key)});
    }
    void Byte(std::uint8_t byte) { host_.QueueKey({byte}); }
    void Enter() { Byte(13); }
    void Esc() { Byte(27); }
    void Backspace() { Byte(8); }
    void Type(std::string_view text) {
        for (char c : text)
            Byte(static_cast<std::uint8_t>(c));
    }

  private:
    HeadlessHost& host_;
};

}  // namespace vorelin::screen_test
