/*
 * Turns text statements into a scheme model and a model back into such text. The parser cuts the
 * text into lines, drops comments, splits the words and chooses a handler by the first one. A
 * handler fills the model under construction or records a message, and the first failure ends the
 * run without giving out a model. Both directions go by what Real6 can store: reading refuses
 * values outside its range, and writing compares Real6 bytes to choose the digits and to leave out
 * trailing zeros.
 */
#include "core/text_model.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/decimal_chars.h"
#include "core/real6.h"

namespace vorelin {

namespace {

struct KindWord {
    std::string_view word;
    BlockKind kind;
};

// Searched both ways, by word in the parser and by kind in BlockKindWord, so words and kinds must
// both stay unique. The match is exact: "Linear" is refused, although node names may be in either
// case.
constexpr std::array<KindWord, 5> kKindWords{{
    {"linear", BlockKind::Linear},
    {"inverter", BlockKind::Inverter},
    {"shortline", BlockKind::ShortLine},
    {"longline", BlockKind::LongLine},
    {"macro", BlockKind::MacroBlock},
}};

// A letter's position is its column, 0 to 9; with J left out, K stands at 9.
constexpr std::string_view kColumnLetters = "ABCDEFGHIK";

// The words are views into the caller's text and last only as long as it does. A carriage return
// counts as white space, so lines ending in CR LF need no step of their own.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // Trailing blanks leave start at the end of the line, where there is no word to add.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal number that a file can hold: finite and inside the Real6 range (0 or a magnitude
// from about 2.9e-39 to 1.7e38).
std::optional<double> ParseCoefficient(std::string_view word) {
    // from_chars takes no "+"; the sign stays the only one.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-')
        word.remove_prefix(1);
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = DecimalFromChars(word.data(), end, value);
    // The whole word must be consumed, so "1x" is refused rather than read as 1.
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    const Real6Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    if (std::fabs(value) > FromReal6(largest))
        return std::nullopt;
    // Below the smallest magnitude a file holds, a value would silently become 0.
    const Real6Bytes smallest = {0x01, 0, 0, 0, 0, 0};
    if (value != 0 && std::fabs(value) < FromReal6(smallest))
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

// One object parses one text: the model, the seen flags and the message carry over from line to
// line and are not reset.
class Parser {
  public:
    TextModelResult Run(std::string_view text) {
        std::size_t start = 0;
        int lineNumber = 0;
        // With <=, a text ending in a newline yields one more, empty line, which Statement
        // accepts. After a last line without a newline, start becomes size + 1 and the loop ends.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++lineNumber;
            std::string_view line = text.substr(start, end - start);
            if (const auto hash = line.find('#'); hash != std::string_view::npos) {
                line = line.substr(0, hash);
            }
            if (!Statement(SplitWords(line))) {
                return TextModelResult{std::nullopt, lineNumber, error_};
            }
            start = end + 1;
        }
        return TextModelResult{model_, 0, {}};
    }

  private:
    // Returns false in every case, so that a check can record its message and leave in one
    // statement; Run adds the line number.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Statement(const std::vector<std::string_view>& w) {
        if (w.empty())
            return true;
        if (w[0] == "input" || w[0] == "output")
            return Terminal(w);
        if (w[0] == "block")
            return BlockStatement(w);
        return Fail("unknown word " + Quoted(w[0]));
    }

    // A bad name leaves 0 in the node, which may be a field of model_; the failure discards that
    // model.
    bool Node(std::string_view word, std::int16_t& node) {
        node = static_cast<std::int16_t>(NodeFromName(word));
        return node != 0 || Fail("bad node name " + Quoted(word));
    }

    bool Terminal(const std::vector<std::string_view>& w) {
        const bool input = w[0] == "input";
        if (w.size() != 2)
            return Fail(std::string(w[0]) + " takes one node name");
        bool& seen = input ? inputSeen_ : outputSeen_;
        if (seen)
            return Fail(std::string(w[0]) + " given twice");
        seen = true;
        return Node(w[1], input ? model_.InputNode : model_.OutputNode);
    }

