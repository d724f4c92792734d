#pragma once

#include <cstdint>

#include "host/host.h"

namespace vorelin {

// One key as the screens see it: an ordinary byte, or an extended key with its scan code.
struct Key {
    bool extended = false;
    std::uint8_t code = 0;

    bool Is(ScanCode scan) const { return extended && code == static_cast<std::uint8_t>(scan); }
    bool Is(KeyByte byte) const { return !extended && code == static_cast<std::uint8_t>(byte); }
    bool IsChar(char c) const { return !extended && code == static_cast<std::uint8_t>(c); }
};

// Reads one key (two bytes for an extended key). Throws QuitRequest as Host::ReadKey does.
Key ReadKey(Host& host);

}  // namespace vorelin
