/*
 * Turns the words of the boundary command into two coefficient references and a rectangle, has the
 * curves and regions computed, and writes them as lines or as one JSON document. Options are
 * parsed before the model is read, and coefficient names are bound to the model's rows after it.
 * Output starts once the last check has passed, so a refused run leaves the output stream empty.
 * The text and JSON writers walk the same branches and skip the same regions, so a change to one
 * belongs in the other too.
 */
#include "tools/cli/cli_boundary.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/stability_region.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kBoundaryUsage =
    "usage: vorelin-cli boundary FILE --x B:num|den:K --y B:num|den:K --xfrom A --xto B\n"
    "                            --yfrom C --yto D [--json]\n";

// "B:num:K" or "B:den:K" read as words; whether B is a linear block is the model's to say.
struct CoefficientName {
    // The number as typed; Bind holds it to 1..BlockCount.
    int block = 0;
    bool numerator = true;
    // Counted from 0, one less than the column Bind makes of it.
    int power = 0;
};

std::optional<CoefficientName> ParseCoefficientName(std::string_view option, std::string_view text,
                                                    std::ostream& err) {
    const std::size_t first = text.find(':');
    // With no first colon, second becomes npos as well, so the single test below covers both
    // missing separators.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    std::optional<int> block;
    std::optional<int> power;
    std::string_view part;
    if (second != std::string_view::npos) {
        block = ParseWholeInteger(text.substr(0, first));
        // For "2:num:1" the colons are at 1 and 5: the block is 2, the part is the three
        // characters from 2, "num", and the power is 1.
        part = text.substr(first + 1, second - first - 1);
        power = ParseWholeInteger(text.substr(second + 1));
    }
    // The tests for empty values come first because *power may be read only once the power has
    // parsed.
    if (!block || !power || (part != "num" && part != "den") || *power < 0 ||
        *power >= kCoefsPerRow) {
        CommandLineError(err, kBoundaryUsage,
                         std::string(option) + " '" + std::string(text) +
                             "' is not BLOCK:num:POWER or BLOCK:den:POWER, POWER 0..5");
        return std::nullopt;
    }
    return CoefficientName{*block, part == "num", *power};
}

// Needs the model, so it runs after the file is read, and its failure is a refusal rather than a
// command line error. The range test has to precede the look at Blocks, which is indexed with a
// number straight from the user.
std::optional<CoefRef> Bind(const CoefficientName& name, const SchemeModel& model,
                            std::ostream& err) {
    if (name.block < 1 || name.block > model.BlockCount ||
        model.Blocks[name.block].kind != BlockKind::Linear) {
        Refusal(err, MessageId::NoVariedParameter,
                "(block " + std::to_string(name.block) + " is not a linear block)");
        return std::nullopt;
    }
    const int row = name.numerator ? NumeratorRow(name.block) : DenominatorRow(name.block);
    // Columns count from 1 with the constant term first: "2:den:1" becomes the denominator row of
    // block 2, column 2.
    return CoefRef{static_cast<std::int16_t>(row), static_cast<std::int16_t>(name.power + 1)};
}

const char* KindWord(BoundaryKind kind) {
    switch (kind) {
        case BoundaryKind::Complex:
            return "complex";
        case BoundaryKind::Real:
            return "real";
        case BoundaryKind::Infinite:
            break;
    }
    // Infinite leaves the switch to arrive here, which also gives the function a value on every
    // path.
    return "infinite";
}

}  // namespace

void PrintBoundary(const StabilityBoundary& boundary, std::ostream& out) {
    for (const BoundaryBranch& branch : boundary.branches) {
        for (const BoundaryPoint& p : branch.points) {
            out << KindWord(branch.kind) << ' ';
            // omega is printed for complex branches alone; the other two kinds put a fixed mark in
            // its place, so each line keeps four fields.
            switch (branch.kind) {
                case BoundaryKind::Complex:
                    out << Number(p.omega);
                    break;
                case BoundaryKind::Real:
                    out << '0';
                    break;
                case BoundaryKind::Infinite:
                    out << '-';
                    break;
            }
            out << ' ' << Number(p.x) << ' ' << Number(p.y) << '\n';
        }
        out << '\n';
    }
    for (const BoundaryRegion& region : boundary.regions) {
        // A negative count marks a region that is not reported. Zero is a real count, no roots
        // with a positive real part, and is printed.
        if (region.unstableRoots >= 0) {
            out << "unstable-roots " << region.unstableRoots << ' ' << Number(region.x) << ' '
                << Number(region.y) << '\n';
        }
    }
}

