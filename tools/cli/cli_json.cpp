/*
 * Builds the small JSON pieces the commands share and prints the finished document; reals pass
 * through JsonNumber.
 */
#include "tools/cli/cli_json.h"

#include <cmath>

namespace vorelin {

Json JsonNumber(double value) {
    if (!std::isfinite(value))
        return nullptr;
    // Negative zero compares equal to 0.0, so it takes the first branch.
    return value == 0.0 ? 0.0 : value;
}

Json DescendingCoefficients(const PolyCoefs& coefs, int degree) {
    Json list = Json::array();
    for (int i = 1; i <= degree + 1; ++i)
        list.push_back(JsonNumber(coefs[i]));
    return list;
}

Json JsonRoot(double re, double im) {
    return {{"re", JsonNumber(re)}, {"im", JsonNumber(im)}};
}

void PrintJson(std::ostream& out, const Json& document) {
    out << document.dump(2) << '\n';
}

}  // namespace vorelin
