/*
 * Chooses a command by the first word of the command line and either runs it here or hands it to
 * the function that serves it. Transfer functions and roots share one path: the file is read and
 * transformed, and if no function comes out, the status of that step becomes the command's result.
 * Otherwise the figures go to the output stream as text or JSON. A command line that fits no
 * branch ends in the usage text.
 */
#include "tools/cli/cli.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/roots.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "tools/cli/cli_boundary.h"
#include "tools/cli/cli_curves.h"
#include "tools/cli/cli_export.h"
#include "tools/cli/cli_fit.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_margins.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_prints.h"
#include "tools/cli/cli_stability.h"

namespace vorelin {

namespace {

constexpr std::string_view kUsage =
    "usage: vorelin-cli import MODEL.txt OUT.mod\n"
    "       vorelin-cli export FILE.mod\n"
    "       vorelin-cli export FILE --to octave|python|json [--open B]\n"
    "       vorelin-cli tf FILE [--open B] [--json]\n"
    "       vorelin-cli margins FILE [--open B] [--json]\n"
    "       vorelin-cli stepinfo FILE [--json]\n"
    "       vorelin-cli roots FILE [--json]\n"
    "       vorelin-cli locus FILE --coef B:num:K --from A --to B [--json]\n"
    "       vorelin-cli routh FILE [--json]\n"
    "       vorelin-cli boundary FILE --x B:num|den:K --y B:num|den:K --xfrom A --xto B\n"
    "                            --yfrom C --yto D [--json]\n"
    "       vorelin-cli freq FILE --kind K --from A --to B [--json]\n"
    "       vorelin-cli step FILE --input I --time T --step H [--max-steps N] [--json]\n"
    "                             [--method euler|exact]\n"
    "       vorelin-cli fit FILE --target freq:KIND:FROM:TO|step:INPUT:TIME:STEP[:exact]\n"
    "                            --coef B:num|den:K:MIN:MAX:STEP [--coef ...]\n"
    "                            --method rosenbrock|simplex|gauss --steps N --desired POINTS\n"
    "                            [--out OUT.mod] [--json]\n"
    "       vorelin-cli prints STREAM DIR\n";

// Coefficients from the constant term up.
void PrintAscending(std::ostream& out, std::string_view label, const PolyCoefs& c, int degree) {
    out << label << ':';
    // Coefficients are stored with the leading one at index 1 and the constant at degree + 1, so
    // counting down prints s^2 + 3s + 2 in the order 2, 3, 1.
    for (int i = degree + 1; i >= 1; --i)
        out << ' ' << Number(c[i]);
    out << '\n';
}

int Import(const std::string& source, const std::string& target, std::ostream& err) {
    const auto model = ReadTextModel(source, err);
    if (!model)
        return kCliFileError;
    // The target is written only once a model has been read, so a source that fails leaves an
    // existing target untouched. SaveStructure is not given err, which is why its failure is
    // reported here.
    if (!SaveStructure(*model, target)) {
        FileError(err, target, "cannot be written");
        return kCliFileError;
    }
    return kCliOk;
}

int PrintTransferFunction(const std::string& path, std::ostream& out, std::ostream& err,
                          bool json) {
    const TransformOutcome t = ReadAndTransform(path, err);
    if (!t.tf)
        return t.status;
    // JSON takes its coefficients through DescendingCoefficients, while the text form runs from
    // the constant term up; a change to one order does not carry over to the other.
    if (json) {
        PrintJson(out, {{"num", DescendingCoefficients(t.tf->Num, t.tf->NumDeg)},
                        {"den", DescendingCoefficients(t.tf->Den, t.tf->DenDeg)}});
        return kCliOk;
    }
    PrintAscending(out, "num", t.tf->Num, t.tf->NumDeg);
    PrintAscending(out, "den", t.tf->Den, t.tf->DenDeg);
    return kCliOk;
}

int PrintRoots(const std::string& path, std::ostream& out, std::ostream& err, bool json) {
    const TransformOutcome t = ReadAndTransform(path, err);
    if (!t.tf)
        return t.status;
    const EquivalentTF& tf = *t.tf;
    // A denominator that is zero throughout has no roots, not DenDeg roots at 0.
    if (std::all_of(tf.Den.begin(), tf.Den.begin() + tf.DenDeg + 1,
                    [](double c) { return c == 0.0; })) {
        // Still a success: JSON gets an empty list and the text form prints nothing.
        if (json)
            PrintJson(out, {{"roots", Json::array()}});
        return kCliOk;
    }
    const RootSet roots = FindRoots(tf.Den, tf.DenDeg);
    // Checked before the first root is printed, so a refusal leaves no partial list on out.
    if (!RootsRepresentable(roots, tf.DenDeg)) {
        err << "vorelin-cli: a root lies beyond the range of real numbers\n";
        return kCliRefused;
    }
    if (json) {
        Json list = Json::array();
        for (int i = 1; i <= tf.DenDeg; ++i)
            list.push_back(JsonRoot(roots.RootRe[i], roots.RootIm[i]));
        PrintJson(out, {{"roots", list}});
        return kCliOk;
    }
    // One line per root, real part first; a denominator of degree 0 prints no line.
    for (int i = 1; i <= tf.DenDeg; ++i)
        out << Number(roots.RootRe[i]) << ' ' << Number(roots.RootIm[i]) << '\n';
    return kCliOk;
}

// The command's words without "--json"; json tells whether it was there.
std::vector<std::string> WithoutJsonFlag(std::span<const std::string> args, bool& json) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The first word is the command itself and is kept whatever it says. json is only ever set
        // to true here, so the caller must start it at false. Repeated flags are all removed.
        if (i >= 1 && args[i] == "--json")
            json = true;
        else
            rest.push_back(args[i]);
    }
    return rest;
}

}  // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           bool errIsTerminal, Language language) {
    // Comes before every branch, so that messages any command writes to err follow the chosen
    // language.
    SetMessageLanguage(err, language);
    // No arguments at all gives an empty command, which matches no branch and reaches the usage
    // text.
    const std::string command = args.empty() ? "" : args[0];
    if (command == "import" && args.size() == 3)
        return Import(args[1], args[2], err);
    // import, export and prints are matched on the unstripped words. A --json therefore counts
    // towards the three words import and prints require, and export receives it as it stands.
    if (command == "export")
        return RunExportCommand(args, out, err);
    if (command == "prints" && args.size() == 3)
        return PrintSheets(args[1], args[2], out, err);
    bool json = false;
    const std::vector<std::string> rest = WithoutJsonFlag(args, json);
    const bool opened = std::find(rest.begin(), rest.end(), "--open") != rest.end();
    // Must precede the plain tf branch: with --open anywhere among its words, tf belongs to
    // RunFiguresCommand.
    if ((command == "tf" && opened) || command == "margins" || command == "stepinfo")
        return RunFiguresCommand(rest, out, err, json);
    // The count is taken after --json is removed, so "tf FILE --json" has two words and matches.
    // Any further word leads to the usage text.
    if (command == "tf" && rest.size() == 2)
        return PrintTransferFunction(rest[1], out, err, json);
    if (command == "roots" && rest.size() == 2)
        return PrintRoots(rest[1], out, err, json);
    // From here on only the name is matched; the word count is left to the function called.
    if (command == "locus" || command == "routh")
        return RunStabilityCommand(rest, out, err, json);
    if (command == "boundary")
        return RunBoundaryCommand(rest, out, err, json);
    if (command == "freq" || command == "step")
        return RunCurveCommand(rest, out, err, errIsTerminal, json);
    if (command == "fit")
        return RunFitCommand(rest, out, err, json);
    err << kUsage;
    // A command line that is not understood returns the same status as a file error, so only the
    // text on err tells them apart.
    return kCliFileError;
}

}  // namespace vorelin
