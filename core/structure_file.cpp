/*
 * Converts a scheme model to and from a flat run of reals, and moves that run to and from disk.
 * Saving flattens the model and hands the list to the record writer. Loading reads a bounded
 * number of bytes, decodes them and checks the whole sequence before the first assignment to the
 * model. The flattening and the reading loops walk the same order, so a change to one needs the
 * same change in the other and in the record count.
 */
#include "core/structure_file.h"

#include <cstdint>

#include "core/real6.h"
#include "core/record_file.h"

namespace vorelin {

namespace {

// Tests the value after IntegerField, the conversion ApplyStructureRecords also stores with, so
// what was checked is what the model receives.
bool InRange(double field, int lo, int hi) {
    const int v = IntegerField(field);
    return v >= lo && v <= hi;
}

// Whether the records form a complete, consistent structure file.
bool IsWellFormed(std::span<const double> records) {
    // Nine records are the least a file can have (N = 0), which makes the reads of records 0 to 2
    // below valid.
    if (records.size() < static_cast<std::size_t>(StructureRecordCount(0)))
        return false;
    if (!InRange(records[0], 0, kMaxBlocks))
        return false;
    const int n = IntegerField(records[0]);
    // The exact match keeps the indexing below inside the span: N = 2 needs 39 records, and its
    // last block field is at 3 + 3 * 1 + 2 = 8.
    if (records.size() != static_cast<std::size_t>(StructureRecordCount(n)))
        return false;
    if (!InRange(records[1], 0, kNodeCount) || !InRange(records[2], 0, kNodeCount))
        return false;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(3 + 3 * i);
        if (!InRange(records[at], 1, kNodeCount) || !InRange(records[at + 1], 1, kNodeCount) ||
            !InRange(records[at + 2], static_cast<int>(BlockKind::Linear),
                     static_cast<int>(BlockKind::MacroBlock))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<double> StructureRecords(const SchemeModel& model) {
    const int n = model.BlockCount;
    std::vector<double> records;
    records.reserve(static_cast<std::size_t>(StructureRecordCount(n)));
    records.push_back(n);
    records.push_back(model.InputNode);
    records.push_back(model.OutputNode);
    for (int i = 1; i <= n; ++i) {
        const Block& b = model.Blocks[i];
        records.push_back(b.fromNode);
        records.push_back(b.toNode);
        records.push_back(static_cast<int>(b.kind));
    }
    for (int i = 1; i <= n; ++i) {
        for (const double c : model.Coef[NumeratorRow(i)])
            records.push_back(c);
    }
    // Denominator rows 101..101 + n; the last lies outside the table when n = 100.
    for (int row = DenominatorRow(1); row <= DenominatorRow(n + 1); ++row) {
        for (int k = 1; k <= kCoefsPerRow; ++k) {
            records.push_back(row <= kCoefRows ? model.Coef[row][k] : 0.0);
        }
    }
    return records;
}

LoadStatus ApplyStructureRecords(SchemeModel& model, std::span<const double> records) {
    if (!IsWellFormed(records))
        return LoadStatus::Malformed;
    const int n = IntegerField(records[0]);
    std::size_t at = 0;
    auto next = [&] { return records[at++]; };
    model.BlockCount = static_cast<std::int16_t>(n);
    // The count was already taken from records[0]; this call only moves the cursor past it.
    next();
    model.InputNode = IntegerField(next());
    model.OutputNode = IntegerField(next());
    for (int i = 1; i <= n; ++i) {
        Block& b = model.Blocks[i];
        b.fromNode = IntegerField(next());
        b.toNode = IntegerField(next());
        b.kind = static_cast<BlockKind>(IntegerField(next()));
    }
    for (int i = 1; i <= n; ++i) {
        for (double& c : model.Coef[NumeratorRow(i)])
            c = next();
    }
    // With N below 100 the extra row overwrites the denominator of the unused slot N + 1.
    for (int row = DenominatorRow(1); row <= DenominatorRow(n + 1); ++row) {
        for (int k = 1; k <= kCoefsPerRow; ++k) {
            const double c = next();
            if (row <= kCoefRows)
                model.Coef[row][k] = c;
        }
    }
    return LoadStatus::Loaded;
}

LoadStatus LoadStructure(SchemeModel& model, const std::filesystem::path& path, FileFault* reason) {
    // The file is read through one descriptor, no further than a model of 100 blocks, so that
    // a file replaced meanwhile gives one whole version and a huge file is never taken in.
    std::vector<std::uint8_t> bytes;
    // The limit is 6 * 1509 = 9054 bytes. A longer file cannot be a structure file, hence
    // Malformed, with *reason left alone.
    const FileFault error = ReadFileBytes(
        path, static_cast<std::size_t>(kRecordBytes) * StructureRecordCount(kMaxBlocks), bytes);
    if (error == FileFault::TooLarge)
        return LoadStatus::Malformed;
    if (error != FileFault::None) {
        if (reason)
            *reason = error;
        return LoadStatus::Unreadable;
    }
    // DecodeRealRecords drops a cut-off last record, so without this test 56 bytes would be taken
    // as nine whole records.
    if (bytes.size() % kRecordBytes != 0)
        return LoadStatus::Malformed;
    return ApplyStructureRecords(model, DecodeRealRecords(bytes));
}

WriteOutcome SaveStructure(const SchemeModel& model, const std::filesystem::path& path) {
    return WriteRealRecords(path, StructureRecords(model));
}

}  // namespace vorelin
