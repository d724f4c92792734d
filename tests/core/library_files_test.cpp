/*
 * Checks how a transfer function is saved as a macro file, how such a file is loaded into one
 * block of a scheme, and how a directory is listed as a library. A macro file starts with 42
 * six-byte records, 21 for the numerator and 21 for the denominator, each group rising from the
 * constant term. EquivalentTF stores the highest power first, so saving reverses the order, while
 * a block's rows already run upward from index 1. Each test works in a fresh scratch directory.
 */
#include "core/library_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "tests/support/polynomial_builders.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and the helpers to read files back and to make files of an
// exact size.
class LibraryFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin_library_"); }
    void TearDown() override { testing::RemoveScratchDir(dir_); }

    std::vector<std::uint8_t> Bytes(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const fs::path& path, std::size_t count) const {
        std::ofstream out(path, std::ios::binary);
        out << std::string(count, '\0');
    }
    void Touch(const std::string& name) const { WriteBytes(dir_ / name, 0); }

    fs::path dir_;
};

// 1 / (1 + 2p): numerator 1, denominator 2p + 1 stored with the highest power first.
EquivalentTF FirstOrderLag() {
    return testing::Tf({1}, {2, 1});
}

TEST_F(LibraryFilesTest, MacroOfFirstOrderLagIsWrittenByteForByte) {
    const fs::path path = dir_ / "lag.mac";
    ASSERT_TRUE(SaveMacroFile(FirstOrderLag(), path));

    // The 42 records of six bytes make 252 bytes. Power k of the numerator starts at byte 6k and
    // power k of the denominator at 6(21+k), so the coefficient of p lands at byte 132.
    std::vector<std::uint8_t> expected(252, 0);
    expected[0] = 0x81;       // record 1: numerator constant term 1.0
    expected[21 * 6] = 0x81;  // record 22: denominator constant term 1.0
    expected[22 * 6] = 0x82;  // record 23: coefficient of p, 2.0
    EXPECT_EQ(Bytes(path), expected);
}

TEST_F(LibraryFilesTest, SavingOverAnExistingMacroReplacesIt) {
    const fs::path path = dir_ / "lag.mac";
    // The old file is longer than a macro, so a save that only wrote over its start would leave
    // 348 stale bytes behind.
    WriteBytes(path, 600);
    ASSERT_TRUE(SaveMacroFile(FirstOrderLag(), path));
    EXPECT_EQ(fs::file_size(path), 252u);
}

TEST_F(LibraryFilesTest, LoadingMacroFillsOnlyTheChosenBlocksRows) {
    const fs::path path = dir_ / "lag.mac";
    ASSERT_TRUE(SaveMacroFile(FirstOrderLag(), path));

    SchemeModel model;
    model.BlockCount = 3;
    for (int i = 1; i <= 3; ++i) {
        model.Blocks[i] = Block{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1),
                                i == 2 ? BlockKind::MacroBlock : BlockKind::Linear};
        // Every coefficient starts out non-zero, so a load that touched blocks 1 or 3, or left old
        // values in block 2, would show up in the comparison.
        model.Coef[NumeratorRow(i)].Fill(i * 10.0);
        model.Coef[DenominatorRow(i)].Fill(i * 100.0);
    }
    SchemeModel expected = model;
    // Both rows of block 2 are replaced whole: coefficients the macro does not use become zero,
    // while the block's nodes and kind stay as they were.
    expected.Coef[NumeratorRow(2)] = CoefRow{};
    expected.Coef[NumeratorRow(2)][1] = 1;
    expected.Coef[DenominatorRow(2)] = CoefRow{};
    expected.Coef[DenominatorRow(2)][1] = 1;
    expected.Coef[DenominatorRow(2)][2] = 2;

    EXPECT_EQ(LoadMacroIntoBlock(model, 2, path), LoadStatus::Loaded);
    EXPECT_EQ(model, expected);
}

TEST_F(LibraryFilesTest, MacroRecordsRiseInPowersAndBlockKeepsPowersUpToFive) {
    EquivalentTF tf;
    tf.NumDeg = 7;  // p^7 + 2 p^6 + ... + 8
    for (int i = 1; i <= 8; ++i)
        tf.Num[i] = i;
    tf.DenDeg = 0;
    tf.Den[1] = 5;

    const auto records = MacroRecords(tf);
    // Num[i] belongs to power 8-i, so record 0 holds 8 and record 7 holds 1. Unused powers up to
    // 20 are written as zero.
    for (int power = 0; power <= 7; ++power)
        EXPECT_EQ(records[power], 8 - power) << power;
    for (int power = 8; power <= 20; ++power)
        EXPECT_EQ(records[power], 0) << power;
    EXPECT_EQ(records[21], 5);

    const fs::path path = dir_ / "high.mac";
    ASSERT_TRUE(SaveMacroFile(tf, path));
    SchemeModel model;
    model.BlockCount = 1;
    ASSERT_EQ(LoadMacroIntoBlock(model, 1, path), LoadStatus::Loaded);
    // Index k holds power k-1, so the row reads 8, 7, 6, 5, 4, 3. The coefficients 2 and 1 of p^6
    // and p^7 are dropped, and the load still reports Loaded.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(model.Coef[NumeratorRow(1)][k], 9 - k) << k;
}

