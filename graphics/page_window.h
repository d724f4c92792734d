#pragma once

#include <cstdint>

namespace vorelin {

// A page: where it starts in video memory, how many lines drawing may reach, and how many
// words ClearPage clears.
struct PageWindow {
    std::uint32_t start = 0;
    int lines = 0;
    int words = 0;
};

}  // namespace vorelin
