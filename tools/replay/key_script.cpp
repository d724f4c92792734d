/*
 * Turns a key script into a flat list of steps and hands them to a headless host. The text is
 * first cut into tokens, then the tokens are walked once, each command word taking its operands
 * from those that follow it. Repeats are unrolled and wheel positions are settled during this
 * walk, so queueing only has to forward each step by its kind. An error at any point leaves no
 * steps, only a message and its line.
 */
#include "tools/replay/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "core/cp866.h"
#include "host/headless_host.h"

namespace vorelin {

namespace {

// The bytes are one key press: a single byte, or 0 followed by a scan code.
struct NamedKey {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
};

// The list is built on the first call and then shared. The names are views of string literals, so
// they stay valid for the whole run.
const std::vector<NamedKey>& NamedKeys() {
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> list = {
            {"Up", {0, static_cast<std::uint8_t>(ScanCode::Up)}},
            {"Down", {0, static_cast<std::uint8_t>(ScanCode::Down)}},
            {"Left", {0, static_cast<std::uint8_t>(ScanCode::Left)}},
            {"Right", {0, static_cast<std::uint8_t>(ScanCode::Right)}},
            {"PgUp", {0, static_cast<std::uint8_t>(ScanCode::PgUp)}},
            {"PgDn", {0, static_cast<std::uint8_t>(ScanCode::PgDn)}},
            {"Enter", {static_cast<std::uint8_t>(KeyByte::Enter)}},
            {"Esc", {static_cast<std::uint8_t>(KeyByte::Esc)}},
            {"Backspace", {static_cast<std::uint8_t>(KeyByte::Backspace)}},
            {"Space", {' '}},
            {"CtrlZ", {static_cast<std::uint8_t>(KeyByte::CtrlZ)}},
        };
        static constexpr std::array<std::string_view, 10> kFunctionKeys = {
            "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
        // Relies on the scan codes of F1 to F10 being consecutive: F10 is the code of F1 plus 9.
        for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
            list.push_back({kFunctionKeys[i],
                            {0, static_cast<std::uint8_t>(static_cast<int>(ScanCode::F1) + i)}});
        }
        return list;
    }();
    return keys;
}

// The sizes are compared first because this form of std::equal takes the length from a alone and
// would read past a shorter b.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// quoted keeps a text apart from a bare word with the same letters: "Up" in quotes types U and p,
// while Up is the arrow key.
struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

// Splits the script into tokens; a quoted text is one token and holds its characters as written.
std::optional<ScriptError> Tokenise(std::string_view script, std::vector<Token>& tokens) {
    int line = 1;
    std::size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        // Tested before the white space branch, which would also swallow a newline but not count
        // the line.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            // Stops in front of the newline so that the main loop counts it.
            while (i < script.size() && script[i] != '\n')
                ++i;
        } else if (c == '"') {
            Token token{"", true, line};
            ++i;
            bool closed = false;
            // A newline ends the search without being consumed, so a text cannot run over several
            // lines.
            while (i < script.size() && script[i] != '\n') {
                const char q = script[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < script.size() && (script[i] == '"' || script[i] == '\\')) {
                    token.text.push_back(script[i++]);
                } else {
                    token.text.push_back(q);
                }
            }
            if (!closed)
                return ScriptError{line, "the text in quotes is not closed on its line"};
            tokens.push_back(std::move(token));
        } else {
            Token token{"", false, line};
            // A word also ends at # or a quote without a space between: Up"ab" gives the word Up
            // and then the text ab.
            while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) &&
                   script[i] != '#' && script[i] != '"') {
                token.text.push_back(script[i++]);
            }
            tokens.push_back(std::move(token));
        }
    }
    return std::nullopt;
}

// The code page 866 bytes of a quoted text, one key each.
std::optional<ScriptError> TextKeys(const Token& token,
                                    std::vector<std::vector<std::uint8_t>>& keys) {
    const std::string_view text = token.text;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t codePoint = cp866_detail::DecodeUtf8(text, i);
        // DecodeUtf8 moves i on, which is why the loop has no increment. Control characters are
        // refused here, so keys such as Enter must be given by name.
        const int byte = codePoint < 0x20 ? -1 : Cp866ByteOf(codePoint);
        if (byte < 0) {
            return ScriptError{token.line,
                               "\"" + token.text + "\" holds a character that cannot be typed"};
        }
        keys.push_back({static_cast<std::uint8_t>(byte)});
    }
    return std::nullopt;
}

