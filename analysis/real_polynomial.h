#pragma once

// Real polynomials in extended precision, ascending powers, each coefficient carrying a bound of
// the magnitudes that were summed into it: a coefficient that cancels to within rounding of that
// bound is zero, so that differences such as |N|^2 - |D|^2 lose the powers that cancel exactly
// instead of keeping their rounding as spurious leading terms.

#include <vector>

namespace vorelin {

struct RealPolynomial {
    std::vector<long double> c;      // c[k] is the coefficient of x^k
    std::vector<long double> bound;  // the sum of the magnitudes that made c[k]

    static RealPolynomial Exact(std::vector<long double> coefficients);
    int Degree() const { return static_cast<int>(c.size()) - 1; }
    bool IsZero() const { return c.empty(); }
    long double operator()(long double x) const;
    // The sum of |c[k]| |x|^k: the size rounding is measured against at x.
    long double Size(long double x) const;
};

RealPolynomial operator+(const RealPolynomial& a, const RealPolynomial& b);
RealPolynomial operator-(const RealPolynomial& a, const RealPolynomial& b);
RealPolynomial operator*(const RealPolynomial& a, const RealPolynomial& b);
RealPolynomial Scaled(const RealPolynomial& a, long double factor);
RealPolynomial Derivative(const RealPolynomial& a);
// p(x) with x = w^2 for a polynomial p(w) whose odd (even: odd = false) coefficients are zero;
// with odd = true, p(w) / w of an odd polynomial in the same way.
RealPolynomial InSquare(const RealPolynomial& p, bool odd);

// The distinct real roots x > 0, ascending, each refined to full precision on p itself; a root
// of even multiplicity (a touching) is found as well. Empty for the zero polynomial.
std::vector<double> PositiveRoots(const RealPolynomial& p);

}  // namespace vorelin
