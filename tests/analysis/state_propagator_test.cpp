#include "analysis/state_propagator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorelin {
namespace {

// y[k] = row . Phi^(k+1) z in extended precision, one product at a time.
std::vector<long double> Reference(const std::vector<double>& phi, int order,
                                   const PaddedVector& row, PaddedVector z, std::size_t count) {
    const auto n = static_cast<std::size_t>(order);
    std::vector<long double> state(z.begin(), z.begin() + order);
    std::vector<long double> y;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<long double> next(n, 0.0L);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                next[i] += static_cast<long double>(phi[i * n + j]) * state[j];
        }
        state = next;
        long double value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value += static_cast<long double>(row[i]) * state[i];
        y.push_back(value);
    }
    return y;
}

// Runs long enough to go two steps at a time, with an odd one left over, and short ones that go
// step by step, at an even and an odd order.
TEST(StatePropagator, SamplesAsTheProductsOneAtATime) {
    for (const int order : {7, 12}) {
        const auto n = static_cast<std::size_t>(order);
        std::vector<double> phi(n * n);
        for (std::size_t i = 0; i < n * n; ++i)
            phi[i] = 0.31 * std::sin(1.7 * static_cast<double>(i) + 0.4) / std::sqrt(order);
        PaddedVector row{};
        PaddedVector start{};
        for (std::size_t i = 0; i < n; ++i) {
            row[i] = std::cos(0.9 * static_cast<double>(i));
            start[i] = 1 + 0.1 * static_cast<double>(i);
        }
        const StatePropagator propagator(phi, order);
        for (const std::size_t count : {std::size_t{3}, std::size_t{33}, std::size_t{100}}) {
            SCOPED_TRACE(testing::Message() << "order " << order << ", " << count << " values");
            PaddedVector z = start;
            std::vector<double> y(count);
            propagator.Sample(z, row, y);
            const std::vector<long double> reference = Reference(phi, order, row, start, count);
            long double largest = 0;
            for (const long double value : reference)
                largest = std::max(largest, std::fabs(value));
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_NEAR(y[k], static_cast<double>(reference[k]),
                            1e-13 * static_cast<double>(largest))
                    << "value " << k;
            // The state is left after the last value, as step by step.
            PaddedVector stepped = start;
            for (std::size_t k = 0; k < count; ++k)
                propagator.Advance(stepped);
            for (std::size_t i = 0; i < kMaxPaddedWidth; ++i)
                EXPECT_NEAR(z[i], stepped[i], 1e-13 * (1 + std::fabs(stepped[i]))) << i;
            EXPECT_NEAR(propagator.Dot(row, z), y.back(), 1e-13 * static_cast<double>(largest));
        }
    }
}

}  // namespace
}  // namespace vorelin