TEST_F(LibraryFilesTest, MacroFilesThatCannotHoldAFunctionAreRefusedWithoutChanges) {
    struct Case {
        const char* what;
        std::size_t bytes;  // 0 with create=false: no file at all
        bool create;
        LoadStatus status;
    };
    // 246 bytes are 41 whole records, one too few, which counts as Malformed. 253 bytes would hold
    // all 42 records, but the odd byte at the end makes the file Unreadable.
    const Case cases[] = {
        {"missing", 0, false, LoadStatus::Unreadable},
        {"empty", 0, true, LoadStatus::Malformed},
        {"41 records", 246, true, LoadStatus::Malformed},
        {"not whole records", 253, true, LoadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        const fs::path path = dir_ / "bad.mac";
        // All cases share one path, so the previous file has to go before the missing or shorter
        // one is tried.
        fs::remove(path);
        if (c.create)
            WriteBytes(path, c.bytes);
        SchemeModel model;
        model.BlockCount = 1;
        model.Blocks[1] = Block{1, 2, BlockKind::MacroBlock};
        model.Coef[NumeratorRow(1)][1] = 3;
        model.Coef[DenominatorRow(1)][2] = 4;
        const SchemeModel before = model;
        EXPECT_EQ(LoadMacroIntoBlock(model, 1, path), c.status) << c.what;
        EXPECT_EQ(model, before) << c.what;
    }
}

TEST_F(LibraryFilesTest, RecordsBeyondTheFortySecondAreIgnored) {
    std::vector<double> records(48, 0.0);
    records[0] = 7;
    records[21] = 9;
    records[42] = 1;  // would be the numerator again if the file were misread
    const fs::path path = dir_ / "long.mac";
    ASSERT_TRUE(WriteRealRecords(path, records));
    SchemeModel model;
    ASSERT_EQ(LoadMacroIntoBlock(model, 1, path), LoadStatus::Loaded);
    EXPECT_EQ(model.Coef[NumeratorRow(1)][1], 7);
    EXPECT_EQ(model.Coef[DenominatorRow(1)][1], 9);
}

TEST_F(LibraryFilesTest, AHugeMacroFileCostsOnlyItsFirstRecords) {
    const fs::path path = dir_ / "huge.mac";
    std::vector<double> records(kMacroRecordCount, 0.0);
    records[0] = 3;
    ASSERT_TRUE(WriteRealRecords(path, records));
    // The size is a multiple of six, so the file still consists of whole records: about 4.3
    // billion of them, or 32 GiB if all were read as doubles. The wide type is needed because 24
    // << 30 overflows a 32-bit int.
    fs::resize_file(path, std::uintmax_t{24} << 30);  // sparse: takes no disk space
    SchemeModel model;
    ASSERT_EQ(LoadMacroIntoBlock(model, 1, path), LoadStatus::Loaded);
    EXPECT_EQ(model.Coef[NumeratorRow(1)][1], 3);
}

TEST_F(LibraryFilesTest, LibraryListsOrdinaryFilesOfItsKindSortedByName) {
    // The extension matches in either case, but a bare "mod" or ".mod" has no extension, and
    // "motor.mod.bak" ends in another one. Sorting ignores case too; plain byte order would put
    // "Beta.mod" and "UPPER.MOD" before "alpha.mod".
    for (const char* name : {"motor.mod", "Beta.mod", "alpha.mod", "UPPER.MOD", "lag.mac", "mod",
                             ".mod", "notes.txt", "motor.mod.bak"}) {
        Touch(name);
    }
    // A directory is skipped even when its name fits.
    fs::create_directory(dir_ / "folder.mod");

    EXPECT_EQ(ListLibrary(dir_, LibraryKind::Models),
              (std::vector<std::string>{"alpha.mod", "Beta.mod", "motor.mod", "UPPER.MOD"}));
    EXPECT_EQ(ListLibrary(dir_, LibraryKind::Macros), (std::vector<std::string>{"lag.mac"}));
}

TEST_F(LibraryFilesTest, MissingDirectoryGivesAnEmptyLibrary) {
    // A directory that does not exist is no error for the caller: the list is simply empty.
    EXPECT_TRUE(ListLibrary(dir_ / "absent", LibraryKind::Models).empty());
}

}  // namespace
}  // namespace vorelin
