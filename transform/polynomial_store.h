#pragma once

// The polynomials of one transformation: 200 block slots (slot k the numerator of working block
// k, slot k + 100 its denominator) and a scratch slot of their own for intermediate products and
// quotients. Coefficients are in descending powers and nothing trims leading zeros.

#include <cstdint>

#include "core/indexed_array.h"
#include "core/state.h"

namespace vorelin {

struct Polynomial {
    PolyCoefs c;              // c[1] is the coefficient of s^degree, c[degree + 1] the constant
    std::int16_t degree = 0;  // 0..20; entries above degree + 1 are never read
};

inline constexpr int kScratchSlot = 0;
inline constexpr int kStoreSlots = 2 * kMaxBlocks;

class PolynomialStore {
  public:
    // The scratch slot and the slots of working blocks 1..blocks (numerators and denominators)
    // zero with degree 0, OrderOverflow 0. A transformation of `blocks` blocks touches no other
    // slot, so a store can serve one transformation after another.
    void Reset(int blocks = kMaxBlocks);

    Polynomial& operator[](int slot) { return slots_[slot]; }
    const Polynomial& operator[](int slot) const { return slots_[slot]; }

    // Slot k := the polynomial of a coefficient row (ascending powers), highest nonzero entry
    // first. An all-zero row gives the constant 0.
    void LoadRow(int k, const CoefRow& row);
    void SetConstant(int k, double c);
    // Slot z := slot x + r * slot y, constant terms aligned; z may be x or y.
    void AddScaled(int x, int y, int z, double r);
    // Slot z := slot x * slot y; z may be x or y. A degree above 20 sets OrderOverflow, leaves
    // slot z as it was and returns false.
    bool Multiply(int x, int y, int z);
    // Slot z := quotient of slot x by slot y (deg x >= deg y, z apart from x and y). Returns
    // whether the remainder is exactly zero; a zero leading divisor counts as inexact.
    bool Divide(int x, int y, int z);

    std::int16_t OrderOverflow() const { return orderOverflow_; }

  private:
    IndexedArray<Polynomial, kScratchSlot, kStoreSlots> slots_;
    std::int16_t orderOverflow_ = 0;
};

// Divides both polynomials (coefficients 1..degree + 1) by one power of ten: 10^e with e the
// exponent of the smaller of the two largest coefficients as shown in scientific notation of
// width 12. Nothing changes when either largest coefficient is at most 1.
void NormalisePair(PolyCoefs& num, int numDeg, PolyCoefs& den, int denDeg);

// Drops highest-power coefficients that are exactly zero (stored first), lowering the degree,
// so that a sum whose top terms cancelled has the degree it really has; degree 0 stays.
void DropLeadingZeros(PolyCoefs& coefs, std::int16_t& degree);

}  // namespace vorelin
