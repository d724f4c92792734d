#pragma once

// A headless host for screen tests that runs a check whenever the program waits for a key, so a
// test can look at the shown page at each wait.

#include <functional>

#include "host/headless_host.h"

namespace vorelin::screen_test {

class WatchingHost : public HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    std::function<void()> onWait;
    int ReadKey() override {
        if (onWait)
            onWait();
        return HeadlessHost::ReadKey();
    }
};

}  // namespace vorelin::screen_test
