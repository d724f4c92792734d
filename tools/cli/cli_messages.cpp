/*
 * Finds a message by scanning a small fixed table; the returned view points at a string literal,
 * so it stays valid for the whole run.
 */
#include "tools/cli/cli_messages.h"

#include <array>
#include <utility>

namespace vorelin {

std::string_view CliMessageText(int number) {
    // An eighth text needs the array's size raised as well.
    static constexpr std::array<std::pair<int, std::string_view>, 7> kTexts{{
        {1, "Не определены вход и/или выход схемы"},
        {3, "Неправильно задан вход схемы"},
        {4, "Неправильно задан выход схемы"},
        {13, "Неправильное соединение в узле схемы"},
        {20, "Неправильно заданы коэффициенты для блока"},
        {21, "Невозможно преобразовать заданную модель"},
        {22, "Порядок преобразованной модели больше 20"},
    }};
    for (const auto& [n, text] : kTexts) {
        if (n == number)
            return text;
    }
    return {};
}

}  // namespace vorelin
