/*
 * Takes a file path to a transfer function in stages: ReadAnyModel picks the reader,
 * PassesEditorChecks and then TransformScheme may refuse the scheme, and CancelCommonFactorsP
 * finishes an accepted result. A stage that fails writes its message on err and returns nullopt or
 * false, so a caller has only the exit status left to choose. The message language is kept in the
 * err stream itself, so SetMessageLanguage has to run on that same stream before a refusal is
 * written.
 */
#include "tools/cli/cli_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/cp866.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/scheme_checks.h"
#include "core/structure_file.h"
#include "core/text_model.h"
#include "tools/cli/cli.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

bool IsTextModelName(const std::string& path) {
    // A shorter path must leave here: size() - 4 would wrap around and substr would throw.
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    // Folding the case lets "A.TXT" count as text. The lambda takes unsigned char because tolower
    // is undefined for negative values, which non-ASCII bytes of a path can have as plain char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".txt";
}

// The slot of a stream's message language, the same for every stream.
int MessageLanguageSlot() {
    // xalloc hands out a new index at each call, so the static keeps one index for both the writer
    // and the reader of the language. A stream's iword starts at 0, which is thus the language of
    // a stream never set.
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

void SetMessageLanguage(std::ostream& err, Language language) {
    err.iword(MessageLanguageSlot()) = static_cast<long>(language);
}

void FileError(std::ostream& err, const std::string& path, std::string_view what) {
    err << "vorelin-cli: " << path << ": " << what << '\n';
}

std::optional<std::string> ReadTextFile(const std::string& path, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    const FileFault fault = ReadFileBytes(path, kMaxTextFileBytes, bytes, ReadKind::AnyStream);
    if (fault == FileFault::TooLarge) {
        FileError(err, path, "cannot be read: longer than 1 MiB");
        return std::nullopt;
    }
    if (fault != FileFault::None) {
        FileError(err, path, "cannot be read");
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::optional<SchemeModel> ReadTextModel(const std::string& path, std::ostream& err) {
    const std::optional<std::string> text = ReadTextFile(path, err);
    if (!text)
        return std::nullopt;
    TextModelResult parsed = ParseTextModel(*text);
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

void Refusal(std::ostream& err, MessageId message, std::string_view detail) {
    // The panel's texts are centred with spaces; a terminal line needs none.
    const auto language = static_cast<Language>(err.iword(MessageLanguageSlot()));
    const std::string text = Cp866ToUtf8(MessageText(message, language));
    // For a text of spaces only, find_first_not_of gives npos and min lowers it to size(), so
    // substr does not throw and the length below is 0. For "  AB " first is 2 and last is 3, which
    // gives 3 + 1 - 2 = 2 characters.
    const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t last = text.find_last_not_of(' ');
    err << text.substr(first, last == std::string::npos ? 0 : last + 1 - first);
    if (!detail.empty())
        err << ' ' << detail;
    err << '\n';
}

// The editors' checks, the transformation and the cancellation of common factors p; nullopt
// (after the refusal's message) when the scheme is refused.
bool PassesEditorChecks(const SchemeModel& model, std::ostream& err) {
    const SchemeExitCheck exit = CheckSchemeForExit(model);
    if (exit.message != MessageId::None) {
        const bool atNode = exit.message == MessageId::WrongNodeConnection;
        Refusal(err, exit.message, atNode ? "node " + NodeName(exit.badNode) : "");
        return false;
    }
    // Blocks are numbered from 1, which leaves 0 free to mean that no such block was found.
    if (const int block = FirstLinearBlockWithZeroRow(model); block != 0) {
        const Block& b = model.Blocks[block];
        Refusal(err, MessageId::WrongBlockCoefficients,
                "block " + std::to_string(block) + " (" + NodeName(b.fromNode) + "-" +
                    NodeName(b.toNode) + ")");
        return false;
    }
    return true;
}

std::optional<EquivalentTF> Transform(const SchemeModel& model, std::ostream& err) {
    if (!PassesEditorChecks(model, err))
        return std::nullopt;
    TransformResult result = TransformScheme(model);
    if (const MessageId refusal = TransformRefusal(result); refusal != MessageId::None) {
        Refusal(err, refusal);
        return std::nullopt;
    }
    CancelCommonFactorsP(result.tf);
    return result.tf;
}

std::string Number(double value) {
    // Negative zero compares equal to 0.0, so this test catches it and the assignment drops its
    // sign.
    if (value == 0.0)
        value = 0.0;  // no "-0"
    // The longest output, such as "-1.23456789012e-308", has 19 characters, so 32 bytes hold it
    // with the closing zero.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

TransformOutcome ReadAndTransform(const std::string& path, std::ostream& err) {
    const auto model = ReadAnyModel(path, err);
    if (!model)
        return {std::nullopt, kCliFileError};
    auto tf = Transform(*model, err);
    return {tf, tf ? kCliOk : kCliRefused};
}

std::optional<int> ParseWholeInteger(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty word or a value outside int sets ec. For "12x" ec is clear but end stops at the x,
    // so the second test is what refuses trailing characters.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<CoefRef> ParseCoefficient(std::string_view text, const SchemeModel& model,
                                        std::ostream& err) {
    const std::size_t first = text.find(':');
    // With no first colon, second takes npos as well, so the one test below covers either colon
    // missing.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        err << "vorelin-cli: --coef wants BLOCK:num:POWER or BLOCK:den:POWER\n";
        return std::nullopt;
    }
    // In "2:num:3" the colons are at 1 and 5: block is 2, part is the 5 - 1 - 1 = 3 characters
    // from position 2, and power is 3. A third colon would stay in the last piece and fail there
    // as a number.
    const auto block = ParseWholeInteger(text.substr(0, first));
    const std::string_view part = text.substr(first + 1, second - first - 1);
    const auto power = ParseWholeInteger(text.substr(second + 1));
    if (!block || !power || (part != "num" && part != "den") || *power < 0 ||
        *power >= kCoefsPerRow) {
        err << "vorelin-cli: --coef wants BLOCK:num:POWER or BLOCK:den:POWER, POWER 0..5\n";
        return std::nullopt;
    }
    // The range tests come first because they guard the index into Blocks.
    if (*block < 1 || *block > model.BlockCount || model.Blocks[*block].kind != BlockKind::Linear) {
        err << "vorelin-cli: block " << *block << " is not a linear block of the model\n";
        return std::nullopt;
    }
    const int row = part == "num" ? NumeratorRow(*block) : DenominatorRow(*block);
    // Columns count from 1 while powers count from 0, so p^3 is in column 4.
    return CoefRef{static_cast<std::int16_t>(row), static_cast<std::int16_t>(*power + 1)};
}

}  // namespace vorelin
