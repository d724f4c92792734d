#pragma once

// A language's table of texts, written in UTF-8 and turned into code page 866 at compile time:
//
//   constexpr auto kEntries = std::to_array<TextEntry>({{TextName::MainMenuExit, "Выход"}, ...});
//   constexpr auto kTexts = CompileTexts<Cp866TableLength(kEntries)>(kEntries);
//
// A character outside code page 866, a name given twice or a name left out stops the
// compilation.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/cp866.h"
#include "core/text_name.h"

namespace vorelin {

struct TextEntry {
    TextName name;
    std::string_view utf8;
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextName::Count);

template <std::size_t Bytes>
struct CompiledTexts {
    std::array<char, Bytes> bytes{};
    std::array<std::size_t, kTextCount> start{};
    std::array<std::size_t, kTextCount> length{};

    constexpr std::string_view Get(TextName name) const {
        const auto i = static_cast<std::size_t>(name);
        return i < kTextCount ? std::string_view(bytes.data() + start[i], length[i])
                              : std::string_view{};
    }
};

template <std::size_t N>
consteval std::size_t Cp866TableLength(const std::array<TextEntry, N>& entries) {
    std::size_t total = 0;
    for (const TextEntry& entry : entries)
        total += cp866_detail::Cp866Length(entry.utf8);
    return total;
}

template <std::size_t Bytes, std::size_t N>
consteval CompiledTexts<Bytes> CompileTexts(const std::array<TextEntry, N>& entries) {
    CompiledTexts<Bytes> texts;
    std::array<bool, kTextCount> given{};
    std::size_t k = 0;
    for (const TextEntry& entry : entries) {
        const auto i = static_cast<std::size_t>(entry.name);
        if (i >= kTextCount || given[i])
            throw "a text named twice";  // a compile-time error in a consteval call
        given[i] = true;
        texts.start[i] = k;
        const std::string_view s = entry.utf8;
        for (std::size_t j = 0; j < s.size();)
            texts.bytes[k++] =
                static_cast<char>(cp866_detail::ByteOf(cp866_detail::DecodeUtf8(s, j)));
        texts.length[i] = k - texts.start[i];
    }
    for (const bool g : given) {
        if (!g)
            throw "a text missing from the table";
    }
    return texts;
}

}  // namespace vorelin
