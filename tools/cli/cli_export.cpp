/*
 * Writes a model as text, as an Octave or Python script, or as JSON. With a file name alone the
 * model is read and formatted without being reduced; with --to its transfer function is computed
 * first, and with --open the return ratio at one block as well. Everything that can fail comes
 * before the writer is chosen, so a failed export leaves no partial script behind. The writers
 * share the list and comment helpers and put the optional loop after the main function.
 */
#include "tools/cli/cli_export.h"

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/text_model.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_json.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_opening.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

namespace {

constexpr std::string_view kExportUsage =
    "usage: vorelin-cli export FILE.mod\n"
    "       vorelin-cli export FILE --to octave|python|json [--open B]\n";

enum class ExportForm { Octave, Python, Json };

// Words are matched exactly, so "JSON" gives an empty result, which the caller turns into a
// command line error.
std::optional<ExportForm> ParseForm(std::string_view word) {
    if (word == "octave")
        return ExportForm::Octave;
    if (word == "python")
        return ExportForm::Python;
    if (word == "json")
        return ExportForm::Json;
    return std::nullopt;
}

// 17 significant digits: the double itself comes back when the script reads it.
std::string Exact(double value) {
    // Negative zero compares equal to zero, so this test catches both.
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[40];
    // 0.1 becomes 0.10000000000000001. The longest results, such as -2.2250738585072014e-308, take
    // 24 characters and fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Writes degree + 1 coefficients in their stored order, counted from 1: degree 2 gives c[1], c[2],
// c[3], and degree 0 a list of one. The scripts hand the list to tf, which takes its first number
// as the highest power.
std::string ExactList(const PolyCoefs& c, int degree) {
    std::string list = "[";
    for (int i = 1; i <= degree + 1; ++i)
        list += (i > 1 ? ", " : "") + Exact(c[i]);
    return list + "]";
}

// The file's name in a comment line: a control character in it would end the comment.
std::string CommentSafe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // replaced, spoiling UTF-8 names. A newline is replaced, so "a" and "b" parted by one
        // become "a?b".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return safe;
}

// Every line of the scheme's text form behind the comment mark.
std::string SchemeComment(const SchemeModel& model, std::string_view mark) {
    // The text form has several lines, and one left without the mark would be run as code by the
    // script's interpreter.
    std::istringstream lines(FormatTextModel(model));
    std::string comment;
    for (std::string line; std::getline(lines, line);)
        comment += std::string(mark) + "   " + line + '\n';
    return comment;
}

// The return ratio of the loop opened at the output of a block, exported beside W.
struct ExportedLoop {
    // The number given to --open, repeated in the script comment and in the JSON loop object.
    int block = 0;
    EquivalentTF tf;
};

std::string LoopComment(const ExportedLoop& loop, std::string_view mark) {
    return std::string(mark) + " The return ratio of the loop opened at the output of block " +
           std::to_string(loop.block) + ":\n" + std::string(mark) +
           " 1 + L is the scheme's characteristic factor at that cut.\n";
}

void WriteOctave(const std::string& path, const SchemeModel& model, const EquivalentTF& tf,
                 const std::optional<ExportedLoop>& loop, std::ostream& out) {
    // The test for OCTAVE_VERSION keeps "pkg load" away from other interpreters of the language,
    // which lack that command. W and L are assigned without a semicolon so that running the script
    // displays them.
    out << "% The equivalent transfer function of " << CommentSafe(path)
        << ", made by vorelin-cli.\n"
        << "% The scheme (vorelin's text model):\n"
        << SchemeComment(model, "%") << "if exist('OCTAVE_VERSION', 'builtin')\n"
        << "  pkg load control\n"
        << "end\n"
        << "num = " << ExactList(tf.Num, tf.NumDeg) << ";\n"
        << "den = " << ExactList(tf.Den, tf.DenDeg) << ";\n"
        << "W = tf(num, den)\n";
    if (loop) {
        out << LoopComment(*loop, "%") << "num_loop = " << ExactList(loop->tf.Num, loop->tf.NumDeg)
            << ";\n"
            << "den_loop = " << ExactList(loop->tf.Den, loop->tf.DenDeg) << ";\n"
            << "L = tf(num_loop, den_loop)\n";
    }
}

void WritePython(const std::string& path, const SchemeModel& model, const EquivalentTF& tf,
                 const std::optional<ExportedLoop>& loop, std::ostream& out) {
    // Python does not echo an assignment in a script, hence the explicit print calls. The loop's
    // lists have names of their own, so num and den still describe W at the end.
    out << "# The equivalent transfer function of " << CommentSafe(path)
        << ", made by vorelin-cli.\n"
        << "# The scheme (vorelin's text model):\n"
        << SchemeComment(model, "#") << "import control as ct\n"
        << "\n"
        << "num = " << ExactList(tf.Num, tf.NumDeg) << "\n"
        << "den = " << ExactList(tf.Den, tf.DenDeg) << "\n"
        << "W = ct.tf(num, den)\n"
        << "print(W)\n";
    if (loop) {
        out << LoopComment(*loop, "#") << "num_loop = " << ExactList(loop->tf.Num, loop->tf.NumDeg)
            << "\n"
            << "den_loop = " << ExactList(loop->tf.Den, loop->tf.DenDeg) << "\n"
            << "L = ct.tf(num_loop, den_loop)\n"
            << "print(L)\n";
    }
}

// A block's row in descending powers, from its highest non-zero coefficient down ([0] when all
// are zero).
Json BlockRow(const CoefRow& row) {
    int top = kCoefsPerRow;
    // Stops at 1, so an all-zero row keeps its constant term. A row 1, 0.5, 0, 0, 0, 0 ends with
    // top at 2 and gives [0.5, 1].
    while (top > 1 && row[top] == 0.0)
        --top;
    Json list = Json::array();
    for (int k = top; k >= 1; --k)
        list.push_back(JsonNumber(row[k]));
    return list;
}

Json NodeJson(int node) {
    // Node 0 becomes null instead of a name, so a reader must be ready for null at either end of a
    // block.
    return node == 0 ? Json(nullptr) : Json(NodeName(node));
}

Json SchemeJson(const SchemeModel& model) {
    Json blocks = Json::array();
    // Blocks are numbered from 1, and "number" is the same figure that --open takes.
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        Json block = {{"number", i},
                      {"kind", BlockKindWord(b.kind)},
                      {"from", NodeJson(b.fromNode)},
                      {"to", NodeJson(b.toNode)}};
        // The other kinds get no "num" and "den" keys at all, so a reader should look at "kind"
        // first.
        if (b.kind == BlockKind::Linear || b.kind == BlockKind::MacroBlock) {
            block["num"] = BlockRow(model.Coef[NumeratorRow(i)]);
            block["den"] = BlockRow(model.Coef[DenominatorRow(i)]);
        }
        blocks.push_back(block);
    }
    return {{"input", NodeJson(model.InputNode)},
            {"output", NodeJson(model.OutputNode)},
            {"blocks", blocks}};
}

