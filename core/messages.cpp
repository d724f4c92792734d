#include "core/messages.h"

#include <array>

#include "core/cp866.h"

namespace vorelin {

namespace {

inline constexpr auto kInputOrOutputNotSetText = "Не определены вход и/или выход схемы"_cp866;
inline constexpr auto kWrongFrequencyRangeText = " Неправильно задан диапазон частот"_cp866;
inline constexpr auto kWrongSchemeInputText = "    Неправильно задан вход схемы"_cp866;
inline constexpr auto kWrongSchemeOutputText = "   Неправильно задан выход схемы"_cp866;
inline constexpr auto kWrongIntegrationTimeText = "Неправильно задано время интегрирования"_cp866;
inline constexpr auto kWrongIntegrationStepText = "Неправильно задан шаг интегрирования"_cp866;
inline constexpr auto kModelNotTransformedText = "  Не проведено преобразование модели"_cp866;
inline constexpr auto kNoVariedParameterText = "     Не задан варьируемый параметр"_cp866;
inline constexpr auto kWrongVariationIntervalText = "Неправильно задан интервал варьирования"_cp866;
inline constexpr auto kWrongTraversalStepText = "     Неправильно задан шаг обхода"_cp866;
inline constexpr auto kWrongNodeConnectionText = " Неправильное соединение в узле схемы"_cp866;
inline constexpr auto kNoVariedParametersText = "    Не заданы варьируемые параметры"_cp866;
inline constexpr auto kWrongStepOrMinimalSimplexText =
    " Неправильно задан шаг или мин. симплекс"_cp866;
inline constexpr auto kNoDesiredCharacteristicText = "   Не задана желаемая характеристика"_cp866;
inline constexpr auto kWrongStepCountText = "  Неправильно задано количество шагов"_cp866;
inline constexpr auto kWrongBlockCoefficientsText =
    "Неправильно заданы коэффициенты для блока"_cp866;
inline constexpr auto kModelNotTransformableText = "Невозможно преобразовать заданную модель"_cp866;
// The transformation refuses equivalent functions above degree 20, so the message says 20.
inline constexpr auto kTransformedOrderAbove20Text =
    "Порядок преобразованной модели больше 20"_cp866;

// The printer file prn refused or failed (the printer reports).
inline constexpr auto kPrinterNotAFileText =
    "Принтер недоступен: prn - не обычный файл или ссылка"_cp866;
inline constexpr auto kPrinterWriteFailedText = "     Ошибка записи в файл печати prn"_cp866;
inline constexpr auto kPrinterPictureFailedText = "     Не записана картинка печати"_cp866;

inline constexpr auto kStepTooLargeForEulerText =
    "Шаг велик для метода Эйлера: расчет разойдется"_cp866;
inline constexpr auto kCalculationInterruptedText =
    "Расчет прерван: показана рассчитанная часть"_cp866;
inline constexpr auto kResponseDivergedText =
    "Решение расходится: показано до последней точки"_cp866;
inline constexpr auto kLongCalculationText = "Расчет займет много времени"_cp866;

inline constexpr auto kFileNotWrittenText = "Файл не записан, модель осталась в памяти"_cp866;
inline constexpr auto kBackupNotWrittenText = "Нет копии для отмены: клавиша не выполнена"_cp866;
inline constexpr auto kStructureFileNotReadText =
    "Файл vorelin.str не прочитан и не будет перезаписан"_cp866;

inline constexpr auto kNotFoundText = "нет такого файла"_cp866;
inline constexpr auto kNoAccessText = "нет доступа"_cp866;
inline constexpr auto kNoSpaceText = "нет места на диске"_cp866;
inline constexpr auto kReadOnlyText = "диск только для чтения"_cp866;
inline constexpr auto kNotAFileText = "не обычный файл"_cp866;
inline constexpr auto kTooLargeText = "слишком большой файл"_cp866;
inline constexpr auto kIoErrorText = "ошибка ввода-вывода"_cp866;
inline constexpr auto kOtherErrorText = "ошибка файловой системы"_cp866;

// The column that centres a text in the panel (x 8..472).
constexpr int Centred(std::string_view text) {
    return 240 - 4 * static_cast<int>(text.size());
}

inline constexpr std::array<MessageEntry, 28> kMessages = {{
    {MessageId::InputOrOutputNotSet, kInputOrOutputNotSetText.view(), 96},
    {MessageId::WrongFrequencyRange, kWrongFrequencyRangeText.view(), 96},
    {MessageId::WrongSchemeInput, kWrongSchemeInputText.view(), 96},
    {MessageId::WrongSchemeOutput, kWrongSchemeOutputText.view(), 96},
    {MessageId::WrongIntegrationTime, kWrongIntegrationTimeText.view(), 80},
    {MessageId::WrongIntegrationStep, kWrongIntegrationStepText.view(), 96},
    {MessageId::ModelNotTransformed, kModelNotTransformedText.view(), 96},
    {MessageId::NoVariedParameter, kNoVariedParameterText.view(), 96},
    {MessageId::WrongVariationInterval, kWrongVariationIntervalText.view(), 96},
    {MessageId::WrongTraversalStep, kWrongTraversalStepText.view(), 96},
    {MessageId::WrongNodeConnection, kWrongNodeConnectionText.view(), 96},
    {MessageId::NoVariedParameters, kNoVariedParametersText.view(), 96},
    {MessageId::WrongStepOrMinimalSimplex, kWrongStepOrMinimalSimplexText.view(), 96},
    {MessageId::NoDesiredCharacteristic, kNoDesiredCharacteristicText.view(), 96},
    {MessageId::WrongStepCount, kWrongStepCountText.view(), 96},
    {MessageId::WrongBlockCoefficients, kWrongBlockCoefficientsText.view(), 88},
    {MessageId::ModelNotTransformable, kModelNotTransformableText.view(), 88},
    {MessageId::TransformedOrderAbove20, kTransformedOrderAbove20Text.view(), 88},
    {MessageId::PrinterNotAFile, kPrinterNotAFileText.view(), Centred(kPrinterNotAFileText.view())},
    {MessageId::PrinterWriteFailed, kPrinterWriteFailedText.view(), 96},
    {MessageId::PrinterPictureFailed, kPrinterPictureFailedText.view(), 96},
    {MessageId::StepTooLargeForEuler, kStepTooLargeForEulerText.view(),
     Centred(kStepTooLargeForEulerText.view())},
    {MessageId::CalculationInterrupted, kCalculationInterruptedText.view(),
     Centred(kCalculationInterruptedText.view())},
    {MessageId::ResponseDiverged, kResponseDivergedText.view(),
     Centred(kResponseDivergedText.view())},
    {MessageId::LongCalculation, kLongCalculationText.view(), Centred(kLongCalculationText.view())},
    {MessageId::FileNotWritten, kFileNotWrittenText.view(), Centred(kFileNotWrittenText.view())},
    {MessageId::BackupNotWritten, kBackupNotWrittenText.view(),
     Centred(kBackupNotWrittenText.view())},
    {MessageId::StructureFileNotRead, kStructureFileNotReadText.view(),
     Centred(kStructureFileNotReadText.view())},
}};

}  // namespace

const MessageEntry* FindMessage(MessageId id) {
    for (const MessageEntry& message : kMessages) {
        if (message.id == id)
            return &message;
    }
    return nullptr;
}

std::string_view MessageText(MessageId id) {
    const MessageEntry* message = FindMessage(id);
    return message ? message->text : std::string_view{};
}

std::string_view FileFaultText(FileFault error) {
    switch (error) {
        case FileFault::NotFound:
            return kNotFoundText.view();
        case FileFault::NoAccess:
            return kNoAccessText.view();
        case FileFault::NoSpace:
            return kNoSpaceText.view();
        case FileFault::ReadOnly:
            return kReadOnlyText.view();
        case FileFault::NotAFile:
            return kNotAFileText.view();
        case FileFault::TooLarge:
            return kTooLargeText.view();
        case FileFault::IoError:
            return kIoErrorText.view();
        case FileFault::None:
        case FileFault::Other:
            break;
    }
    return kOtherErrorText.view();
}

std::string FileFailureDetail(std::string_view fileName, FileFault error) {
    std::string detail(fileName);
    detail += ": ";
    detail += FileFaultText(error);
    return detail;
}

}  // namespace vorelin
