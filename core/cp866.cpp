/*
 * Converts run-time text between UTF-8 and code page 866 with the tables and helpers that the
 * _cp866 literal uses at compile time, so both routes give the same bytes.
 */
#include "core/cp866.h"

namespace vorelin {

int Cp866ByteOf(char32_t codePoint) {
    return cp866_detail::ByteOf(codePoint);
}

std::string Utf8ToCp866(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // DecodeUtf8 moves i forward even on bad input, so the loop needs no step of its own.
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = cp866_detail::ByteOf(cp866_detail::DecodeUtf8(utf8, i));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::string Cp866ToUtf8(std::string_view cp866) {
    std::string out;
    out.reserve(cp866.size() * 2);
    auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+0410 becomes 0xD0 0x90.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    for (char c : cp866) {
        const auto b = static_cast<unsigned char>(c);
        // These four bytes are below 0x80 too, so they must be tested before the ASCII branch.
        if (b >= 0x18 && b <= 0x1B) {
            put(cp866_detail::kArrows[b - 0x18u]);
        } else if (b < 0x80) {
            put(b);
        } else {
            put(cp866_detail::kHighHalf[b - 0x80u]);
        }
    }
    return out;
}

}  // namespace vorelin