// A key name or a quoted text, as the keys it presses.
std::optional<ScriptError> KeysOf(const Token& token,
                                  std::vector<std::vector<std::uint8_t>>& keys) {
    if (token.quoted)
        return TextKeys(token, keys);
    if (auto bytes = KeyNameBytes(token.text)) {
        keys.push_back(std::move(*bytes));
        return std::nullopt;
    }
    return ScriptError{token.line, "unknown key '" + token.text + "'"};
}

bool EndsWithPng(std::string_view name) {
    constexpr std::string_view kSuffix = ".png";
    // Strictly longer, so a bare ".png" without a name is refused.
    return name.size() > kSuffix.size() &&
           SameWord(name.substr(name.size() - kSuffix.size()), kSuffix);
}

// Limits the count alone; the count times the length of the repeated text is checked against
// kMaxSteps.
inline constexpr long kMaxRepeat = 1'000'000;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kMaxNotches = 100;

// Reads a whole number from lo to hi into value; false when the token is none.
bool NumberToken(const Token& token, int lo, int hi, int& value) {
    if (token.quoted)
        return false;
    const std::string& digits = token.text;
    const char* begin = digits.data();
    // from_chars does not accept a leading plus, so it is skipped by hand.
    if (!digits.empty() && digits[0] == '+')
        ++begin;
    const auto [end, status] = std::from_chars(begin, digits.data() + digits.size(), value);
    // Comparing end with the end of the token refuses trailing characters, as in "3x".
    return status == std::errc() && end == digits.data() + digits.size() && value >= lo &&
           value <= hi;
}

struct PointerWord {
    std::string_view word;
    PointerAction action;
};
// These words share one form, word X Y, so a single branch of the parser serves them all.
inline constexpr std::array<PointerWord, 3> kPointerWords = {{
    {"move", PointerAction::Move},
    {"click", PointerAction::Click},
    {"rclick", PointerAction::RightClick},
}};

// A whole script holds at most this many steps, so that a few lines of repeated long texts
// cannot ask for gigabytes before anything runs.
inline constexpr std::size_t kMaxSteps = 1'000'000;
constexpr char kTooLong[] = "the script holds more than 1000000 keys";

}  // namespace

// The result is a copy of the table's bytes, so KeysOf may move from it.
std::optional<std::vector<std::uint8_t>> KeyNameBytes(std::string_view name) {
    for (const NamedKey& key : NamedKeys()) {
        if (SameWord(key.name, name))
            return key.bytes;
    }
    return std::nullopt;
}

