// Reading and replacing files as the person's machine can make it hard: failing system calls,
// a full or read-only disk, links planted under the names the program writes, pipes and
// devices under the names it reads, and file permissions that must survive a save.

#include "core/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "core/model_backup.h"
#include "core/structure_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_file_system.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

void Write(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileIoTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::FreshScratchDir("vorelin-fileio-"); }
    void TearDown() override { testing::RemoveScratchDir(dir); }
    fs::path dir;
};

// Each call that can fail in a save, failing as a full or forbidden disk makes it fail: the
// file keeps its old bytes, the reason is the call's, and no temporary file stays behind.
TEST_F(FileIoTest, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        int failWith;
        FileFault expected;
        FileCalls calls;
    };
    const FileCalls& ok = FileCalls::System();
    auto failingWrite = [](int error, int afterBytes) {
        FileCalls calls = FileCalls::System();
        calls.write = [error, afterBytes, done = 0](int fd, const void* b,
                                                    std::size_t n) mutable -> ssize_t {
            if (done >= afterBytes) {
                errno = error;
                return -1;
            }
            const ssize_t w = ::write(fd, b, std::min<std::size_t>(n, 3));
            done += static_cast<int>(w);
            return w;
        };
        return calls;
    };
    const Case cases[] = {
        {"full at the first byte", ENOSPC, FileFault::NoSpace, failingWrite(ENOSPC, 0)},
        {"full halfway", ENOSPC, FileFault::NoSpace, failingWrite(ENOSPC, 6)},
        {"quota", EDQUOT, FileFault::NoSpace, failingWrite(EDQUOT, 3)},
        {"no temporary in a forbidden directory",
         EACCES,
         FileFault::NoAccess,
         {[](char*) {
              errno = EACCES;
              return -1;
          },
          ok.write, ok.fsync, ok.rename}},
        {"read-only disk",
         EROFS,
         FileFault::ReadOnly,
         {[](char*) {
              errno = EROFS;
              return -1;
          },
          ok.write, ok.fsync, ok.rename}},
        {"sync finds the disk broken",
         EIO,
         FileFault::IoError,
         {ok.makeTemporary, ok.write,
          [](int) {
              errno = EIO;
              return -1;
          },
          ok.rename}},
        {"rename refused",
         EACCES,
         FileFault::NoAccess,
         {ok.makeTemporary, ok.write, ok.fsync,
          [](const char*, const char*) {
              errno = EACCES;
              return -1;
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / "m1.mod";
        Write(target, "old model");
        const WriteOutcome outcome = ReplaceFile(target, BytesOf("a new model, longer"), c.calls);
        EXPECT_FALSE(outcome);
        EXPECT_EQ(outcome.error, c.expected);
        EXPECT_EQ(FileContents(target), "old model");
        EXPECT_EQ(Names(dir), std::vector<std::string>{"m1.mod"});
    }
    ASSERT_TRUE(ReplaceFile(dir / "m1.mod", BytesOf("new")));
    EXPECT_EQ(FileContents(dir / "m1.mod"), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"m1.mod"});
}

// Links planted under every name a save once used, and under the names it writes, lead
// nowhere: the outside file stays as it was and the saved files are files of their own.
TEST_F(FileIoTest, LinksPlantedInTheDirectoryAreNeverWrittenThrough) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    Write(outside / "precious", "not to be touched");
    const fs::path work = dir / "work";
    fs::create_directory(work);
    for (const char* name :
         {"vorelin.str.tmp", "vorelin.bak.tmp", "m1.mod.tmp", "m1.mod~", "vorelin.bak"}) {
        fs::create_symlink(outside / "precious", work / name);
    }
    SchemeModel model;
    model.InputNode = 1;
    model.OutputNode = 1;
    ASSERT_TRUE(SaveStructure(model, work / "m1.mod"));
    ASSERT_TRUE(SaveStructure(model, work / "m1.mod"));  // replaces a file of its own
    ASSERT_TRUE(KeepOverwrittenFile(work / "m1.mod"));
    ASSERT_TRUE(SaveModelBackup(model, work));
    ASSERT_TRUE(SaveStructure(model, work / "vorelin.str"));

    EXPECT_EQ(FileContents(outside / "precious"), "not to be touched");
    for (const char* name : {"m1.mod", "m1.mod~", "vorelin.bak", "vorelin.str"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work / name))) << name;
        EXPECT_EQ(FileContents(work / name), FileContents(work / "vorelin.str")) << name;
    }
}

