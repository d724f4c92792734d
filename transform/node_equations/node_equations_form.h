#pragma once

// The characteristic polynomial of a scheme the node equations reduce, as a multilinear
// function of one or two of its block coefficients. A determinant is linear in each of its
// rows, and a block coefficient enters only the row of its block's end node, so with the
// system's structure held fixed both raw determinants are, at every sampled point,
// A + a B (+ b C + a b D) exactly. Built from the determinants at a = ±1 (b = ±1), sampled on
// the same circles, the terms are interpolated, freed of the block denominators shared by the
// determinants, and put on one scale: a polynomial for any values then costs one evaluation of
// the form instead of a solution of the node equations.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/state.h"

namespace vorelin {

class NodeEquationsForm {
  public:
    // Nullopt when the node equations cannot stand for the scheme at the corners (a block on no
    // path, no unique solution at every corner, or a degree above 20), or when params holds
    // other than one or two coefficient references.
    static std::optional<NodeEquationsForm> Build(const SchemeModel& model,
                                                  std::span<const CoefRef> params);

    int Parameters() const { return static_cast<int>(params_.size()); }
    // The highest power any term of the denominator reaches.
    int Degree() const { return degree_; }

    // The function at the values (p2 unused with one parameter) as the transformation delivers
    // it: coefficients that vanish exactly zero, zero leading coefficients dropped, both
    // polynomials on the determinants' own scale and normalised by one power of ten.
    // Undecided where the structure changes (below), and where a coefficient of the
    // denominator lies within the form's rounding bound without being zero: the
    // transformation, sampling the system of those values, resolves such a coefficient better
    // than a form of other values can. (Such numerator coefficients are taken as zero.)
    enum class Value { Function, NoFunction, Undecided };
    Value At(double p1, double p2, EquivalentTF& tf) const;

    // The denominator alone, for a verdict that does not depend on the scale: as At gives it
    // but for the power of ten (a positive factor), into den[1..degree + 1]. Undecided also
    // where the power of ten could take a coefficient out of double's normal range.
    Value DenominatorAt(double p1, double p2, PolyCoefs& den, int& degree) const;

    // Whether at these values a bound denominator becomes equal to another block's (or to a
    // line's 1, or to zero): there the transformation joins the two in its rows, the system
    // has another structure, and the form need not give the transformation's polynomial.
    bool StructureChangesAt(double p1, double p2) const;

    // The denominator's terms, ascending powers up to Degree(): entry m the coefficients of the
    // product of the parameters in the bit mask m (bit 0 the first), all times one positive
    // factor.
    using TermCoefs = std::array<std::array<double, kPolyCoefs>, 4>;
    const TermCoefs& DenominatorTerms() const { return den_.terms; }

  private:
    // A bound block denominator and a row it would equal once the values are in: another
    // bound row, or a constant (a row without bound values, a line's 1, zero).
    struct Coincidence {
        int boundRow = 0;
        CoefRow bound;  // the rows as the model has them
        int otherRow = 0;
        CoefRow other;
    };

    NodeEquationsForm() = default;
    // Where a bound denominator (of the blocks in own) can become equal to another row.
    static std::vector<Coincidence> Coincidences(const SchemeModel& model,
                                                 std::span<const CoefRef> params,
                                                 const std::vector<int>& own);
    // The model's row with the values of the parameters bound in it.
    CoefRow RowAt(int row, const CoefRow& base, double p1, double p2) const;

    // One polynomial of the form: terms[m] holds the coefficients (ascending, times 2^-scale)
    // of the product of the parameters in the bit mask m (bit 0 the first, bit 1 the second);
    // bound[m] the rounding they carry, and that of their product with the values, per unit of
    // that product.
    struct Terms {
        std::array<std::array<double, kPolyCoefs>, 4> terms{};
        std::array<std::array<double, kPolyCoefs>, 4> bound{};
    };
    // Writes the polynomial at the values into out (ascending) and its degree (-1 when every
    // coefficient vanishes); false when a coefficient is within its bound but not zero.
    bool Evaluate(const Terms& t, int degree, double p1, double p2,
                  std::array<double, kPolyCoefs>& out, int& highest) const;
    // Both polynomials at the values (ascending) and the power of two that brings them to the
    // transformation's scale before its power of ten.
    struct Scaled {
        std::array<double, kPolyCoefs> den;
        std::array<double, kPolyCoefs> num;
        int denDeg = -1;
        int numDeg = -1;
        int shift = 0;
    };
    Value Prepare(double p1, double p2, Scaled& out) const;
    // Sets the values within their bounds to zero; returns the degree left (-1 for none).
    int ZeroWithinBounds(const Terms& t, int degree, double p1, double p2,
                         std::array<double, kPolyCoefs>& values) const;

    std::vector<CoefRef> params_;
    int degree_ = -1;
    int numDegree_ = -1;
    Terms den_;
    Terms num_;
    int scale_ = 0;  // the power of two the terms were divided by
    std::vector<Coincidence> coincidences_;
};

}  // namespace vorelin