Json BoundaryJson(const StabilityBoundary& boundary) {
    Json curves = Json::array();
    for (const BoundaryBranch& branch : boundary.branches) {
        Json points = Json::array();
        for (const BoundaryPoint& p : branch.points) {
            // The explicit Json values give the branches a common type, which a null pointer and a
            // double do not have. Infinite points carry null, real ones 0.
            const Json w = branch.kind == BoundaryKind::Infinite ? Json(nullptr)
                           : branch.kind == BoundaryKind::Real   ? Json(0.0)
                                                                 : JsonNumber(p.omega);
            points.push_back({{"w", w}, {"x", JsonNumber(p.x)}, {"y", JsonNumber(p.y)}});
        }
        curves.push_back({{"kind", KindWord(branch.kind)}, {"points", points}});
    }
    Json regions = Json::array();
    for (const BoundaryRegion& region : boundary.regions) {
        if (region.unstableRoots >= 0) {
            regions.push_back({{"unstable_roots", region.unstableRoots},
                               {"x", JsonNumber(region.x)},
                               {"y", JsonNumber(region.y)}});
        }
    }
    return {{"curves", curves}, {"regions", regions}};
}

int RunBoundaryCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                       bool json) {
    // The order here fixes the indices used below: 0 and 1 are the coefficient names, 2 to 5 the
    // limits. The entries are dereferenced without a test, so they have to stay required options.
    static constexpr std::array<OptionName, 6> kOptions = {
        {{"--x"}, {"--y"}, {"--xfrom"}, {"--xto"}, {"--yfrom"}, {"--yto"}}};
    const auto options = ParseNamedOptions(args, kOptions, kBoundaryUsage, err);
    if (!options)
        return kCliFileError;
    const auto xName = ParseCoefficientName("--x", *(*options)[0], err);
    if (!xName)
        return kCliFileError;
    const auto yName = ParseCoefficientName("--y", *(*options)[1], err);
    if (!yName)
        return kCliFileError;
    std::array<double, 4> limits{};
    // limits[i] comes from option i + 2, giving xfrom, xto, yfrom, yto in that order.
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const auto value =
            RealOption(kOptions[i + 2].name, *(*options)[i + 2], kBoundaryUsage, err);
        if (!value)
            return kCliFileError;
        limits[i] = *value;
    }
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return kCliFileError;
    const auto x = Bind(*xName, *model, err);
    if (!x)
        return kCliRefused;
    const auto y = Bind(*yName, *model, err);
    if (!y)
        return kCliRefused;
    const ParamRectangle rect{limits[0], limits[1], limits[2], limits[3], 0};
    // Written as negated comparisons so that a NaN limit is refused along with equal or reversed
    // ones. Two finite limits can still lie too far apart: from -1e308 to 1e308 the width
    // overflows to infinity, which the isfinite tests catch.
    if (!(rect.min1 < rect.max1) || !(rect.min2 < rect.max2) ||
        !std::isfinite(rect.max1 - rect.min1) || !std::isfinite(rect.max2 - rect.min2)) {
        Refusal(err, MessageId::WrongVariationInterval);
        return kCliRefused;
    }
    // The function itself is not used here; the call serves to refuse a scheme that does not
    // reduce before the evaluator is built.
    if (!Transform(*model, err))
        return kCliRefused;
    const StabilityEvaluator evaluator(*model, *x, *y, rect);
    // An empty form means the polynomial is not bilinear in the chosen pair, and the boundary
    // computation takes nothing else.
    const std::optional<BilinearCharPoly> form = evaluator.Form();
    if (!form) {
        Refusal(err, MessageId::NoVariedParameter,
                "(the characteristic polynomial is not bilinear in the two coefficients)");
        return kCliRefused;
    }
    const StabilityBoundary boundary = ComputeStabilityBoundary(*form, BoundaryRequest{rect});
    if (json)
        PrintJson(out, BoundaryJson(boundary));
    else
        PrintBoundary(boundary, out);
    return kCliOk;
}

}  // namespace vorelin
