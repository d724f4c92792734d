/*
 * Keeps each language's code and help file in one table, which every lookup here searches.
 * ChooseLanguage settles which code applies, LanguageOfCode turns it into a language, and
 * HelpFileName goes from the language to its file. A check at compile time stops a translation
 * whose texts would not fit the fields laid out for Russian.
 */
#include "core/texts.h"

#include <array>

namespace vorelin {

namespace {

struct LanguageEntry {
    Language language;
    std::string_view code;
    std::string_view helpFile;
};

// Russian stays first, because EntryOf falls back on entry 0.
constexpr std::array<LanguageEntry, 2> kLanguages = {{
    {Language::Russian, "ru", "vorelin.hlp"},
    {Language::English, "en", "vorelin-en.hlp"},
}};

constexpr bool OfItsOwnWidth(TextName name) {
    for (const TextName free : kTextsOfTheirOwnWidth) {
        if (free == name)
            return true;
    }
    return false;
}

// Every text but those of their own width fills the Russian text's field in every language.
constexpr bool EveryTextFitsItsField() {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const auto name = static_cast<TextName>(i);
        for (const LanguageEntry& entry : kLanguages) {
            // The texts are in code page 866, one byte per character, so equal sizes mean equal
            // widths in characters.
            if (!OfItsOwnWidth(name) &&
                Text(entry.language, name).size() != RussianText(name).size())
                return false;
        }
    }
    return true;
}
static_assert(EveryTextFitsItsField());

const LanguageEntry& EntryOf(Language language) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language == language)
            return entry;
    }
    return kLanguages[0];
}

}  // namespace

std::string_view HelpFileName(Language language) {
    return EntryOf(language).helpFile;
}

std::optional<Language> LanguageOfCode(std::string_view code) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.code == code)
            return entry.language;
    }
    return std::nullopt;
}

std::optional<Language> ChooseLanguage(std::optional<std::string_view> option,
                                       const char* environment, std::string& wrongCode) {
    std::string_view code = "ru";
    // An option given as an empty string still counts and is refused, whereas an empty environment
    // value leaves "ru" standing.
    if (option)
        code = *option;
    else if (environment != nullptr && *environment != '\0')
        code = environment;
    const std::optional<Language> language = LanguageOfCode(code);
    // On success wrongCode keeps whatever the caller had in it.
    if (!language)
        wrongCode = code;
    return language;
}

std::string_view LanguageCodes() {
    return "ru, en";
}

}  // namespace vorelin
