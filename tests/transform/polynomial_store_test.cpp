/*
 * Checks polynomial arithmetic in numbered slots and the common scaling of a numerator and
 * denominator. Put and Get carry coefficients between plain vectors and the slots' 1-based arrays,
 * so expected polynomials compare as whole vectors. The fixture resets the store before a test,
 * but slots keep their contents between the cases inside one. The scaling tests need no store and
 * work on bare coefficient arrays, first with hand-worked pairs and then against the exponent that
 * FormatScientific prints.
 */
#include "transform/polynomial_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/number_format.h"

namespace vorelin {
namespace {

// Slot contents in descending powers.
void Put(PolynomialStore& store, int slot, const std::vector<double>& c) {
    // The vector must hold at least one coefficient, because the degree is its size less one: {1,
    // 0, 2} gives degree 2, with c[1] = 1 leading and c[3] = 2 as the constant term.
    store[slot].degree = static_cast<std::int16_t>(c.size() - 1);
    for (std::size_t i = 0; i < c.size(); ++i)
        store[slot].c[static_cast<int>(i) + 1] = c[i];
}

std::vector<double> Get(const PolynomialStore& store, int slot) {
    std::vector<double> c;
    // Reads as many coefficients as the degree announces, leading zeros included, so comparing the
    // vectors checks the degree as well.
    for (int i = 1; i <= store[slot].degree + 1; ++i)
        c.push_back(store[slot].c[i]);
    return c;
}

class PolynomialStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store.Reset(); }
    PolynomialStore store;
};

TEST_F(PolynomialStoreTest, LoadRowTurnsAscendingRowsAround) {
    const struct {
        std::vector<double> row;
        std::vector<double> expected;
    } cases[] = {
        {{2, 0, 1, 0, 0, 0}, {1, 0, 2}},
        {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
        {{0, 0, 0, 0, 0, 7}, {7, 0, 0, 0, 0, 0}},
        {{-3, 0, 0, 0, 0, 0}, {-3}},
        {{0, 0, 0, 0, 0, 0}, {0}},  // an empty row is the constant 0
    };
    // Rows run from the constant term up: {2, 0, 1, 0, 0, 0} is s^2 + 2 and loads as {1, 0, 2}.
    // Zeros above the highest nonzero term are dropped, while those below it stay, as the five
    // after the 7 show.
    for (const auto& c : cases) {
        CoefRow row;
        for (int k = 1; k <= 6; ++k)
            row[k] = c.row[static_cast<std::size_t>(k - 1)];
        store.LoadRow(5, row);
        EXPECT_EQ(Get(store, 5), c.expected);
    }
}

TEST_F(PolynomialStoreTest, AddScaledAlignsConstantTerms) {
    const struct {
        std::vector<double> x, y;
        double r;
        std::vector<double> expected;
    } cases[] = {
        {{1, 1}, {1, 1}, -1, {0, 0}},  // cancelled leading terms keep the degree
        {{1, 2}, {1, 0, 3}, 2, {2, 1, 8}},
        {{1, 0, 3}, {1, 2}, 2, {1, 2, 7}},
        {{5}, {1, 2, 3}, 1, {1, 2, 8}},
    };
    // Slot 3 receives x + r * y. With x = {1, 2}, y = {1, 0, 3} and r = 2 the constants meet at 2
    // + 2 * 3 = 8, giving {2, 1, 8}; lining up the leading terms instead would add coefficients of
    // different powers.
    for (const auto& c : cases) {
        Put(store, 1, c.x);
        Put(store, 2, c.y);
        store.AddScaled(1, 2, 3, c.r);
        EXPECT_EQ(Get(store, 3), c.expected);
    }
    // The target may be a source.
    Put(store, 1, {1, 2});
    Put(store, 2, {1, 0, 3});
    // Here the target is the longer operand, so its old coefficients must be used before they are
    // overwritten: 1, 0 + 1, 3 + 2.
    store.AddScaled(1, 2, 2, 1);
    EXPECT_EQ(Get(store, 2), (std::vector<double>{1, 1, 5}));
}

TEST_F(PolynomialStoreTest, MultiplyUpToDegreeTwenty) {
    Put(store, 1, {1, 1});
    Put(store, 2, {1, 2});
    // The product goes back into one of its factors and is longer than it, so the old coefficients
    // must survive until they are no longer needed.
    EXPECT_TRUE(store.Multiply(1, 2, 1));
    EXPECT_EQ(Get(store, 1), (std::vector<double>{1, 3, 2}));

    Put(store, 3, std::vector<double>(11, 1.0));  // degree 10
    Put(store, 4, std::vector<double>(11, 1.0));
    EXPECT_TRUE(store.Multiply(3, 4, kScratchSlot));
    EXPECT_EQ(store[kScratchSlot].degree, 20);
    // c[11] is the s^10 term of the product, the sum of eleven products 1 * 1. Degree 20 is the
    // highest that still fits.
    EXPECT_EQ(store[kScratchSlot].c[11], 11);
    EXPECT_EQ(store.OrderOverflow(), 0);

    Put(store, 5, std::vector<double>(12, 1.0));  // degree 11
    Put(store, 6, {9, 8});
    const std::vector<double> before = Get(store, 6);
    // 10 + 11 = 21 is one degree too many.
    EXPECT_FALSE(store.Multiply(3, 5, 6));
    EXPECT_EQ(store.OrderOverflow(), 1);
    EXPECT_EQ(Get(store, 6), before);  // the target is left as it was
}

TEST_F(PolynomialStoreTest, Divide) {
    const struct {
        std::vector<double> x, y;
        std::vector<double> quotient;
        bool exact;
    } cases[] = {
        {{1, 3, 2}, {1, 1}, {1, 2}, true},  {{1, 3, 5}, {1, 1}, {1, 2}, false},
        {{2, 4, 6}, {1, 2, 3}, {2}, true},  // same degree: a constant quotient
        {{2, 4, 7}, {1, 2, 3}, {2}, false}, {{3, 0, 0, 0}, {1, 0}, {3, 0, 0}, true},
    };
    // An inexact division still delivers its quotient: s^2 + 3s + 5 over s + 1 gives s + 2 with
    // remainder 3, so the result is false but the slot holds {1, 2}.
    for (const auto& c : cases) {
        Put(store, 101, c.x);
        Put(store, 102, c.y);
        EXPECT_EQ(store.Divide(101, 102, kScratchSlot), c.exact);
        EXPECT_EQ(Get(store, kScratchSlot), c.quotient);
    }
    // A leading zero left by cancellation is not divided by.
    Put(store, 101, {1, 3, 2});
    Put(store, 102, {0, 1});
    EXPECT_FALSE(store.Divide(101, 102, kScratchSlot));
}

TEST_F(PolynomialStoreTest, ScratchIsApartFromTheBlockSlots) {
    Put(store, 100, {4, 5});
    Put(store, kScratchSlot, {1});
    store.SetConstant(kScratchSlot, -1);
    EXPECT_EQ(Get(store, 100), (std::vector<double>{4, 5}));
    store.Reset();
    // After a reset a slot is the constant 0 of degree 0, not an empty polynomial, so Get returns
    // one coefficient.
    EXPECT_EQ(Get(store, 100), (std::vector<double>{0}));
    EXPECT_EQ(Get(store, 200), (std::vector<double>{0}));
}

TEST(NormalisePair, DividesByOnePowerOfTen) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> num, den;
        std::vector<double> numAfter, denAfter;
    } cases[] = {
        {{50, 100}, {1, 300, 2000}, {0.5, 1}, {0.01, 3, 20}},
        {{0.5, 1}, {1, 300, 2000}, {0.5, 1}, {1, 300, 2000}},        // maxN <= 1
        {{-50, -100}, {1, 300, 2000}, {-50, -100}, {1, 300, 2000}},  // all negative
        {{200}, {1, 5000}, {2}, {0.01, 50}},
        {{999999.7}, {5e6}, {0.9999997}, {5}},  // shown as 1.00000E+06: e = 6
        {{1.5}, {3}, {1.5}, {3}},               // M = 1.5 is shown with exponent 0
        // Infinite coefficients have no exponent to show: the pair stays as it is.
        {{kInf, 2}, {kInf}, {kInf, 2}, {kInf}},
        {{kInf}, {5e6}, {kInf / 1e6}, {5}},
    };
    // The cases agree with taking the power from the smaller of the two sides' largest
    // coefficients: 100 against 2000 gives 10^2, infinity against 5e6 gives 10^6. Signs count, so
    // an all-negative numerator has a largest value below 1 and nothing is divided.
    for (const auto& c : cases) {
        PolyCoefs num;
        PolyCoefs den;
        for (std::size_t i = 0; i < c.num.size(); ++i)
            num[static_cast<int>(i) + 1] = c.num[i];
        for (std::size_t i = 0; i < c.den.size(); ++i)
            den[static_cast<int>(i) + 1] = c.den[i];
        NormalisePair(num, static_cast<int>(c.num.size()) - 1, den,
                      static_cast<int>(c.den.size()) - 1);
        for (std::size_t i = 0; i < c.numAfter.size(); ++i) {
            EXPECT_DOUBLE_EQ(num[static_cast<int>(i) + 1], c.numAfter[i]);
        }
        for (std::size_t i = 0; i < c.denAfter.size(); ++i) {
            EXPECT_DOUBLE_EQ(den[static_cast<int>(i) + 1], c.denAfter[i]);
        }
    }
}

