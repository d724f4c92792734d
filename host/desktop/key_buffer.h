#pragma once

// The desktop window's typed-ahead key bytes. A keypad key that moves the cursor is followed by
// its digit as text input when NumLock is on; then the digit is what the person meant, so it
// replaces the movement, as long as the program has not taken the movement yet.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>

#include "host/desktop/key_translation.h"

namespace vorelin {

class KeyBuffer {
  public:
    explicit KeyBuffer(std::size_t limit) : limit_(limit) {}

    void OnKeyDown(const TranslatedKey& key);
    void OnText(std::string_view utf8);
    // Any other event: the text that may follow a keypad key comes right after it or not at all.
    void OnOtherEvent() { keypadDigit_ = 0; }

    bool Empty() const { return bytes_.empty(); }
    std::uint8_t Pop();
    // Bytes taken but not used go back in front, whatever the limit.
    void Unread(std::span<const std::uint8_t> bytes);

  private:
    bool Push(const std::vector<std::uint8_t>& bytes);

    std::size_t limit_;
    std::deque<std::uint8_t> bytes_;
    char keypadDigit_ = 0;         // the digit the last keypad movement key types with NumLock on
    std::size_t keypadBytes_ = 0;  // its movement bytes still at the back of the buffer
};

}  // namespace vorelin
