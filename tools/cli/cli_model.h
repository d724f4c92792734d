#pragma once

// What every vorelin-cli command shares: reading a model of any kind, the editors' checks and
// the transformation, printing numbers and refusals, and reading the command line.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "tools/cli/cli.h"

namespace vorelin {

void FileError(std::ostream& err, const std::string& path, std::string_view what);
// The bytes of a text file (a pipe too), at most kMaxTextFileBytes; nullopt after its message
// on err.
inline constexpr std::size_t kMaxTextFileBytes = 1u << 20;
std::optional<std::string> ReadTextFile(const std::string& path, std::ostream& err);
// A text model; nullopt after its message (with the line) on err.
std::optional<SchemeModel> ReadTextModel(const std::string& path, std::ostream& err);
// A model or structure file; nullopt after its message on err.
std::optional<SchemeModel> ReadModelFile(const std::string& path, std::ostream& err);
// Either, by the file's name (".txt" is a text model).
std::optional<SchemeModel> ReadAnyModel(const std::string& path, std::ostream& err);

// The language of the screens' messages that Refusal writes on err (Russian unless set).
void SetMessageLanguage(std::ostream& err, Language language);

// A numbered message of the screens as one line on err, in err's message language, with an
// optional detail.
void Refusal(std::ostream& err, MessageId message, std::string_view detail = {});

// The editors' checks alone: false after the refusal's message.
bool PassesEditorChecks(const SchemeModel& model, std::ostream& err);

// The editors' checks, the transformation and the cancellation of common factors p; nullopt
// (after the refusal's message) when the scheme is refused.
std::optional<EquivalentTF> Transform(const SchemeModel& model, std::ostream& err);

// A number to 12 significant digits, never "-0".
std::string Number(double value);

// Reads any model file and transforms it; on failure the exit status to end with.
struct TransformOutcome {
    std::optional<EquivalentTF> tf;
    int status = kCliOk;
};
TransformOutcome ReadAndTransform(const std::string& path, std::ostream& err);

// A decimal integer taking the whole word.
std::optional<int> ParseWholeInteger(std::string_view text);

// "B:num:K" or "B:den:K" against the model: the coefficient of p^K (K 0..5) of linear block B;
// nullopt after a message on err.
std::optional<CoefRef> ParseCoefficient(std::string_view text, const SchemeModel& model,
                                        std::ostream& err);

}  // namespace vorelin
