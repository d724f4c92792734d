/*
 * Tests saving a scheme to a structure file and loading it back, down to the bytes on disk. The
 * models go through SaveStructure, and the result is compared with hand-listed records, with a
 * reloaded model or with a second save. Loading must tell unreadable files from malformed ones and
 * leave the model untouched in both cases. A failed save must keep the previous file and leave no
 * temporary file behind.
 */
#include "core/structure_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/real6.h"
#include "core/record_file.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fresh directory, removed afterwards, so tests can reuse file names
// without seeing each other's files.
class StructureFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin-structure-"); }
    void TearDown() override { testing::RemoveScratchDir(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    // A file that cannot be opened gives an empty vector rather than an error, so callers first
    // assert that the save succeeded.
    static std::vector<std::uint8_t> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Lays the records end to end at six bytes each, with no header or separator, which lets a
    // test build a damaged file from plain numbers.
    static std::vector<std::uint8_t> Encode(const std::vector<double>& records) {
        std::vector<std::uint8_t> bytes;
        for (const double r : records) {
            const Real6Bytes b = ToReal6(r);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    }

    fs::path dir_;
};

SchemeModel OneBlockModel() {
    SchemeModel m;
    m.BlockCount = 1;
    m.InputNode = 1;
    m.OutputNode = 2;
    m.Blocks[1] = {1, 2, BlockKind::Linear};
    m.Coef[1][1] = 1;
    m.Coef[101][1] = 1;
    m.Coef[101][2] = 2;
    return m;
}

// Fills all 100 slots with valid nodes and kinds; i % 100 + 1 sends block 100 back to node 1. The
// coefficients, such as 1.125 or -1001, fit exactly in a six-byte real, so a reloaded model can be
// compared for equality.
SchemeModel FullModel() {
    SchemeModel m;
    m.BlockCount = 100;
    m.InputNode = 1;
    m.OutputNode = 100;
    for (int i = 1; i <= 100; ++i) {
        m.Blocks[i] = {static_cast<std::int16_t>(i), static_cast<std::int16_t>(i % 100 + 1),
                       static_cast<BlockKind>(i % 5 + 1)};
        for (int k = 1; k <= 6; ++k) {
            m.Coef[i][k] = i + 0.125 * k;
            m.Coef[i + 100][k] = -i * 1000.0 - k;
        }
    }
    return m;
}

TEST_F(StructureFileTest, EmptyModelIsFiftyFourZeroBytes) {
    // Nine records of six bytes: block count, input node, output node and one closing row of six
    // zeros.
    ASSERT_TRUE(SaveStructure(SchemeModel{}, Path("empty.str")));
    EXPECT_EQ(Bytes(Path("empty.str")), std::vector<std::uint8_t>(54, 0));
}

TEST_F(StructureFileTest, OneBlockRecordsInOrder) {
    ASSERT_TRUE(SaveStructure(OneBlockModel(), Path("one.str")));
    // Count, input, output; then from, to and kind of the block, its six numerator and six
    // denominator coefficients, and the closing row of zeros: 3 + 15 + 6 = 24 records.
    const std::vector<double> expected = {1, 1, 2, 1, 2, 1, 1, 0, 0, 0, 0, 0,
                                          1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(Path("one.str")), Encode(expected));
    EXPECT_EQ(ReadRealRecords(Path("one.str")), expected);
}

TEST_F(StructureFileTest, HundredBlocksRoundTrip) {
    const SchemeModel full = FullModel();
    ASSERT_TRUE(SaveStructure(full, Path("full.str")));
    const auto bytes = Bytes(Path("full.str"));
    // 3 + 100 * 15 + 6 = 1509 records of six bytes.
    ASSERT_EQ(bytes.size(), 9054u);
    // The row past the table is written as six zeros.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 36, bytes.end()),
              std::vector<std::uint8_t>(36, 0));

    SchemeModel loaded;
    ASSERT_EQ(LoadStructure(loaded, Path("full.str")), LoadStatus::Loaded);
    EXPECT_EQ(loaded, full);
}

TEST_F(StructureFileTest, LoadThenSaveIsByteIdentical) {
    for (const SchemeModel& m : {SchemeModel{}, OneBlockModel(), FullModel()}) {
        ASSERT_TRUE(SaveStructure(m, Path("a.str")));
        SchemeModel loaded;
        ASSERT_EQ(LoadStructure(loaded, Path("a.str")), LoadStatus::Loaded);
        ASSERT_TRUE(SaveStructure(loaded, Path("b.str")));
        EXPECT_EQ(Bytes(Path("a.str")), Bytes(Path("b.str")));
    }
}

TEST_F(StructureFileTest, LoadReplacesOnlyWhatTheFileCarries) {
    // Starting from a full model makes visible what the load leaves alone.
    SchemeModel m = FullModel();
    ASSERT_TRUE(SaveStructure(OneBlockModel(), Path("one.str")));
    ASSERT_EQ(LoadStructure(m, Path("one.str")), LoadStatus::Loaded);
    EXPECT_EQ(m.BlockCount, 1);
    EXPECT_EQ(m.Blocks[1], (Block{1, 2, BlockKind::Linear}));
    EXPECT_EQ(m.Coef[101][2], 2);
    // The extra row lands in the denominator row of the first unused slot ...
    EXPECT_EQ(m.Coef[102][1], 0);
    // ... and nothing else is cleared.
    EXPECT_EQ(m.Blocks[2], FullModel().Blocks[2]);
    EXPECT_EQ(m.Coef[2][1], FullModel().Coef[2][1]);
    EXPECT_EQ(m.Coef[103][1], FullModel().Coef[103][1]);
}

TEST_F(StructureFileTest, MalformedFilesAreRefusedWhole) {
    const std::vector<double> good = {1, 1, 2, 1, 2, 1, 1, 0, 0, 0, 0, 0,
                                      1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Changes one record of a good file, so that record is the sole reason for refusal. Index 0 is
    // the count, 1 and 2 the input and output nodes, 3 to 5 the block's from, to and kind.
    auto with = [&](std::size_t at, double v) {
        std::vector<double> r = good;
        r[at] = v;
        return Encode(r);
    };
    std::vector<std::uint8_t> truncated = Encode(good);
    truncated.resize(truncated.size() - 6);
    std::vector<std::uint8_t> partialRecord = Encode(good);
    partialRecord.push_back(0x81);
    // Nine records are the right length for a count of 0, so the count is what is wrong here.
    std::vector<double> negative(9, 0.0);
    negative[0] = -1;
    // The length agrees with a count of 101, so the file is refused for the block limit and not
    // for its size.
    std::vector<double> tooMany(15 * 101 + 9, 0.0);
    tooMany[0] = 101;

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"one record short", truncated},
        {"a partial record", partialRecord},
        {"count says two blocks", with(0, 2)},
        {"negative count", Encode(negative)},
        {"more than 100 blocks", Encode(tooMany)},
        {"input node 101", with(1, 101)},
        {"output node -1", with(2, -1)},
        {"from node 0", with(3, 0)},
        {"to node 101", with(4, 101)},
        {"kind 0", with(5, 0)},
        {"kind 6", with(5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("bad.str"), c.bytes);
        // The model is full before the load, so a partly applied file would show up in the
        // comparison below.
        SchemeModel m = FullModel();
        EXPECT_EQ(LoadStructure(m, Path("bad.str")), LoadStatus::Malformed);
        EXPECT_EQ(m, FullModel());
    }

    // A huge file is refused by its size, without being read (sparse: no disk space used).
    fs::resize_file(Path("bad.str"), std::uintmax_t{6} << 32);
    // The size is a multiple of six, so this is not refused as a partial record.
    SchemeModel m = FullModel();
    EXPECT_EQ(LoadStructure(m, Path("bad.str")), LoadStatus::Malformed);
    EXPECT_EQ(m, FullModel());
}

TEST_F(StructureFileTest, MissingFileOrDirectoryIsUnreadable) {
    SchemeModel m = OneBlockModel();
    EXPECT_EQ(LoadStructure(m, Path("missing.str")), LoadStatus::Unreadable);
    // A directory counts as unreadable, not as a malformed file.
    EXPECT_EQ(LoadStructure(m, dir_), LoadStatus::Unreadable);
    EXPECT_EQ(m, OneBlockModel());
}

TEST_F(StructureFileTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(SaveStructure(OneBlockModel(), Path("keep.str")));
    const auto before = Bytes(Path("keep.str"));

    // The target is a directory: the rename fails and the temporary file goes away.
    fs::create_directory(Path("adir.str"));
    EXPECT_FALSE(SaveStructure(FullModel(), Path("adir.str")));
    EXPECT_FALSE(SaveStructure(FullModel(), Path("no-such-dir") / "x.str"));

    if (::geteuid() != 0) {  // root writes into read-only directories anyway
        // Without write permission on the directory no new file can be created in it, so the save
        // has nowhere to put its temporary file.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(SaveStructure(FullModel(), Path("keep.str")));
        // Write permission must come back before TearDown, which could not empty the directory
        // otherwise.
        fs::permissions(dir_, fs::perms::owner_all);
    }
    EXPECT_EQ(Bytes(Path("keep.str")), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
        names.push_back(e.path().filename());
    // The directory is listed in no particular order, so the names are sorted before comparing.
    // Any leftover temporary file would appear as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"adir.str", "keep.str"}));
}

// Exceeding the file size limit raises SIGXFSZ, which by default ends the process. With the signal
// ignored, the write fails with an error instead and SaveStructure has to deal with it.
TEST_F(StructureFileTest, WriteFailingPartWayKeepsThePreviousFile) {
    ASSERT_TRUE(SaveStructure(OneBlockModel(), Path("keep.str")));
    const auto before = Bytes(Path("keep.str"));
    // A file size limit makes the write stop part-way, as a full disk would.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The full model needs 9054 bytes, so the write fails after it has begun. The hard limit stays
    // as it was, which allows the soft one to be raised again.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit applies to the whole process and
    // must be lifted before anything else writes.
    const bool saved = SaveStructure(FullModel(), Path("keep.str"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Bytes(Path("keep.str")), before);
    EXPECT_FALSE(fs::exists(Path("keep.str.tmp")));
}

TEST_F(StructureFileTest, SaveReplacesAnExistingFile) {
    ASSERT_TRUE(SaveStructure(FullModel(), Path("m.mod")));
    ASSERT_TRUE(SaveStructure(SchemeModel{}, Path("m.mod")));
    // The second file is far shorter than the first, so leftover bytes of the old 9054 would show
    // in the size.
    EXPECT_EQ(Bytes(Path("m.mod")).size(), 54u);
}

}  // namespace
}  // namespace vorelin
