/*
 * Turns item names into key scripts by index arithmetic on a ring of names. The factories below
 * fix each menu's order, and that order alone decides the keys, so an item added, dropped or moved
 * changes every distance across it. A Menu holds views, not copies, so the texts must outlive it,
 * as the literals here do.
 */
#include "tests/e2e/menu_keys.h"

#include <gtest/gtest.h>

#include <utility>

namespace vorelin::e2e {

Menu::Menu(std::vector<std::string_view> items, std::string_view at) : items_(std::move(items)) {
    at_ = at.empty() ? 0 : PlaceOf(at);
}

// Compares whole texts, padding included; the first match wins.
int Menu::PlaceOf(std::string_view item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == item)
            return static_cast<int>(i);
    }
    // Records a failure without ending the test, so callers still need the -1.
    ADD_FAILURE() << "no menu item " << item;
    return -1;
}

std::string Menu::MoveTo(std::string_view item) {
    const int target = PlaceOf(item);
    if (target < 0)
        return {};
    // Every menu and list wraps round at both ends: the shorter way, Down when both are as long.
    const int count = static_cast<int>(items_.size());
    // Adding count keeps the dividend from going negative: from 4 to 1 of 6 items, (1 - 4 + 6) % 6
    // = 3. The bar's own item gives 0, hence no keys.
    const int down = (target - at_ + count) % count;
    const int up = count - down;
    std::string keys;
    for (int i = 0; i < (down <= up ? down : up); ++i)
        keys += down <= up ? "Down " : "Up ";
    at_ = target;
    return keys;
}

std::string Menu::Choose(std::string_view item) {
    return MoveTo(item) + "Enter ";
}

Menu MainMenu(std::string_view at) {
    return Menu({"Редактор модели", "Частотные характеристики", "Переходные процессы",
                 "Распределение корней", "Области устойчивости", "Выход"},
                at);
}

// The row of asterisks counts as a step: "Таблица__" is 5 down or 4 up from the top, so Up is
// pressed four times.
Menu FrequencyMenu() {
    return Menu({"Диаграммa", "Частота__", "Расчет___", "*********", "Локатор__", "Таблица__",
                 "Принтер__", "Оптима___", "Глав.меню"});
}

Menu TransientMenu() {
    return Menu({"Вход_____", "Время____", "Шаг______", "Расчет___", "*********", "Локатор__",
                 "Таблица__", "Принтер__", "Оптима___", "Глав.меню"});
}

Menu RootMenu() {
    return Menu({"Параметр_", "Пределы__", "Расчет___", "*********", "Продолжен", "Таблица__",
                 "Принтер__", "Глав.меню"});
}

Menu StabilityMenu() {
    return Menu({"Параметры", "Пределы__", "Шаг______", "Расчет___", "*********", "Локатор__",
                 "Принтер__", "Глав.меню"});
}

Menu TuningMenu() {
    return Menu({"Параметры", "Метод____", "Пределы__", "Желаемая_", "Кол.шагов", "*********",
                 "Расчет___", "Возврат__"});
}

Menu FrequencyKindList(std::string_view at) {
    return Menu(
        {"Амплитудно-Фазовая", "Вещественно-Частотная", "Фазо-Частотная", "Амплитудно-Частотная",
         "Логарифм. Амплитудно-Частотная", "Логарифм. Фазо-Частотная"},
        at);
}

Menu InputList(std::string_view at) {
    return Menu({"X = 1(t)", "X = Time", "X = Sin(t)", "X = Exp(t)", "X = б(t)"}, at);
}

Menu MethodList(std::string_view at) {
    return Menu({"Розенброк", "Симплекс", "Гаусс", "Субплекс"}, at);
}

// With two items both ways are one step, so the other item is always reached by Down.
Menu OutputFormList(std::string_view at) {
    return Menu({"График", "Таблица"}, at);
}

}  // namespace vorelin::e2e
