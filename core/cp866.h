#pragma once

// Screen and printer texts are written in the source as UTF-8 Russian and turned into code page
// 866 bytes at compile time:  TextAt(ctx, 332, 175, "Редактор модели"_cp866);
// A character outside code page 866 stops the compilation.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorelin {

namespace cp866_detail {

// Unicode code points of the bytes 0x80..0xFF.
inline constexpr std::array<char32_t, 128> kHighHalf = {
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З',      U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О',
    U'П', U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц',      U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э',
    U'Ю', U'Я', U'а', U'б', U'в', U'г', U'д', U'е',      U'ж', U'з', U'и', U'й', U'к', U'л', U'м',
    U'н', U'о', U'п', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'р', U'с',      U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш',
    U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я', U'Ё',      U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў',
    U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

// The arrows live at 0x18..0x1B in the program's font.
inline constexpr std::array<char32_t, 4> kArrows = {U'↑', U'↓', U'→', U'←'};

// Returns the code page 866 byte of a code point, or -1 when it has none.
constexpr int ByteOf(char32_t cp) {
    if (cp < 0x80 && cp != 0x18 && cp != 0x19 && cp != 0x1A && cp != 0x1B) {
        return static_cast<int>(cp);
    }
    // The Russian letters without a search: А..п are 0x80..0xAF, р..я 0xE0..0xEF.
    if (cp >= U'А' && cp <= U'п')
        return 0x80 + static_cast<int>(cp - U'А');
    if (cp >= U'р' && cp <= U'я')
        return 0xE0 + static_cast<int>(cp - U'р');
    for (int i = 0; i < 4; ++i) {
        if (kArrows[static_cast<std::size_t>(i)] == cp)
            return 0x18 + i;
    }
    for (int i = 0; i < 128; ++i) {
        if (kHighHalf[static_cast<std::size_t>(i)] == cp)
            return 0x80 + i;
    }
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Returns 0xFFFFFFFF on bad input.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size())
            return 0xFFFFFFFF;
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    constexpr Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N]{};
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

consteval std::size_t Cp866Length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = DecodeUtf8(s, i);
        if (cp == 0xFFFFFFFF || ByteOf(cp) < 0) {
            throw "character outside code page 866";  // a compile-time error in a consteval call
        }
        ++count;
    }
    return count;
}

}  // namespace cp866_detail

// A code page 866 text known at compile time.
template <std::size_t N>
struct Cp866Text {
    std::array<char, N> bytes{};
    constexpr std::string_view view() const { return {bytes.data(), N}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    constexpr std::size_t size() const { return N; }
};

template <cp866_detail::Utf8Literal S>
consteval auto operator""_cp866() {
    constexpr std::size_t n = cp866_detail::Cp866Length(S.view());
    Cp866Text<n> out;
    std::string_view s = S.view();
    std::size_t k = 0;
    for (std::size_t i = 0; i < s.size();) {
        out.bytes[k++] = static_cast<char>(cp866_detail::ByteOf(cp866_detail::DecodeUtf8(s, i)));
    }
    return out;
}

// Run-time conversions for text that is not known at compile time (typed keys, help sources,
// command-line output). Characters without a code page 866 byte become '?'.
std::string Utf8ToCp866(std::string_view utf8);
std::string Cp866ToUtf8(std::string_view cp866);
// The code page 866 byte of one code point, or -1.
int Cp866ByteOf(char32_t codePoint);

}  // namespace vorelin
