#pragma once

// The analysis screens' menu texts, drawn as stored: 9 characters, padded with underscores.

#include "core/cp866.h"

namespace vorelin {

inline constexpr auto kDiagramItem = "Диаграммa"_cp866;  // the last letter is a Latin a
inline constexpr auto kFrequencyItem = "Частота__"_cp866;
inline constexpr auto kCalculateItem = "Расчет___"_cp866;
inline constexpr auto kSeparatorItem = "*********"_cp866;
inline constexpr auto kLocatorItem = "Локатор__"_cp866;
inline constexpr auto kTableItem = "Таблица__"_cp866;
inline constexpr auto kPrinterItem = "Принтер__"_cp866;
inline constexpr auto kOptimiseItem = "Оптима___"_cp866;
inline constexpr auto kMainMenuItem = "Глав.меню"_cp866;
inline constexpr auto kInputItem = "Вход_____"_cp866;
inline constexpr auto kTimeItem = "Время____"_cp866;
inline constexpr auto kStepItem = "Шаг______"_cp866;
inline constexpr auto kParameterItem = "Параметр_"_cp866;
inline constexpr auto kLimitsItem = "Пределы__"_cp866;
inline constexpr auto kContinueItem = "Продолжен"_cp866;
inline constexpr auto kParametersItem = "Параметры"_cp866;

}  // namespace vorelin