TEST(NormalisePair, ThePowerOfTenIsTheExponentTheScientificFormShows) {
    // Values across the decades, and at the edges of each where the mantissa's rounding to six
    // digits carries into the exponent: the power divided by is always the one that
    // FormatScientific (v, 12) shows.
    std::vector<double> values;
    for (int e = 0; e <= 300; ++e) {
        const double decade = std::pow(10.0, e);
        // The mantissas sit on both sides of the carry: 9.9999949 rounds to 9.99999, 9.9999951 to
        // 10.0000, which raises the exponent by one.
        for (const double m :
             {1.0, 1.0000004, 1.0000006, 2.5, 9.99999, 9.9999949, 9.999995, 9.9999951, 9.9999999})
            values.push_back(m * decade);
        values.push_back(std::nextafter(decade, 0.0));
        values.push_back(std::nextafter(decade, 1e308));
    }
    for (const double v : values) {
        // Drops 1 and its lower neighbour, since a pair whose largest value does not exceed 1 is
        // left undivided.
        if (!(v > 1))
            continue;
        PolyCoefs num;
        PolyCoefs den;
        // Both sides get the same value, so v sets the power whichever side decides.
        num[1] = v;
        den[1] = v;
        NormalisePair(num, 0, den, 0);
        const std::string shown = FormatScientific(v, 12);
        const int e = std::atoi(shown.c_str() + shown.find('E') + 1);
        // The comparison is exact, without a rounding allowance; an exponent off by one would
        // change the quotient tenfold.
        EXPECT_EQ(num[1], v / std::pow(10.0, e)) << shown;
    }
}

}  // namespace
}  // namespace vorelin
