/*
 * Serves the message panel's texts, their positions and the reasons for file failures in the
 * language asked for. One table, kMessages, ties a message number to a text name and a column;
 * EntriesIn turns it at compile time into a finished table per language, and FindMessage searches
 * these. File failure reasons bypass the tables and come straight from Text. Returned entries
 * point into constant tables, so callers do not free them.
 */
#include "core/messages.h"

#include <array>

namespace vorelin {

namespace {

// A row without a language: the text is held by name and the column is shared. The row count of
// kMessages is written by hand; a count above the rows listed would add rows with id None and make
// FindMessage return an entry for None.
struct MessageRow {
    MessageId id;
    TextName text;
    int column;  // x of the text within the panel
};

// The column that centres a text in the panel (x 8..472); the texts of every language have the
// Russian text's width.
constexpr int Centred(TextName name) {
    // A character is 8 wide and the panel's middle is (8 + 472) / 2 = 240, so the text starts 4
    // per character to the left of it: 40 characters give column 80. Above 58 characters the
    // column would fall left of the panel's edge at 8.
    return 240 - 4 * static_cast<int>(RussianText(name).size());
}

// The transformation refuses equivalent functions above degree 20, so message 22 says 20; the
// printer's messages tell that the file prn was refused or failed.
constexpr std::array<MessageRow, 29> kMessages = {{
    {MessageId::InputOrOutputNotSet, TextName::MessageInputOrOutputNotSet, 96},
    {MessageId::WrongFrequencyRange, TextName::MessageWrongFrequencyRange, 96},
    {MessageId::WrongSchemeInput, TextName::MessageWrongSchemeInput, 96},
    {MessageId::WrongSchemeOutput, TextName::MessageWrongSchemeOutput, 96},
    {MessageId::WrongIntegrationTime, TextName::MessageWrongIntegrationTime, 80},
    {MessageId::WrongIntegrationStep, TextName::MessageWrongIntegrationStep, 96},
    {MessageId::ModelNotTransformed, TextName::MessageModelNotTransformed, 96},
    {MessageId::NoVariedParameter, TextName::MessageNoVariedParameter, 96},
    {MessageId::WrongVariationInterval, TextName::MessageWrongVariationInterval, 96},
    {MessageId::WrongTraversalStep, TextName::MessageWrongTraversalStep, 96},
    {MessageId::WrongNodeConnection, TextName::MessageWrongNodeConnection, 96},
    {MessageId::NoVariedParameters, TextName::MessageNoVariedParameters, 96},
    {MessageId::WrongStepOrMinimalSimplex, TextName::MessageWrongStepOrMinimalSimplex, 96},
    {MessageId::NoDesiredCharacteristic, TextName::MessageNoDesiredCharacteristic, 96},
    {MessageId::WrongStepCount, TextName::MessageWrongStepCount, 96},
    {MessageId::WrongBlockCoefficients, TextName::MessageWrongBlockCoefficients, 88},
    {MessageId::ModelNotTransformable, TextName::MessageModelNotTransformable, 88},
    {MessageId::TransformedOrderAbove20, TextName::MessageTransformedOrderAbove20, 88},
    {MessageId::PrinterNotAFile, TextName::MessagePrinterNotAFile,
     Centred(TextName::MessagePrinterNotAFile)},
    {MessageId::PrinterWriteFailed, TextName::MessagePrinterWriteFailed, 96},
    {MessageId::PrinterPictureFailed, TextName::MessagePrinterPictureFailed, 96},
    {MessageId::StepTooLargeForEuler, TextName::MessageStepTooLargeForEuler,
     Centred(TextName::MessageStepTooLargeForEuler)},
    {MessageId::CalculationInterrupted, TextName::MessageCalculationInterrupted,
     Centred(TextName::MessageCalculationInterrupted)},
    {MessageId::ResponseDiverged, TextName::MessageResponseDiverged,
     Centred(TextName::MessageResponseDiverged)},
    {MessageId::LongCalculation, TextName::MessageLongCalculation,
     Centred(TextName::MessageLongCalculation)},
    {MessageId::FileNotWritten, TextName::MessageFileNotWritten,
     Centred(TextName::MessageFileNotWritten)},
    {MessageId::BackupNotWritten, TextName::MessageBackupNotWritten,
     Centred(TextName::MessageBackupNotWritten)},
    {MessageId::StructureFileNotRead, TextName::MessageStructureFileNotRead,
     Centred(TextName::MessageStructureFileNotRead)},
    {MessageId::StepCountOutOfRange, TextName::MessageStepCountOutOfRange,
     Centred(TextName::MessageStepCountOutOfRange)},
}};

constexpr std::array<MessageEntry, kMessages.size()> EntriesIn(Language language) {
    std::array<MessageEntry, kMessages.size()> entries{};
    for (std::size_t i = 0; i < kMessages.size(); ++i)
        entries[i] = {kMessages[i].id, Text(language, kMessages[i].text), kMessages[i].column};
    return entries;
}

constexpr auto kRussianMessages = EntriesIn(Language::Russian);
constexpr auto kEnglishMessages = EntriesIn(Language::English);

}  // namespace

// Searches row by row, since the message numbers have gaps (8, 11, 15 and 19 are absent) and
// cannot serve as indexes. A language other than English gets the Russian table.
const MessageEntry* FindMessage(MessageId id, Language language) {
    // Both tables have the same type, so the conditional yields a reference to one of them and not
    // a copy; the address returned below therefore stays valid for the whole run.
    for (const MessageEntry& message :
         language == Language::English ? kEnglishMessages : kRussianMessages) {
        if (message.id == id)
            return &message;
    }
    return nullptr;
}

std::string_view MessageText(MessageId id, Language language) {
    const MessageEntry* message = FindMessage(id, language);
    return message ? message->text : std::string_view{};
}

std::string_view FileFaultText(FileFault error, Language language) {
    // Without a default label, a compiler can warn when a new FileFault has no case. None and
    // Other leave the switch and get the general text.
    switch (error) {
        case FileFault::NotFound:
            return Text(language, TextName::FileFaultNotFound);
        case FileFault::NoAccess:
            return Text(language, TextName::FileFaultNoAccess);
        case FileFault::NoSpace:
            return Text(language, TextName::FileFaultNoSpace);
        case FileFault::ReadOnly:
            return Text(language, TextName::FileFaultReadOnly);
        case FileFault::NotAFile:
            return Text(language, TextName::FileFaultNotAFile);
        case FileFault::TooLarge:
            return Text(language, TextName::FileFaultTooLarge);
        case FileFault::IoError:
            return Text(language, TextName::FileFaultIoError);
        case FileFault::None:
        case FileFault::Other:
            break;
    }
    return Text(language, TextName::FileFaultOther);
}

// The name is copied byte for byte, so it has to be in code page 866 already for the line to be in
// one encoding.
std::string FileFailureDetail(std::string_view fileName, FileFault error, Language language) {
    std::string detail(fileName);
    detail += ": ";
    detail += FileFaultText(error, language);
    return detail;
}

}  // namespace vorelin
