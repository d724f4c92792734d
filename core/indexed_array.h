#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace vorelin {

// A fixed array indexed First..Last, so that code reads with the same indexes as the tables
// it works on (block 1..100, coefficient 1..6, ...). Out-of-range access is a programming error.
template <class T, int First, int Last>
class IndexedArray {
    static_assert(Last >= First);

  public:
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;
    static constexpr int kSize = Last - First + 1;

    constexpr T& operator[](int i) {
        assert(i >= First && i <= Last);
        return items_[static_cast<std::size_t>(i - First)];
    }
    constexpr const T& operator[](int i) const {
        assert(i >= First && i <= Last);
        return items_[static_cast<std::size_t>(i - First)];
    }
    static constexpr bool Contains(int i) { return i >= First && i <= Last; }

    constexpr void Fill(const T& value) { items_.fill(value); }
    constexpr auto begin() { return items_.begin(); }
    constexpr auto end() { return items_.end(); }
    constexpr auto begin() const { return items_.begin(); }
    constexpr auto end() const { return items_.end(); }

    friend constexpr bool operator==(const IndexedArray&, const IndexedArray&) = default;

  private:
    std::array<T, kSize> items_{};
};

}  // namespace vorelin
