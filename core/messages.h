#pragma once

// The numbered messages the program shows in its message panel, in code page 866, in each
// language. The CLI prints the same texts in UTF-8.

#include <string>
#include <string_view>

#include "core/file_io.h"
#include "core/texts.h"

namespace vorelin {

// What each message says; the values are the message numbers.
enum class MessageId : int {
    None = 0,  // no message: the check passed
    InputOrOutputNotSet = 1,
    WrongFrequencyRange = 2,
    WrongSchemeInput = 3,
    WrongSchemeOutput = 4,
    WrongIntegrationTime = 5,
    WrongIntegrationStep = 6,
    ModelNotTransformed = 7,
    NoVariedParameter = 9,
    WrongVariationInterval = 10,
    WrongTraversalStep = 12,
    WrongNodeConnection = 13,
    NoVariedParameters = 14,
    WrongStepOrMinimalSimplex = 16,
    NoDesiredCharacteristic = 17,
    WrongStepCount = 18,
    WrongBlockCoefficients = 20,
    ModelNotTransformable = 21,
    TransformedOrderAbove20 = 22,
    PrinterNotAFile = 23,
    PrinterWriteFailed = 24,
    PrinterPictureFailed = 25,
    // The transient screen's notices before and after a run (with a detail line).
    StepTooLargeForEuler = 26,
    CalculationInterrupted = 27,
    ResponseDiverged = 28,
    LongCalculation = 29,
    // A file of the model that could not be written or read (the detail line names the file
    // and the reason).
    FileNotWritten = 30,
    BackupNotWritten = 31,
    StructureFileNotRead = 32,
    // A count typed in a field beyond what it holds (the step count of the search).
    StepCountOutOfRange = 33,
};

struct MessageEntry {
    MessageId id;
    std::string_view text;  // code page 866, leading spaces included
    int column;             // x of the text within the panel
};

// The entry of a message in a language, or nullptr for a number without a text (MessageId::None
// among them).
const MessageEntry* FindMessage(MessageId id, Language language = Language::Russian);
// The text of a message (code page 866); empty for a number without a text.
std::string_view MessageText(MessageId id, Language language = Language::Russian);

// Why a file failed, as a message's detail line says it (code page 866, lower case).
std::string_view FileFaultText(FileFault error, Language language = Language::Russian);
// The detail line "NAME: reason" (code page 866) of a file that failed.
std::string FileFailureDetail(std::string_view fileName, FileFault error,
                              Language language = Language::Russian);

}  // namespace vorelin