TEST_F(FileIoTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    const fs::path kept = dir / "locked.mod";
    Write(kept, "x");
    ::chmod(kept.c_str(), 0400);
    ASSERT_TRUE(ReplaceFile(kept, BytesOf("y")));
    struct stat info {};
    ASSERT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0400u);
    EXPECT_EQ(FileContents(kept), "y");

    const mode_t mask = ::umask(027);
    ASSERT_TRUE(ReplaceFile(dir / "fresh.mod", BytesOf("z")));
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "fresh.mod").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileIoTest, RenamingAsideNeverReplacesAnEarlierFile) {
    const fs::path bad = dir / "vorelin.str.bad";
    for (const char* version : {"first", "second", "third"}) {
        Write(dir / "vorelin.str", version);
        fs::path given;
        ASSERT_EQ(RenameAside(dir / "vorelin.str", bad, given), FileFault::None);
    }
    EXPECT_FALSE(fs::exists(dir / "vorelin.str"));
    EXPECT_EQ(FileContents(bad), "first");
    EXPECT_EQ(FileContents(dir / "vorelin.str.bad.1"), "second");
    EXPECT_EQ(FileContents(dir / "vorelin.str.bad.2"), "third");
}

// Whether fn returns within a few seconds, run in a child so that a hang cannot stop the test.
bool ReturnsWithoutWaiting(const std::function<void()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        fn();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileIoTest, ReadsRefuseWhatIsNoFileAndWhatIsTooLong) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Write(dir / "ten", "0123456789");
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        std::size_t limit;
        ReadKind kind;
        FileFault expected;
        std::size_t size;
    };
    const Case cases[] = {
        {fifo, 100, ReadKind::RegularOnly, FileFault::NotAFile, 0},
        {dir / "folder", 100, ReadKind::RegularOnly, FileFault::NotAFile, 0},
        {"/dev/zero", 100, ReadKind::RegularOnly, FileFault::NotAFile, 0},
        {"/dev/zero", 100000, ReadKind::AnyStream, FileFault::TooLarge, 0},
        {dir / "missing", 100, ReadKind::RegularOnly, FileFault::NotFound, 0},
        {dir / "ten", 9, ReadKind::RegularOnly, FileFault::TooLarge, 0},
        {dir / "ten", 10, ReadKind::RegularOnly, FileFault::None, 10},
        {"/dev/null", 10, ReadKind::AnyStream, FileFault::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_TRUE(ReturnsWithoutWaiting([&] {
            std::vector<std::uint8_t> bytes;
            if (ReadFileBytes(c.path, c.limit, bytes, c.kind) != c.expected ||
                bytes.size() != c.size) {
                ::_exit(1);
            }
        }));
    }
}

// A pipe or a device under the help file's name gives no topic and is not waited on (a pipe
// without a writer would hold the program at F10 for ever).
TEST_F(FileIoTest, AHelpFileThatIsNoFileGivesNoTopicAtOnce) {
    const fs::path fifo = dir / "vorelin.hlp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& help : {fifo, fs::path("/dev/zero")}) {
        SCOPED_TRACE(help.string());
        EXPECT_TRUE(ReturnsWithoutWaiting([&] {
            if (!ReadHelpTopic(help, 1).empty())
                ::_exit(1);
        }));
    }
}

// A disk that is really full: the save says so and everything on the disk stays as it was,
// the copy of an overwritten file too.
TEST(FileIoFullDisk, AFullDiskKeepsEveryFileWhole) {
    testing::SmallFileSystem small;
    if (!small.Mounted())
        GTEST_SKIP() << small.WhyNot();
    const fs::path mine = small.Dir() / "mine.mod";
    SchemeModel model;
    model.InputNode = 1;
    model.OutputNode = 2;
    ASSERT_TRUE(SaveStructure(model, mine));
    ASSERT_TRUE(KeepOverwrittenFile(mine));
    const std::string good = FileContents(mine);
    small.Fill();
    model.OutputNode = 3;
    const WriteOutcome saved = SaveStructure(model, mine);
    EXPECT_EQ(saved.error, FileFault::NoSpace);
    EXPECT_EQ(KeepOverwrittenFile(mine).error, FileFault::NoSpace);
    EXPECT_EQ(FileContents(mine), good);
    EXPECT_EQ(FileContents(small.Dir() / "mine.mod~"), good);
    EXPECT_EQ(Names(small.Dir()), (std::vector<std::string>{"filler", "mine.mod", "mine.mod~"}));

    ASSERT_TRUE(small.MakeReadOnly());
    EXPECT_EQ(SaveStructure(model, mine).error, FileFault::ReadOnly);
}

}  // namespace
}  // namespace vorelin
