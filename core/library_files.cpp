/*
 * Turns transfer functions into macro file records and back, and lists the files of a library
 * directory. Saving lays both polynomials out in rising powers in one flat array and hands it to
 * WriteRealRecords; loading reads the same layout through ReadRealRecords and copies the low
 * powers into one block's coefficient rows. The two directions agree on the denominator starting
 * kPolyCoefs places after the numerator.
 */
#include "core/library_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/record_file.h"

namespace vorelin {

namespace {

// The cast is needed because std::tolower is undefined for negative values other than EOF, which a
// signed char holds for bytes above 127.
char LowerAscii(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// Names that differ in letter case alone tie in both folded comparisons; the byte order then
// decides, so "A.mod" comes before "a.mod" whatever order the directory gave them in.
bool NameLess(const std::string& a, const std::string& b) {
    const bool lessIgnoringCase =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
    const bool greaterIgnoringCase =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
    if (lessIgnoringCase || greaterIgnoringCase)
        return lessIgnoringCase;
    return a < b;
}

// Rising powers 0..20 of a polynomial stored with the highest power first.
void AppendRisingPowers(const PolyCoefs& coefs, int degree, double* out) {
    const int deg = std::clamp(degree, 0, kMaxDegree);
    for (int power = 0; power <= kMaxDegree; ++power) {
        // With deg 2, power 0 takes coefs[3], power 2 takes coefs[1], and powers 3..20 become
        // zero.
        out[power] = power <= deg ? coefs[deg + 1 - power] : 0.0;
    }
}

}  // namespace

std::string_view LibraryExtension(LibraryKind kind) {
    return kind == LibraryKind::Models ? ".mod" : ".mac";
}

std::array<double, kMacroRecordCount> MacroRecords(const EquivalentTF& tf) {
    std::array<double, kMacroRecordCount> records{};
    AppendRisingPowers(tf.Num, tf.NumDeg, records.data());
    AppendRisingPowers(tf.Den, tf.DenDeg, records.data() + kPolyCoefs);
    return records;
}

WriteOutcome SaveMacroFile(const EquivalentTF& tf, const std::filesystem::path& path) {
    const auto records = MacroRecords(tf);
    return WriteRealRecords(path, records);
}

LoadStatus LoadMacroIntoBlock(SchemeModel& model, int block, const std::filesystem::path& path) {
    if (block < 1 || block > kMaxBlocks)
        return LoadStatus::Malformed;
    const std::optional<std::vector<double>> records =
        ReadRealRecords(path, static_cast<std::size_t>(kMacroRecordCount));
    if (!records)
        return LoadStatus::Unreadable;
    // The reader stops at 42 records, so a longer file of whole records passes and its excess is
    // ignored. The check has to come before the rows are touched, or a short file would leave the
    // block half filled.
    if (records->size() < static_cast<std::size_t>(kMacroRecordCount)) {
        return LoadStatus::Malformed;
    }
    CoefRow& numerator = model.Coef[NumeratorRow(block)];
    CoefRow& denominator = model.Coef[DenominatorRow(block)];
    for (int k = 1; k <= kCoefsPerRow; ++k) {
        numerator[k] = (*records)[static_cast<std::size_t>(k - 1)];
        denominator[k] = (*records)[static_cast<std::size_t>(kPolyCoefs + k - 1)];
    }
    return LoadStatus::Loaded;
}

std::vector<std::string> ListLibrary(const std::filesystem::path& dir, LibraryKind kind) {
    const std::string_view extension = LibraryExtension(kind);
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A separate error code lets an entry whose status cannot be read be skipped without
        // ending the loop.
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        std::string name = it->path().filename().string();
        if (name.size() > extension.size() && EndsWithIgnoringCase(name, extension)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

}  // namespace vorelin
