// Flood fill: the 4-connected region of the seed's colour, filled span by span with a stack of
// spans that grows as far as the region needs.

#include <algorithm>
#include <vector>

#include "graphics/kernel_impl.h"

namespace vorelin {

namespace {

struct Span {
    int left;
    int row;
    int length;
};

}  // namespace

void KernelImpl::FloodFill(int x, int y) {
    if (!InPage(read_, x, y))
        return;
    const int seed = ReadPixel(read_, x, y);
    // Filled pixels must never keep the seed colour, or the search would find them again.
    if (!patterned_ && seed == colour_)
        return;
    if (patterned_ &&
        std::find(fillPattern_.begin(), fillPattern_.end(), seed) != fillPattern_.end()) {
        return;
    }
    // The region is searched and filled in the write page.
    if (!InPage(write_, x, y) || ReadPixel(write_, x, y) != seed)
        return;
    TouchWritePage();

    const int rows = write_.lines;
    ResetSpanTables(rows);
    auto isSeed = [&](int px, int row) { return ReadPixel(write_, px, row) == seed; };
    std::vector<Span> stack;
    // Finds the run of seed-coloured pixels through (px, row), records it as the row's latest
    // span and pushes it; returns its right end.
    auto pushRun = [&](int px, int row) {
        int left = px;
        while (left > 0 && isSeed(left - 1, row))
            --left;
        int right = px;
        while (right < width_ - 1 && isSeed(right + 1, row))
            ++right;
        spanLeft_[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(left);
        spanRight_[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(right);
        stack.push_back(Span{left, row, right - left + 1});
        return right;
    };

    pushRun(x, y);
    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        if (!isSeed(span.left, span.row))
            continue;  // filled through an earlier copy of it
        const int right = span.left + span.length - 1;
        FillSpan(span.row, span.left, right, WriteMode::Replace, kAllPlanes, false);
        for (const int row : {span.row - 1, span.row + 1}) {
            if (row < 0 || row >= rows)
                continue;
            const auto r = static_cast<std::size_t>(row);
            for (int px = span.left; px <= right; ++px) {
                // A pixel inside the row's latest recorded span belongs to a span still waiting.
                if (px >= spanLeft_[r] && px <= spanRight_[r])
                    continue;
                if (isSeed(px, row))
                    px = pushRun(px, row);
            }
        }
    }
}

}  // namespace vorelin
