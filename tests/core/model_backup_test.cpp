/*
 * Checks two safeguards for a user's model. SaveModelBackup writes the model to vorelin.bak in a
 * given directory, and TakeModelBackup returns it and uses it up, so a second call finds nothing.
 * KeepOverwrittenFile copies a file to the same name with "~" added and has to be called before
 * the new contents are saved.
 */
#include "core/model_backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/structure_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;

constexpr auto& Bytes = testing::FileContents;

// Different node numbers give models whose files differ, which the overwrite test relies on.
SchemeModel OneBlock(int from, int to) {
    SchemeModel model;
    model.BlockCount = 1;
    model.Blocks[1] =
        Block{static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), BlockKind::Linear};
    model.Coef[NumeratorRow(1)][1] = 2;
    model.Coef[DenominatorRow(1)][1] = 1;
    model.InputNode = static_cast<std::int16_t>(from);
    model.OutputNode = static_cast<std::int16_t>(to);
    return model;
}

class ModelBackupTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::FreshScratchDir("vorelin-backup-"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ModelBackupTest, TheBackupComesBackOnce) {
    EXPECT_FALSE(TakeModelBackup(dir)) << "none yet";
    const SchemeModel model = OneBlock(1, 2);
    ASSERT_TRUE(SaveModelBackup(model, dir));
    ASSERT_TRUE(fs::exists(dir / "vorelin.bak"));
    // The backup is a structure file like any other.
    SchemeModel read;
    ASSERT_EQ(LoadStructure(read, dir / "vorelin.bak"), LoadStatus::Loaded);
    EXPECT_EQ(read, model);

    const auto back = TakeModelBackup(dir);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, model);
    EXPECT_FALSE(TakeModelBackup(dir)) << "used up";
}

TEST_F(ModelBackupTest, AnOverwrittenFileIsKeptBesideIt) {
    const fs::path file = dir / "xyz.mod";
    // A file that does not exist yet counts as success, so a first save can go ahead, and no empty
    // "~" file is made.
    EXPECT_TRUE(KeepOverwrittenFile(file)) << "nothing to keep";
    EXPECT_FALSE(fs::exists(dir / "xyz.mod~"));

    ASSERT_TRUE(SaveStructure(OneBlock(1, 2), file));
    const std::string first = Bytes(file);
    ASSERT_TRUE(KeepOverwrittenFile(file));
    EXPECT_EQ(Bytes(dir / "xyz.mod~"), first);
    EXPECT_EQ(Bytes(file), first) << "the file itself is left for the caller";

    // A second overwrite keeps the newer version.
    ASSERT_TRUE(SaveStructure(OneBlock(2, 3), file));
    // Only one earlier version is kept: this call replaces the first copy.
    ASSERT_TRUE(KeepOverwrittenFile(file));
    EXPECT_EQ(Bytes(dir / "xyz.mod~"), Bytes(file));
    // Guards the check above, which would prove nothing if both saves had produced the same bytes.
    EXPECT_NE(Bytes(dir / "xyz.mod~"), first);
}

}  // namespace
}  // namespace vorelin