ParsedScript ParseKeyScript(std::string_view text) {
    ParsedScript parsed;
    std::vector<Token> tokens;
    if (auto error = Tokenise(text, tokens)) {
        parsed.error = std::move(error);
        return parsed;
    }
    // Drops the steps gathered so far, so that a caller never sees part of a script beside an
    // error.
    auto fail = [&parsed](ScriptError error) {
        parsed.steps.clear();
        parsed.error = std::move(error);
        return parsed;
    };
    auto add = [&parsed](ScriptStepKind kind, const std::vector<std::vector<std::uint8_t>>& keys) {
        for (const auto& bytes : keys)
            parsed.steps.push_back({kind, bytes, {}});
    };

    // Where the pointer is, for the wheel.
    int pointerX = kScreenWidth / 2;
    // Together with X this starts the pointer at (320, 175), the place used by a wheel that comes
    // before any move or click.
    int pointerY = kScreenHeight / 2;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        // A token in quotes is never a command: "shot" in quotes types four letters.
        const bool word = !token.quoted;
        const bool hasNext = t + 1 < tokens.size();
        std::vector<std::vector<std::uint8_t>> keys;
        if (word && SameWord(token.text, "shot")) {
            // The file name may be bare or in quotes; quotes are needed when it holds a space or
            // #.
            if (!hasNext || !EndsWithPng(tokens[t + 1].text)) {
                return fail({token.line, "shot needs a file name ending in .png"});
            }
            parsed.steps.push_back({ScriptStepKind::Shot, {}, tokens[++t].text});
        } else if (word && SameWord(token.text, "busy")) {
            if (!hasNext)
                return fail({token.line, "busy needs a key"});
            if (auto error = KeysOf(tokens[++t], keys))
                return fail(*error);
            // A text after busy gives one busy step for each of its characters.
            add(ScriptStepKind::BusyKey, keys);
        } else if (word && SameWord(token.text, "repeat")) {
            // Stays at -1 unless the next token is a whole number; a token like 5x is read as 5 at
            // first and then set back.
            long count = -1;
            if (hasNext && !tokens[t + 1].quoted) {
                const std::string& digits = tokens[t + 1].text;
                const auto [end, status] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), count);
                if (status != std::errc() || end != digits.data() + digits.size())
                    count = -1;
            }
            if (count < 0 || count > kMaxRepeat) {
                return fail({token.line, "repeat needs a count from 0 to 1000000 and a key"});
            }
            // Steps onto the count, and the ++t below onto the key: for "repeat 3 Up", t goes from
            // repeat to 3 to Up.
            ++t;
            if (t + 1 >= tokens.size())
                return fail({token.line, "repeat needs a key after its count"});
            std::vector<std::vector<std::uint8_t>> once;
            if (auto error = KeysOf(tokens[++t], once))
                return fail(*error);
            // Checked before anything is unrolled. With 998000 steps held, repeat 1000 "abcd" asks
            // for 4000 where 2000 are left and is refused. The subtraction cannot wrap, because
            // the end of each round makes sure that no more than kMaxSteps are held.
            if (static_cast<std::size_t>(count) * once.size() > kMaxSteps - parsed.steps.size())
                return fail({token.line, kTooLong});
            for (long n = 0; n < count; ++n)
                add(ScriptStepKind::Key, once);
        } else if (word && SameWord(token.text, "wheel")) {
            int notches = 0;
            // The token must exist before it is read, and the order of the tests sees to that.
            // Zero lies inside the range and so needs its own test.
            if (!hasNext || !NumberToken(tokens[t + 1], -kMaxNotches, kMaxNotches, notches) ||
                notches == 0)
                return fail({token.line, "wheel needs a count of notches from -100 to 100, not 0"});
            ++t;
            parsed.steps.push_back(
                {ScriptStepKind::Pointer,
                 {},
                 {},
                 PointerEvent{PointerAction::Wheel, pointerX, pointerY, notches}});
        } else if (const auto pointer = std::find_if(
                       kPointerWords.begin(), kPointerWords.end(),
                       [&](const PointerWord& p) { return word && SameWord(token.text, p.word); });
                   pointer != kPointerWords.end()) {
            int x = 0;
            int y = 0;
            if (t + 2 >= tokens.size() || !NumberToken(tokens[t + 1], 0, kScreenWidth - 1, x) ||
                !NumberToken(tokens[t + 2], 0, kScreenHeight - 1, y)) {
                return fail({token.line, std::string(pointer->word) +
                                             " needs X from 0 to 639 and Y from 0 to 349"});
            }
            t += 2;
            // A click moves the remembered pointer just as a move does, so a later wheel turns at
            // the place of the click.
            pointerX = x;
            pointerY = y;
            parsed.steps.push_back(
                {ScriptStepKind::Pointer, {}, {}, PointerEvent{pointer->action, x, y, 0}});
        } else {
            // Whatever is not a command word must be a key name or a text; an empty text adds no
            // step.
            if (auto error = KeysOf(token, keys))
                return fail(*error);
            add(ScriptStepKind::Key, keys);
        }
        // Covers the steps that the repeat check does not see. It runs after each command or key,
        // so the list can overshoot by one text at most.
        if (parsed.steps.size() > kMaxSteps)
            return fail({token.line, kTooLong});
    }
    return parsed;
}

// Only queues the steps; the caller starts the program afterwards.
void QueueScript(HeadlessHost& host, const std::vector<ScriptStep>& steps,
                 const std::filesystem::path& workDir) {
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
            case ScriptStepKind::Key:
                host.QueueKey(step.bytes);
                break;
            case ScriptStepKind::BusyKey:
                host.QueueBusyKey(step.bytes);
                break;
            case ScriptStepKind::Shot:
                // With workDir "run", a shot named a.png goes to run/a.png.
                host.QueueShot(step.shot.is_absolute() ? step.shot : workDir / step.shot);
                break;
            case ScriptStepKind::Pointer:
                host.QueuePointer(step.pointer);
                break;
        }
    }
}

}  // namespace vorelin
