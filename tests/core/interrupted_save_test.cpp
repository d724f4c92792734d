// A process killed while it saves leaves the old file or the new one, never a broken one. A
// child saves two different contents over the same file again and again; it is killed with
// SIGKILL after a random delay, and the file must then hold one of the two contents whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/library_files.h"
#include "core/model_backup.h"
#include "core/structure_file.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SchemeModel ChainModel(int blocks, double gain) {
    SchemeModel model;
    model.BlockCount = static_cast<std::int16_t>(blocks);
    model.InputNode = 1;
    model.OutputNode = static_cast<std::int16_t>(blocks + 1);
    for (int i = 1; i <= blocks; ++i) {
        model.Blocks[i] = {static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1),
                           BlockKind::Linear};
        model.Coef[NumeratorRow(i)][1] = gain;
        model.Coef[DenominatorRow(i)][1] = 1;
        model.Coef[DenominatorRow(i)][2] = i;
    }
    return model;
}

EquivalentTF Lag(double timeConstant) {
    EquivalentTF tf;
    tf.NumDeg = 0;
    tf.Num[1] = 1;
    tf.DenDeg = 1;
    tf.Den[1] = timeConstant;
    tf.Den[2] = 1;
    return tf;
}

struct KillRun {
    int killPoints = 0;
    int brokenFiles = 0;
};

// Saves version 0 and version 1 over `target` once each and keeps the bytes each leaves.
void SaveBoth(const fs::path& target, const std::function<bool(int)>& save,
              std::vector<char> contents[2]) {
    for (int which = 0; which < 2; ++which) {
        ASSERT_TRUE(save(which));
        contents[which] = Bytes(target);
    }
}

// Kills a child that runs save(0), save(1), save(0), ... over `target`, `kills` times at delays
// drawn up to maxDelay, and checks after each kill that `target` holds `contents[0]` or
// `contents[1]`. Before each child starts, `target` holds contents[0].
KillRun KillWhileSaving(const fs::path& target, const std::function<bool(int)>& save,
                        const std::vector<char> contents[2], int kills,
                        std::chrono::microseconds maxDelay, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelay.count());
    KillRun run;
    for (int k = 0; k < kills; ++k) {
        EXPECT_TRUE(save(0));
        const pid_t child = ::fork();
        if (child == 0) {
            for (int which = 1;; which ^= 1)
                save(which);
        }
        EXPECT_GT(child, 0);
        const long micros = delay(random);
        const timespec pause{micros / 1000000, (micros % 1000000) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++run.killPoints;
        const std::vector<char> now = Bytes(target);
        if (now != contents[0] && now != contents[1]) {
            ++run.brokenFiles;
            ADD_FAILURE() << "kill " << k << " after " << micros << " us (seed " << seed
                          << ") left " << now.size() << " bytes in " << target;
        }
    }
    return run;
}

class InterruptedSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin_interrupted_"); }
    void TearDown() override { testing::RemoveScratchDir(dir_); }
    fs::path dir_;
};

constexpr int kKillsPerFile = 150;
constexpr auto kMaxDelay = std::chrono::microseconds(20000);

TEST_F(InterruptedSaveTest, StructureFileIsTheOldOrTheNewModel) {
    const fs::path target = dir_ / "vorelin.str";
    // Models of different sizes, so that a cut-off or mixed file cannot pass for either.
    const SchemeModel models[2] = {ChainModel(3, 2.0), ChainModel(99, 5.0)};
    const auto save = [&](int which) { return SaveStructure(models[which], target); };
    std::vector<char> contents[2];
    ASSERT_NO_FATAL_FAILURE(SaveBoth(target, save, contents));
    const KillRun run = KillWhileSaving(target, save, contents, kKillsPerFile, kMaxDelay, 20261225);
    EXPECT_EQ(run.brokenFiles, 0);
    SchemeModel loaded;
    EXPECT_EQ(LoadStructure(loaded, target), LoadStatus::Loaded);
    std::cout << "structure file: " << run.killPoints << " kill points\n";
}

