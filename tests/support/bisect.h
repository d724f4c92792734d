#pragma once

// A root of a reference function the tests compute in extended precision.

#include <functional>

namespace vorelin::testing {

// The root of f in [lo, hi], where f changes sign, by 200 halvings: as exact as long double.
inline long double Bisect(const std::function<long double(long double)>& f, long double lo,
                          long double hi) {
    const bool rising = f(hi) > 0;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        ((f(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace vorelin::testing
