#pragma once

// vorelin-cli's JSON documents (--json, export --to json): one document a run, keys in the order
// they are written, every polynomial a list of coefficients in descending powers (the highest
// first, as tf(num, den) takes them), every number to full precision.

#include <nlohmann/json.hpp>

#include <ostream>

#include "core/state.h"

namespace vorelin {

using Json = nlohmann::ordered_json;

// A real as JSON: -0 written as 0, a value beyond the range of real numbers as null.
Json JsonNumber(double value);
// Coefficients 1..degree + 1 of a descending polynomial.
Json DescendingCoefficients(const PolyCoefs& coefs, int degree);
// A root as {"re": .., "im": ..}.
Json JsonRoot(double re, double im);

// The document, indented, and a line end.
void PrintJson(std::ostream& out, const Json& document);

}  // namespace vorelin