    bool BlockStatement(const std::vector<std::string_view>& w) {
        if (w.size() < 4)
            return Fail("a block needs two node names and a kind");
        // Checked before the index is formed, so that index stays within 1..100 for the block and
        // both its rows.
        if (model_.BlockCount == kMaxBlocks)
            return Fail("more than 100 blocks");
        Block b;
        if (!Node(w[1], b.fromNode) || !Node(w[2], b.toNode))
            return false;
        for (const KindWord& k : kKindWords) {
            if (w[3] == k.word)
                b.kind = k.kind;
        }
        if (b.kind == BlockKind::None)
            return Fail("unknown block kind " + Quoted(w[3]));
        // The direction does not matter: after "block A0 B0 ..." a line "block B0 A0 ..." is
        // refused too.
        for (int i = 1; i <= model_.BlockCount; ++i) {
            const Block& o = model_.Blocks[i];
            if ((o.fromNode == b.fromNode && o.toNode == b.toNode) ||
                (o.fromNode == b.toNode && o.toNode == b.fromNode)) {
                return Fail("a block between " + std::string(w[1]) + " and " + std::string(w[2]) +
                            " already exists");
            }
        }
        const int index = model_.BlockCount + 1;
        // Null until "num" or "den" has named a row; before that even a valid number is an unknown
        // word.
        CoefRow* row = nullptr;
        bool numSeen = false;
        bool denSeen = false;
        int coefCount = 0;
        for (std::size_t i = 4; i < w.size(); ++i) {
            if (w[i] == "num" || w[i] == "den") {
                bool& seen = w[i] == "num" ? numSeen : denSeen;
                if (seen)
                    return Fail(std::string(w[i]) + " given twice");
                seen = true;
                // Values go straight into the model, before the block is counted. If a later word
                // fails, the half-filled row is discarded with the model.
                row = &model_.Coef[w[i] == "num" ? NumeratorRow(index) : DenominatorRow(index)];
                coefCount = 0;
                continue;
            }
            const auto value = ParseCoefficient(w[i]);
            if (!value) {
                return Fail(row ? "bad coefficient " + Quoted(w[i])
                                : "unknown word " + Quoted(w[i]));
            }
            if (!row)
                return Fail("unknown word " + Quoted(w[i]));
            // Counting first puts the first value at index 1, the constant term, and refuses a
            // seventh before it is written.
            if (++coefCount > kCoefsPerRow)
                return Fail("more than six coefficients");
            (*row)[coefCount] = *value;
        }
        model_.Blocks[index] = b;
        model_.BlockCount = static_cast<std::int16_t>(index);
        return true;
    }

    SchemeModel model_;
    bool inputSeen_ = false;
    bool outputSeen_ = false;
    std::string error_;
};

// The shortest decimal text that gives back the same Real6.
std::string FormatCoefficient(double value) {
    const Real6Bytes target = ToReal6(value);
    char buffer[40];
    // 17 significant digits identify any finite double, so the last round gives a match at the
    // latest. Comparing Real6 bytes instead of doubles lets a shorter text win.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (ToReal6(std::strtod(buffer, nullptr)) == target)
            break;
    }
    return buffer;
}

void AppendRow(std::ostringstream& out, std::string_view word, const CoefRow& row) {
    int last = kCoefsPerRow;
    // Only trailing zeros are dropped, as the parser fills from index 1: 1 0 2 0 0 0 becomes "1 0
    // 2". A row of zeros is left out, word included, and reads back as zeros.
    while (last >= 1 && ToReal6(row[last]) == Real6Bytes{})
        --last;
    if (last == 0)
        return;
    out << ' ' << word;
    for (int k = 1; k <= last; ++k)
        out << ' ' << FormatCoefficient(row[k]);
}

}  // namespace

std::string_view BlockKindWord(BlockKind kind) {
    for (const KindWord& k : kKindWords) {
        if (k.kind == kind)
            return k.word;
    }
    return {};
}

int NodeFromName(std::string_view name) {
    if (name.size() != 2)
        return 0;
    const auto column =
        kColumnLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    if (column == std::string_view::npos || name[1] < '0' || name[1] > '9')
        return 0;
    // The digit is the row and the letter the column: B3 gives 3 * 10 + 1 + 1 = 32, and K9 gives
    // 100. A valid name never gives 0, which leaves 0 free to mean failure.
    return (name[1] - '0') * 10 + static_cast<int>(column) + 1;
}

TextModelResult ParseTextModel(std::string_view text) {
    // A byte-order mark, which some editors put before UTF-8 text, is no part of the model.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make it unknown.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return Parser().Run(text);
}

std::string FormatTextModel(const SchemeModel& model) {
    std::ostringstream out;
    // An unset terminal has no node name to write; leaving the line out makes the parser keep it
    // at 0.
    if (model.InputNode != 0)
        out << "input " << NodeName(model.InputNode) << '\n';
    if (model.OutputNode != 0)
        out << "output " << NodeName(model.OutputNode) << '\n';
    // Blocks are written in index order because the parser numbers them by their lines.
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        out << "block " << NodeName(b.fromNode) << ' ' << NodeName(b.toNode) << ' '
            << BlockKindWord(b.kind);
        AppendRow(out, "num", model.Coef[NumeratorRow(i)]);
        AppendRow(out, "den", model.Coef[DenominatorRow(i)]);
        out << '\n';
    }
    return out.str();
}

}  // namespace vorelin
