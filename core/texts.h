#pragma once

// The program's texts in the language the user chose. Each language is one table that gives
// every TextName its text (core/texts_russian.h, core/texts_english.h) and one help file; a
// further language is a further table, a help source and its entries here and in texts.cpp.

#include <optional>
#include <string>
#include <string_view>

#include "core/text_name.h"
#include "core/texts_english.h"
#include "core/texts_russian.h"

namespace vorelin {

enum class Language { Russian, English };

// The text of a name in a language, in code page 866.
constexpr std::string_view Text(Language language, TextName name) {
    switch (language) {
        case Language::English:
            return kEnglishTexts.Get(name);
        case Language::Russian:
            break;
    }
    return kRussianTexts.Get(name);
}

constexpr std::string_view RussianText(TextName name) {
    return Text(Language::Russian, name);
}

// The help file a language reads ("vorelin.hlp" for Russian, "vorelin-en.hlp" for English).
std::string_view HelpFileName(Language language);

// The language of a code as --lang and VORELIN_LANG give it ("ru", "en"); nullopt for another.
std::optional<Language> LanguageOfCode(std::string_view code);

// The language a program runs in: the --lang option's code when given, else the environment's
// VORELIN_LANG when set and not empty, else Russian. nullopt (with the code that is wrong in
// wrongCode) when the code given is no language.
std::optional<Language> ChooseLanguage(std::optional<std::string_view> option,
                                       const char* environment, std::string& wrongCode);

// The codes a user may give, for usage lines: "ru, en".
std::string_view LanguageCodes();

}  // namespace vorelin