TEST_F(InterruptedSaveTest, ModelFileIsTheOldOrTheNewModel) {
    const fs::path target = dir_ / "servo.mod";
    const SchemeModel models[2] = {ChainModel(100, 1.5), ChainModel(1, 3.0)};
    const auto save = [&](int which) { return SaveStructure(models[which], target); };
    std::vector<char> contents[2];
    ASSERT_NO_FATAL_FAILURE(SaveBoth(target, save, contents));
    const KillRun run = KillWhileSaving(target, save, contents, kKillsPerFile, kMaxDelay, 1225);
    EXPECT_EQ(run.brokenFiles, 0);
    std::cout << "model file: " << run.killPoints << " kill points\n";
    // A save cut short leaves nothing the model library would list besides the model itself.
    EXPECT_EQ(ListLibrary(dir_, LibraryKind::Models), std::vector<std::string>{"servo.mod"});
}

TEST_F(InterruptedSaveTest, MacroFileIsTheOldOrTheNewFunction) {
    const fs::path target = dir_ / "lag.mac";
    const EquivalentTF functions[2] = {Lag(2.0), Lag(7.0)};
    const auto save = [&](int which) { return SaveMacroFile(functions[which], target); };
    std::vector<char> contents[2];
    ASSERT_NO_FATAL_FAILURE(SaveBoth(target, save, contents));
    const KillRun run = KillWhileSaving(target, save, contents, kKillsPerFile, kMaxDelay, 42);
    EXPECT_EQ(run.brokenFiles, 0);
    std::cout << "macro file: " << run.killPoints << " kill points\n";
    EXPECT_EQ(ListLibrary(dir_, LibraryKind::Macros), std::vector<std::string>{"lag.mac"});
}

// The copy kept of an overwritten model file is written as safely as the file itself: a kill
// between or during the two never leaves it empty or cut off.
TEST_F(InterruptedSaveTest, TheKeptCopyOfAnOverwrittenFileIsAlwaysWhole) {
    const fs::path target = dir_ / "mine.mod";
    const fs::path kept = dir_ / "mine.mod~";
    const SchemeModel models[2] = {ChainModel(60, 1.5), ChainModel(2, 3.0)};
    const auto save = [&](int which) {
        return KeepOverwrittenFile(target) && SaveStructure(models[which], target);
    };
    ASSERT_TRUE(SaveStructure(models[1], target));
    // After save(0) the copy holds version 1, after save(1) version 0.
    std::vector<char> contents[2];
    ASSERT_NO_FATAL_FAILURE(SaveBoth(kept, save, contents));
    ASSERT_NE(contents[0], contents[1]);
    const KillRun run = KillWhileSaving(kept, save, contents, kKillsPerFile, kMaxDelay, 2312);
    EXPECT_EQ(run.brokenFiles, 0);
}

// Two copies of the program saving in one directory at the same time: every load meanwhile
// reads one whole model, and the file left at the end is one of the two.
TEST_F(InterruptedSaveTest, TwoCopiesSavingInOneDirectoryNeverMixTheirModels) {
    const fs::path target = dir_ / "vorelin.str";
    const SchemeModel models[2] = {ChainModel(3, 2.0), ChainModel(99, 5.0)};
    ASSERT_TRUE(SaveStructure(models[0], target));
    pid_t children[2] = {};
    for (int which = 0; which < 2; ++which) {
        children[which] = ::fork();
        if (children[which] == 0) {
            for (;;)
                SaveStructure(models[which], target);
        }
        ASSERT_GT(children[which], 0);
    }
    int loads = 0;
    int bad = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        SchemeModel loaded;
        ++loads;
        if (LoadStructure(loaded, target) != LoadStatus::Loaded ||
            (loaded != models[0] && loaded != models[1])) {
            ++bad;
        }
    }
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(bad, 0) << "of " << loads << " loads";
    SchemeModel last;
    ASSERT_EQ(LoadStructure(last, target), LoadStatus::Loaded);
    EXPECT_TRUE(last == models[0] || last == models[1]);
}

}  // namespace
}  // namespace vorelin
