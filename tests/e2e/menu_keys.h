#pragma once

// Key scripts that choose the program's menu items by name. A Menu knows its items top to
// bottom and the item its bar is on; Choose gives the keys that bring the bar to the item and
// press Enter, and the bar then stays there, as the program keeps it. A Script puts the keys
// together in the order they are written, which the moving bar needs (the operands of `+` may
// be evaluated in any order, those of `<<` run left to right):
//
//   e2e::Menu frequency = e2e::FrequencyMenu();
//   ws.Run(e2e::Script() << e2e::MainMenu().Choose("Частотные характеристики")
//                        << frequency.Choose("Расчет___") << frequency.Choose("Таблица__"));
//
// The names are the texts the program shows (the analysis menus' with their padding).

#include <string>
#include <string_view>
#include <vector>

namespace vorelin::e2e {

class Script {
  public:
    Script& operator<<(std::string_view keys) {
        text_ += keys;
        return *this;
    }
    operator std::string() const { return text_; }
    operator std::string_view() const { return text_; }

  private:
    std::string text_;
};

class Menu {
  public:
    // The bar starts on the item `at` (the first when empty).
    Menu(std::vector<std::string_view> items, std::string_view at = {});

    // The keys from the bar's item to the named one the shorter way round ("Down Down "), as
    // every menu and list wraps at its ends. A name the menu does not hold fails the test and
    // gives no keys.
    std::string MoveTo(std::string_view item);
    // MoveTo and Enter.
    std::string Choose(std::string_view item);

  private:
    int PlaceOf(std::string_view item) const;

    std::vector<std::string_view> items_;
    int at_ = 0;
};

// The main menu; the program keeps its bar between visits.
Menu MainMenu(std::string_view at = "Редактор модели");
// The analysis screens' menus and the tuning's, each opened with the bar on its first item.
Menu FrequencyMenu();
Menu TransientMenu();
Menu RootMenu();
Menu StabilityMenu();
Menu TuningMenu();
// The pop-up lists, which open on the present setting.
Menu FrequencyKindList(std::string_view at = "Амплитудно-Фазовая");
Menu InputList(std::string_view at = "X = 1(t)");
Menu MethodList(std::string_view at = "Розенброк");
Menu OutputFormList(std::string_view at = "График");

}  // namespace vorelin::e2e
