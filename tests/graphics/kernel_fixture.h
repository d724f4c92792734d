#pragma once

// A kernel in mode 1 and helpers to look at its pages as sets of coloured pixels.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "graphics/kernel.h"

namespace vorelin::testing {

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override { OpenGraphics(k, 1); }

    // The pixels of a page that are not colour 0 (within the rows given).
    PointSet Lit(int page = 0, int rows = 350) const {
        PointSet lit;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < k.Width(); ++x) {
                if (k.PagePixel(page, x, y) != 0)
                    lit.insert({x, y});
            }
        }
        return lit;
    }
    int CountColour(int page, int colour) const {
        int n = 0;
        for (int y = 0; y < k.Height(); ++y) {
            for (int x = 0; x < k.Width(); ++x)
                n += k.PagePixel(page, x, y) == colour;
        }
        return n;
    }
    std::vector<std::uint8_t> Snapshot() const {
        std::vector<std::uint8_t> all;
        for (const auto& plane : k.VideoMemory())
            all.insert(all.end(), plane.begin(), plane.end());
        return all;
    }
    void Op(KernelOp op, std::initializer_list<int> params, int count = 0) {
        KernelCommand c;
        c.op = static_cast<std::int16_t>(op);
        c.count = static_cast<std::int16_t>(count);
        std::size_t i = 0;
        for (const int v : params)
            c.p[i++] = static_cast<std::int16_t>(v);
        k.Execute(c);
        last = c;
    }

    GraphicsKernel k;
    KernelCommand last;
};

}  // namespace vorelin::testing
