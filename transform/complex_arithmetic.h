#pragma once

// Complex arithmetic written out, for double and for the extended precision (long double) the
// node equations eliminate in: the library's operators guard every product and quotient
// against infinities and not-a-numbers, which costs more than the loops that use them here.

#include <algorithm>
#include <cmath>
#include <complex>
#include <concepts>

namespace vorelin {

using ExtendedReal = long double;
using ExtendedComplex = std::complex<ExtendedReal>;

template <std::floating_point Real>
std::complex<Real> Mul(std::complex<Real> a, std::complex<Real> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// |z| without the library's guarded hypot.
template <std::floating_point Real>
Real Magnitude(std::complex<Real> z) {
    return std::sqrt(z.real() * z.real() + z.imag() * z.imag());
}

// |re| + |im|: cheaper than the modulus and within a factor 1.5 of it.
template <std::floating_point Real>
Real Magnitude1(std::complex<Real> z) {
    return std::abs(z.real()) + std::abs(z.imag());
}

// 1 / z straight from the squared magnitude: for z well inside the range where that square
// neither underflows nor overflows.
template <std::floating_point Real>
std::complex<Real> Inverse(std::complex<Real> z) {
    const Real reciprocal = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return {z.real() * reciprocal, -z.imag() * reciprocal};
}

// 1 / z, scaled first so that the squared magnitude can neither underflow nor overflow.
template <std::floating_point Real>
std::complex<Real> ScaledInverse(std::complex<Real> z) {
    const Real scale = std::max(std::abs(z.real()), std::abs(z.imag()));
    const Real re = z.real() / scale;
    const Real im = z.imag() / scale;
    const Real norm = re * re + im * im;
    return {re / norm / scale, -im / norm / scale};
}

// a / b with b scaled first, for the same reason.
template <std::floating_point Real>
std::complex<Real> Div(std::complex<Real> a, std::complex<Real> b) {
    const Real scale = 1 / std::max(std::abs(b.real()), std::abs(b.imag()));
    const std::complex<Real> scaled{b.real() * scale, b.imag() * scale};
    const std::complex<Real> quotient = Mul(a, std::conj(scaled));
    const Real factor = scale / (scaled.real() * scaled.real() + scaled.imag() * scaled.imag());
    return {quotient.real() * factor, quotient.imag() * factor};
}

}  // namespace vorelin
