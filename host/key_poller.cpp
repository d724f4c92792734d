#include "host/key_poller.h"

namespace vorelin {

bool KeyPoller::Poll() {
    while (host_.KeyWaiting()) {
        const int key = host_.ReadKey();
        if (key == static_cast<int>(KeyByte::Esc))
            return true;
        // An extended key's scan code is discarded with it, so it is never taken for a key.
        if (key == static_cast<int>(KeyByte::Extended) && host_.KeyWaiting())
            host_.ReadKey();
    }
    return false;
}

}  // namespace vorelin