void WriteJson(const SchemeModel& model, const EquivalentTF& tf,
               const std::optional<ExportedLoop>& loop, std::ostream& out) {
    // The coefficients here run from the highest power down, the same order as the block rows in
    // "scheme".
    Json document = {{"scheme", SchemeJson(model)},
                     {"function",
                      {{"num", DescendingCoefficients(tf.Num, tf.NumDeg)},
                       {"den", DescendingCoefficients(tf.Den, tf.DenDeg)}}}};
    // The "loop" key is absent, not null, when --open was not given.
    if (loop) {
        document["loop"] = {{"block", loop->block},
                            {"num", DescendingCoefficients(loop->tf.Num, loop->tf.NumDeg)},
                            {"den", DescendingCoefficients(loop->tf.Den, loop->tf.DenDeg)}};
    }
    PrintJson(out, document);
}

}  // namespace

int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // This form does not call Transform, so a scheme that cannot be reduced can still be written
    // out as text.
    if (args.size() == 2) {
        const auto model = ReadModelFile(args[1], err);
        if (!model)
            return kCliFileError;
        out << FormatTextModel(*model);
        return kCliOk;
    }
    static constexpr std::array<OptionName, 2> kOptions = {{{"--to"}, {"--open", false}}};
    const auto options = ParseNamedOptions(args, kOptions, kExportUsage, err);
    if (!options)
        return kCliFileError;
    const auto form = ParseForm(*(*options)[0]);
    if (!form)
        return CommandLineError(err, kExportUsage,
                                "--to wants octave, python or json, not '" + *(*options)[0] + "'");
    const auto model = ReadAnyModel(args[1], err);
    if (!model)
        return kCliFileError;
    std::optional<ExportedLoop> loop;
    // The loop is opened before the whole scheme is reduced, so if both would fail, the loop's
    // message and status are the ones reported.
    if (const std::optional<std::string>& block = (*options)[1]) {
        const OpenedLoop opened = OpenLoopOption(*model, *block, kExportUsage, err);
        if (!opened.tf)
            return opened.status;
        // OpenLoopOption has accepted this same text by now, so the second parse is dereferenced
        // without a test.
        loop = ExportedLoop{*ParseWholeInteger(*block), *opened.tf};
    }
    const auto tf = Transform(*model, err);
    if (!tf)
        return kCliRefused;
    switch (*form) {
        case ExportForm::Octave:
            WriteOctave(args[1], *model, *tf, loop, out);
            break;
        case ExportForm::Python:
            WritePython(args[1], *model, *tf, loop, out);
            break;
        case ExportForm::Json:
            WriteJson(*model, *tf, loop, out);
            break;
    }
    return kCliOk;
}

}  // namespace vorelin
