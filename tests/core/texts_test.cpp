/*
 * Checks the texts in both languages and the choice between them. The tables are walked by name
 * for gaps and stray Cyrillic, with a few entries compared exactly, and the language choice is run
 * through a table of option and environment values.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/cp866.h"
#include "core/messages.h"

namespace vorelin {
namespace {

// The code page 866 bytes of Cyrillic letters: А..п, р..я and Ё ё Є є Ї ї Ў ў.
bool IsCyrillicByte(unsigned char byte) {
    // Bytes 0xB0 to 0xDF between the two ranges are box-drawing characters, which an English text
    // may contain.
    return (byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7);
}

TEST(Texts, TheEnglishTableHasNoCyrillicLetterAndEveryNameAText) {
    // Count closes the enumeration, so the loop reaches every name before it.
    for (int i = 0; i < static_cast<int>(TextName::Count); ++i) {
        const auto name = static_cast<TextName>(i);
        const std::string_view english = Text(Language::English, name);
        EXPECT_FALSE(english.empty()) << i;
        EXPECT_FALSE(Text(Language::Russian, name).empty()) << i;
        for (const char c : english)
            EXPECT_FALSE(IsCyrillicByte(static_cast<unsigned char>(c))) << Cp866ToUtf8(english);
    }
    // The Russian table is the program's texts as they were.
    EXPECT_EQ(Text(Language::Russian, TextName::MainMenuExit), "Выход"_cp866.view());
    EXPECT_EQ(Text(Language::Russian, TextName::MenuDiagram), "Диаграммa"_cp866.view());
    // Two underscores fill the seven letters up to nine, the length of the Russian item.
    EXPECT_EQ(Text(Language::English, TextName::MenuDiagram), "Diagram__");
    EXPECT_EQ(MessageText(MessageId::ModelNotTransformable),
              "Невозможно преобразовать заданную модель"_cp866.view());
    // The spaces bring the English message to 40 characters, as long as the Russian one, so both
    // fit the same column.
    EXPECT_EQ(MessageText(MessageId::ModelNotTransformable, Language::English),
              "    The model cannot be transformed     ");
    EXPECT_EQ(FindMessage(MessageId::ModelNotTransformable, Language::English)->column,
              FindMessage(MessageId::ModelNotTransformable)->column);
}

TEST(Texts, TheOptionWinsOverTheEnvironmentAndRussianIsTheDefault) {
    const struct {
        std::optional<std::string_view> option;
        // Null means the variable is not set; an empty value counts the same.
        const char* environment;
        // Empty when the choice is refused.
        std::optional<Language> language;
        const char* wrong;
    } cases[] = {
        {std::nullopt, nullptr, Language::Russian, ""},
        {std::nullopt, "", Language::Russian, ""},
        {std::nullopt, "en", Language::English, ""},
        {"ru", "en", Language::Russian, ""},
        {"en", "ru", Language::English, ""},
        {"en", "xx", Language::English, ""},
        {std::nullopt, "EN", std::nullopt, "EN"},
        {"de", "en", std::nullopt, "de"},
        {"", nullptr, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string wrong;
        // A given option hides even a bad environment value, as "en" with "xx" shows. An empty
        // option is refused, and as the wrong text is then empty too, only the missing result
        // tells.
        EXPECT_EQ(ChooseLanguage(c.option, c.environment, wrong), c.language)
            << c.option.value_or("-") << " " << (c.environment ? c.environment : "-");
        EXPECT_EQ(wrong, c.wrong);
    }
    EXPECT_EQ(HelpFileName(Language::Russian), "vorelin.hlp");
    EXPECT_EQ(HelpFileName(Language::English), "vorelin-en.hlp");
}

}  // namespace
}  // namespace vorelin
