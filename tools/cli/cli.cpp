#include "tools/cli/cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

#include "analysis/roots.h"
#include "core/cp866.h"
#include "core/messages.h"
#include "core/scheme_checks.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "core/text_model.h"
#include "tools/cli/cli_curves.h"
#include "tools/cli/cli_stability.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

constexpr std::string_view kUsage =
    "usage: vorelin-cli import MODEL.txt OUT.mod\n"
    "       vorelin-cli export FILE.mod\n"
    "       vorelin-cli tf FILE\n"
    "       vorelin-cli roots FILE\n"
    "       vorelin-cli locus FILE --coef B:num:K --from A --to B\n"
    "       vorelin-cli routh FILE\n"
    "       vorelin-cli freq FILE --kind K --from A --to B\n"
    "       vorelin-cli step FILE --input I --time T --step H\n";

bool IsTextModelName(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".txt";
}

void FileError(std::ostream& err, const std::string& path, std::string_view what) {
    err << "vorelin-cli: " << path << ": " << what << '\n';
}

std::optional<SchemeModel> ReadTextModel(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        FileError(err, path, "cannot be read");
        return std::nullopt;
    }
    TextModelResult parsed = ParseTextModel(text);
    if (!parsed.model) {
        err << "vorelin-cli: " << path << ':' << parsed.errorLine << ": " << parsed.error << '\n';
    }
    return parsed.model;
}

std::optional<SchemeModel> ReadModelFile(const std::string& path, std::ostream& err) {
    SchemeModel model;
    switch (LoadStructure(model, path)) {
        case LoadStatus::Loaded:
            return model;
        case LoadStatus::Unreadable:
            FileError(err, path, "cannot be read");
            break;
        case LoadStatus::Malformed:
            FileError(err, path, "not a valid model file");
            break;
    }
    return std::nullopt;
}

std::optional<SchemeModel> ReadAnyModel(const std::string& path, std::ostream& err) {
    return IsTextModelName(path) ? ReadTextModel(path, err) : ReadModelFile(path, err);
}

void Refusal(std::ostream& err, int message, std::string_view detail = {}) {
    // The panel's texts are centred with leading spaces; a terminal line needs none.
    const std::string text = Cp866ToUtf8(MessageText(message));
    err << text.substr(std::min(text.find_first_not_of(' '), text.size()));
    if (!detail.empty())
        err << ' ' << detail;
    err << '\n';
}

// The editors' checks, the transformation and the cancellation of common factors p; nullopt
// (after the refusal's message) when the scheme is refused.
std::optional<EquivalentTF> Transform(const SchemeModel& model, std::ostream& err) {
    const SchemeExitCheck exit = CheckSchemeForExit(model);
    if (exit.message != 0) {
        Refusal(err, exit.message, exit.message == 13 ? NodeName(exit.badNode) : "");
        return std::nullopt;
    }
    if (const int block = FirstLinearBlockWithZeroRow(model); block != 0) {
        const Block& b = model.Blocks[block];
        Refusal(err, 20, NodeName(b.fromNode) + "-" + NodeName(b.toNode));
        return std::nullopt;
    }
    TransformResult result = TransformScheme(model);
    if (result.OrderOverflow != 0) {
        Refusal(err, 22);
        return std::nullopt;
    }
    if (result.status != TransformStatus::Ok) {
        Refusal(err, 21);
        return std::nullopt;
    }
    CancelCommonFactorsP(result.tf);
    return result.tf;
}

std::string Number(double value) {
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// Coefficients from the constant term up.
void PrintAscending(std::ostream& out, std::string_view label, const PolyCoefs& c, int degree) {
    out << label << ':';
    for (int i = degree + 1; i >= 1; --i)
        out << ' ' << Number(c[i]);
    out << '\n';
}

int Import(const std::string& source, const std::string& target, std::ostream& err) {
    const auto model = ReadTextModel(source, err);
    if (!model)
        return kCliFileError;
    if (!SaveStructure(*model, target)) {
        FileError(err, target, "cannot be written");
        return kCliFileError;
    }
    return kCliOk;
}

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto model = ReadModelFile(path, err);
    if (!model)
        return kCliFileError;
    out << FormatTextModel(*model);
    return kCliOk;
}

// Reads any model file and transforms it; on failure the exit status to end with.
struct TransformOutcome {
    std::optional<EquivalentTF> tf;
    int status = kCliOk;
};

TransformOutcome ReadAndTransform(const std::string& path, std::ostream& err) {
    const auto model = ReadAnyModel(path, err);
    if (!model)
        return {std::nullopt, kCliFileError};
    auto tf = Transform(*model, err);
    return {tf, tf ? kCliOk : kCliRefused};
}

int PrintTransferFunction(const std::string& path, std::ostream& out, std::ostream& err) {
    const TransformOutcome t = ReadAndTransform(path, err);
    if (!t.tf)
        return t.status;
    PrintAscending(out, "num", t.tf->Num, t.tf->NumDeg);
    PrintAscending(out, "den", t.tf->Den, t.tf->DenDeg);
    return kCliOk;
}

int PrintRoots(const std::string& path, std::ostream& out, std::ostream& err) {
    const TransformOutcome t = ReadAndTransform(path, err);
    if (!t.tf)
        return t.status;
    const EquivalentTF& tf = *t.tf;
    // A denominator that is zero throughout has no roots, not DenDeg roots at 0.
    if (std::all_of(tf.Den.begin(), tf.Den.begin() + tf.DenDeg + 1,
                    [](double c) { return c == 0.0; })) {
        return kCliOk;
    }
    const RootSet roots = FindRoots(tf.Den, tf.DenDeg);
    for (int i = 1; i <= tf.DenDeg; ++i)
        out << Number(roots.RootRe[i]) << ' ' << Number(roots.RootIm[i]) << '\n';
    return kCliOk;
}

}  // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "import" && args.size() == 3)
        return Import(args[1], args[2], err);
    if (command == "export" && args.size() == 2)
        return Export(args[1], out, err);
    if (command == "tf" && args.size() == 2)
        return PrintTransferFunction(args[1], out, err);
    if (command == "roots" && args.size() == 2)
        return PrintRoots(args[1], out, err);
    if (command == "locus" || command == "routh")
        return RunStabilityCommand(args, {ReadAnyModel, Transform, Number}, out, err);
    if (command == "freq" || command == "step")
        return RunCurveCommand(args, {ReadAnyModel, Transform, Number, Refusal}, out, err);
    err << kUsage;
    return kCliFileError;
}

}  // namespace vorelin
