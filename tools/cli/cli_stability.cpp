/*
 * Answers the locus and routh commands, each in the same order: check the words, read the model,
 * transform it, compute, then print as lines or as one JSON document. A wrong command line or an
 * unreadable file ends with kCliFileError, and a refused scheme with kCliRefused. Results go to
 * out and messages to err, so out can be read by another program.
 */
#include "tools/cli/cli_stability.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/root_locus.h"
#include "analysis/routh.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kLocusUsage =
    "usage: vorelin-cli locus FILE --coef B:num:K --from A --to B [--json]\n";
constexpr std::string_view kRouthUsage = "usage: vorelin-cli routh FILE [--json]\n";

int Locus(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool json) {
    // locus FILE and three options in any order.
    static constexpr std::array<OptionName, 3> kOptions = {{{"--coef"}, {"--from"}, {"--to"}}};
    const auto options = ParseNamedOptions(args, kOptions, kLocusUsage, err);
    if (!options)
        return kCliFileError;
    // The options are required unless marked otherwise, so after a successful parse all three
    // values are present and may be dereferenced. Their order is that of kOptions, not that of the
    // command line.
    const std::string& coef = *(*options)[0];
    const auto pmin = RealOption("--from", *(*options)[1], kLocusUsage, err);
    if (!pmin)
        return kCliFileError;
    const auto pmax = RealOption("--to", *(*options)[2], kLocusUsage, err);
    if (!pmax)
        return kCliFileError;
    // Equal bounds are refused too: --from 2 --to 2 leaves no interval to step through.
    if (!(*pmin < *pmax)) {
        err << "vorelin-cli: --from must be less than --to\n";
        return kCliFileError;
    }
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return kCliFileError;
    const auto param = ParseCoefficient(coef, *model, err);
    if (!param)
        return kCliFileError;
    // The transfer function itself is not needed here; the call is made for its checks, so that a
    // refused scheme is reported before the locus is computed.
    if (!Transform(*model, err))
        return kCliRefused;
    const RootLocusResult result = ComputeRootLocus(*model, *param, *pmin, *pmax);
    if (json) {
        Json steps = Json::array();
        // Steps and roots are both stored from index 1, hence the inclusive bounds. A step with a
        // RootCount of 0 still gets its entry, with an empty list.
        for (int k = 1; k <= kRootSteps; ++k) {
            const RootSet& roots = result.locus.RootLocusTable[k];
            Json list = Json::array();
            for (int j = 1; j <= result.locus.RootCount[k]; ++j)
                list.push_back(JsonRoot(roots.RootRe[j], roots.RootIm[j]));
            steps.push_back({{"p", JsonNumber(result.values[k])}, {"roots", list}});
        }
        PrintJson(out, {{"coef", coef}, {"steps", steps}});
    }
    for (int k = 1; !json && k <= kRootSteps; ++k) {
        out << "p " << Number(result.values[k]) << '\n';
        const RootSet& roots = result.locus.RootLocusTable[k];
        for (int j = 1; j <= result.locus.RootCount[k]; ++j)
            out << Number(roots.RootRe[j]) << ' ' << Number(roots.RootIm[j]) << '\n';
    }
    // This goes to err in either form and leaves the status at kCliOk, since the other values
    // still have their roots.
    if (result.outOfRangeSteps > 0) {
        err << "vorelin-cli: at " << result.outOfRangeSteps
            << " of the values the function or its roots leave the range of real numbers; "
               "those values have no roots\n";
    }
    return kCliOk;
}

int Routh(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool json) {
    if (args.size() != 2) {
        err << kRouthUsage;
        return kCliFileError;
    }
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return kCliFileError;
    const auto tf = Transform(*model, err);
    if (!tf)
        return kCliRefused;
    const bool stable = RouthStable(tf->Den, tf->DenDeg);
    if (json)
        PrintJson(out, {{"stable", stable}});
    else
        out << (stable ? "stable" : "unstable") << '\n';
    return kCliOk;
}

}  // namespace

int RunStabilityCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                        bool json) {
    // Everything but "locus" goes to Routh, empty args included; its test for exactly two words
    // then answers with the usage.
    if (!args.empty() && args[0] == "locus")
        return Locus(args, out, err, json);
    return Routh(args, out, err, json);
}

}  // namespace vorelin
