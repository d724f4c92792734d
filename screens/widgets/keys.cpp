/*
 * Reads one key from the host, taking a second byte when the first is KeyByte::Extended.
 */
#include "screens/widgets/keys.h"

namespace vorelin {

Key ReadKey(Host& host) {
    const int first = host.ReadKey();
    if (first == static_cast<int>(KeyByte::Extended)) {
        return Key{true, static_cast<std::uint8_t>(host.ReadKey())};
    }
    return Key{false, static_cast<std::uint8_t>(first)};
}

}  // namespace vorelin
