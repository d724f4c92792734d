/*
 * Turns the word given with --open into the transfer function of the loop opened at that block.
 * The word is checked against the model first, then the whole scheme goes through
 * PassesEditorChecks, and only then is OpenLoopAt called. A step that fails writes its message and
 * returns its exit status with no tf.
 */
#include "tools/cli/cli_opening.h"

#include "analysis/loop_opening.h"
#include "tools/cli/cli_model.h"
#include "tools/cli/cli_options.h"

namespace vorelin {

OpenedLoop OpenLoopOption(const SchemeModel& model, const std::string& blockWord,
                          std::string_view usage, std::ostream& err) {
    const auto block = ParseWholeInteger(blockWord);
    if (!block || *block < 1 || *block > model.BlockCount) {
        CommandLineError(
            err, usage,
            "--open wants the number of a block of the model, not \"" + blockWord + "\"");
        return {std::nullopt, kCliFileError};
    }
    if (!PassesEditorChecks(model, err))
        return {std::nullopt, kCliRefused};
    const LoopOpening opening = OpenLoopAt(model, *block);
    switch (opening.status) {
        case LoopOpeningStatus::Ok:
            return {opening.result.tf, kCliOk};
        case LoopOpeningStatus::NoSuchBlock:
            CommandLineError(err, usage,
                             "block " + std::to_string(*block) + " is not a block of the model");
            return {std::nullopt, kCliFileError};
        case LoopOpeningStatus::NotOnLoop:
            err << "vorelin-cli: block " << *block << " lies on no loop\n";
            return {std::nullopt, kCliRefused};
        case LoopOpeningStatus::Refused:
            break;
    }
    // A refused opening may carry no message number of its own; ModelNotTransformable then takes
    // the place of None, so the user still gets a reason.
    const MessageId refusal = TransformRefusal(opening.result);
    Refusal(err, refusal == MessageId::None ? MessageId::ModelNotTransformable : refusal,
            "(the loop opened at block " + std::to_string(*block) + ")");
    return {std::nullopt, kCliRefused};
}

}  // namespace vorelin
