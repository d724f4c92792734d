#include "core/messages.h"

#include <array>

#include "core/cp866.h"

namespace vorelin {

namespace {

inline constexpr auto kText1 = "Не определены вход и/или выход схемы"_cp866;
inline constexpr auto kText2 = " Неправильно задан диапазон частот"_cp866;
inline constexpr auto kText3 = "    Неправильно задан вход схемы"_cp866;
inline constexpr auto kText4 = "   Неправильно задан выход схемы"_cp866;
inline constexpr auto kText5 = "Неправильно задано время интегрирования"_cp866;
inline constexpr auto kText6 = "Неправильно задан шаг интегрирования"_cp866;
inline constexpr auto kText7 = "  Не проведено преобразование модели"_cp866;
inline constexpr auto kText9 = "     Не задан варьируемый параметр"_cp866;
inline constexpr auto kText10 = "Неправильно задан интервал варьирования"_cp866;
inline constexpr auto kText12 = "     Неправильно задан шаг обхода"_cp866;
inline constexpr auto kText13 = " Неправильное соединение в узле схемы"_cp866;
inline constexpr auto kText14 = "    Не заданы варьируемые параметры"_cp866;
inline constexpr auto kText16 = " Неправильно задан шаг или мин. симплекс"_cp866;
inline constexpr auto kText17 = "   Не задана желаемая характеристика"_cp866;
inline constexpr auto kText18 = "  Неправильно задано количество шагов"_cp866;
inline constexpr auto kText20 = "Неправильно заданы коэффициенты для блока"_cp866;
inline constexpr auto kText21 = "Невозможно преобразовать заданную модель"_cp866;
// The transformation refuses equivalent functions above degree 20, so the message says 20.
inline constexpr auto kText22 = "Порядок преобразованной модели больше 20"_cp866;

inline constexpr std::array<MessageEntry, 18> kMessages = {{
    {1, kText1.view(), 96},
    {2, kText2.view(), 96},
    {3, kText3.view(), 96},
    {4, kText4.view(), 96},
    {5, kText5.view(), 80},
    {6, kText6.view(), 96},
    {7, kText7.view(), 96},
    {9, kText9.view(), 96},
    {10, kText10.view(), 96},
    {12, kText12.view(), 96},
    {13, kText13.view(), 96},
    {14, kText14.view(), 96},
    {16, kText16.view(), 96},
    {17, kText17.view(), 96},
    {18, kText18.view(), 96},
    {20, kText20.view(), 88},
    {21, kText21.view(), 88},
    {22, kText22.view(), 88},
}};

}  // namespace

const MessageEntry* FindMessage(int number) {
    for (const MessageEntry& message : kMessages) {
        if (message.number == number)
            return &message;
    }
    return nullptr;
}

std::string_view MessageText(int number) {
    const MessageEntry* message = FindMessage(number);
    return message ? message->text : std::string_view{};
}

}  // namespace vorelin
