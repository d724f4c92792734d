#include "host/desktop/key_buffer.h"

namespace vorelin {

bool KeyBuffer::Push(const std::vector<std::uint8_t>& bytes) {
    if (bytes_.size() + bytes.size() > limit_)
        return false;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

void KeyBuffer::OnKeyDown(const TranslatedKey& key) {
    keypadDigit_ = key.keypadDigit;
    keypadBytes_ = 0;
    if (key.action == KeyAction::Deliver && Push(key.bytes) && key.keypadDigit != 0)
        keypadBytes_ = key.bytes.size();
}

void KeyBuffer::OnText(std::string_view utf8) {
    const char digit = keypadDigit_;
    const std::size_t movement = keypadBytes_;
    keypadDigit_ = 0;
    keypadBytes_ = 0;
    if (digit != 0 && utf8.size() == 1 && utf8[0] == digit) {
        // NumLock is on: the digit, not the movement. Once the program has read the movement
        // the digit is dropped, so one key press never gives both.
        if (movement == 0)
            return;
        bytes_.erase(bytes_.end() - static_cast<std::ptrdiff_t>(movement), bytes_.end());
    }
    Push(TranslateTextInput(utf8));
}

std::uint8_t KeyBuffer::Pop() {
    const std::uint8_t byte = bytes_.front();
    bytes_.pop_front();
    // The movement bytes are leaving the back only when nothing else is behind them.
    if (keypadBytes_ > bytes_.size())
        keypadBytes_ = 0;
    return byte;
}

void KeyBuffer::Unread(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.begin(), bytes.begin(), bytes.end());
}

}  // namespace vorelin
