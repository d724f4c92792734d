// Saves as the person meets them on a hostile machine: a disk that is full or read-only, a
// vorelin.str the program may not read, links planted in the working directory. Nothing the
// person made is lost, nothing is written where it should not be, and every failure is said on
// the screen (and in vorelin-replay's exit status).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/cp866.h"
#include "core/messages.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_file_system.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using testing::FileContents;

// Into the model editor and its scheme editor: one linear block A0 -> B0, input A0, output B0,
// and back to the editor's menu.
constexpr char kOneBlock[] = "Enter F1 Right F1 Left F7 Right F8 Esc\n";

fs::path Example(const char* name) {
    return fs::path(VORELIN_EXAMPLES_DIR) / name;
}

SchemeModel ModelIn(const fs::path& path) {
    SchemeModel model;
    EXPECT_EQ(LoadStructure(model, path), LoadStatus::Loaded) << path;
    return model;
}

// Runs vorelin-replay in dir on the script (kept outside dir, like its shots).
class OutsideScript {
  public:
    OutsideScript() : root_(testing::FreshScratchDir("vorelin-script-")) {}
    ~OutsideScript() { testing::RemoveScratchDir(root_); }
    OutsideScript(const OutsideScript&) = delete;
    OutsideScript& operator=(const OutsideScript&) = delete;

    fs::path Shot(const char* name) const { return root_ / name; }
    e2e::RunResult Run(const fs::path& dir, const std::string& script) const {
        std::ofstream(root_ / "script.txt", std::ios::binary | std::ios::trunc) << script;
        return e2e::RunReplay({"--dir", dir.string(), (root_ / "script.txt").string()});
    }
    DisplayFrame Picture(const char* name) const {
        e2e::Workspace reader;
        fs::copy_file(root_ / name, reader.PathOf(name));
        return reader.Shot(name);
    }

  private:
    fs::path root_;
};

// The message panel with its two lines, over the screen at the given shift.
void ExpectMessage(const DisplayFrame& shot, MessageId id, const std::string& detail, int shift) {
    const MessageEntry* message = FindMessage(id);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(e2e::TextShownAt(shot, shift + message->column, 136, message->text, 15))
        << static_cast<int>(id);
    EXPECT_TRUE(
        e2e::TextShownAt(shot, shift + 240 - 4 * static_cast<int>(detail.size()), 152, detail, 15))
        << detail;
}

// A backup that cannot be written stops the destructive key: on a full disk F9 leaves the
// scheme alone, so the Ctrl+Z after it cannot bring back an older backup in its place.
TEST(SaveFailuresE2E, WhenTheBackupCannotBeWrittenTheDestructiveKeyDoesNothing) {
    testing::SmallFileSystem small;
    if (!small.Mounted())
        GTEST_SKIP() << small.WhyNot();
    const fs::path dir = small.Dir();
    fs::copy_file(Example("feedback.mod"), dir / "feedback.mod");
    fs::copy_file(Example("loops.mod"), dir / "loops.mod");
    OutsideScript script;
    ASSERT_EQ(script.Run(dir, "Enter F3 Enter Esc\n").exitCode, 0);
    ASSERT_EQ(script.Run(dir, "Enter F3 Right Enter Esc\n").exitCode, 0);
    ASSERT_EQ(ModelIn(dir / "vorelin.str"), ModelIn(dir / "loops.mod"));
    ASSERT_EQ(ModelIn(dir / "vorelin.bak"), ModelIn(dir / "feedback.mod"));

    small.Fill();
    const e2e::RunResult run = script.Run(
        dir, "Enter F1 F9 shot " + script.Shot("refused.png").string() + " CtrlZ Esc Esc\n");
    EXPECT_EQ(run.exitCode, kWorkNotSavedStatus) << run.err;
    ASSERT_NO_FATAL_FAILURE(ExpectMessage(script.Picture("refused.png"),
                                          MessageId::BackupNotWritten,
                                          "vorelin.bak: нет места на диске"_cp866.str(), 0));
    small.Empty();
    EXPECT_EQ(ModelIn(dir / "vorelin.str"), ModelIn(dir / "loops.mod"));
    EXPECT_EQ(ModelIn(dir / "vorelin.bak"), ModelIn(dir / "feedback.mod"));
}

// F4 on a disk that cannot take the model: the panel names the file and the reason, nothing
// is written, the model stays in memory, and the run's exit status says the work is not saved.
TEST(SaveFailuresE2E, AFailedSaveIsShownAndReported) {
    struct Case {
        const char* what;
        bool readOnly;
        const char* reason;
    };
    for (const Case& c : {Case{"full disk", false, "нет места на диске"},
                          Case{"read-only disk", true, "диск только для чтения"}}) {
        SCOPED_TRACE(c.what);
        testing::SmallFileSystem small;
        if (!small.Mounted())
            GTEST_SKIP() << small.WhyNot();
        if (c.readOnly)
            ASSERT_TRUE(small.MakeReadOnly());
        else
            small.Fill();
        OutsideScript script;
        const e2e::RunResult run =
            script.Run(small.Dir(), std::string(kOneBlock) + "F4 \"m1\" Enter shot " +
                                        script.Shot("failed.png").string() + " Enter F1 shot " +
                                        script.Shot("kept.png").string() + " Esc\n");
        EXPECT_EQ(run.exitCode, kWorkNotSavedStatus) << run.err;
        EXPECT_NE(run.err.find("vorelin.str"), std::string::npos) << run.err;
        ASSERT_NO_FATAL_FAILURE(ExpectMessage(script.Picture("failed.png"),
                                              MessageId::FileNotWritten,
                                              "m1.mod: " + Utf8ToCp866(c.reason), 0));
        EXPECT_FALSE(fs::exists(small.Dir() / "m1.mod"));
        // The block is still there to be saved another way.
        EXPECT_GT(e2e::CountColour(script.Picture("kept.png"), {24, 10, 72, 26}, 14), 0);
    }
}

// The exit's save fails on a full disk: the panel says so over the main menu, which stays with
// the model in memory; a quit request then ends the run and says so on stderr.
TEST(SaveFailuresE2E, AFailedExitSaveIsShownAndTheMenuStays) {
    testing::SmallFileSystem small;
    if (!small.Mounted())
        GTEST_SKIP() << small.WhyNot();
    small.Fill();
    OutsideScript script;
    // F7 leaves the editor; Up wraps the bar from item 1 to "Выход".
    const e2e::RunResult run =
        script.Run(small.Dir(), std::string(kOneBlock) + "F7 Up Enter shot " +
                                    script.Shot("exit.png").string() + " Enter shot " +
                                    script.Shot("menu.png").string() + "\n");
    EXPECT_EQ(run.exitCode, kWorkNotSavedStatus) << run.err;
    EXPECT_NE(run.err.find("vorelin.str"), std::string::npos) << run.err;
    const std::string detail = "vorelin.str: нет места на диске"_cp866.str();
    ASSERT_NO_FATAL_FAILURE(
        ExpectMessage(script.Picture("exit.png"), MessageId::FileNotWritten, detail, 80));
    EXPECT_FALSE(e2e::TextShownAt(script.Picture("menu.png"), 80 + 240 - 4 * 31, 152, detail, 15));
    EXPECT_FALSE(fs::exists(small.Dir() / "vorelin.str"));
}

// A vorelin.str the program may not read: the start says so, the run goes on with an empty
// model, and the file is neither replaced at the exit nor put aside. Root reads every file, so
// as root the program runs as the user nobody on a file only root may read.
TEST(SaveFailuresE2E, AStructureFileThatCannotBeReadIsLeftAsItIs) {
    e2e::Workspace ws;
    OutsideScript script;
    fs::permissions(ws.Dir(), fs::perms::all);
    fs::permissions(script.Shot(""), fs::perms::all);
    fs::copy_file(Example("feedback.mod"), ws.PathOf("vorelin.str"));
    const std::string before = *ws.ReadFile("vorelin.str");
    std::vector<std::string> runner;
    if (::geteuid() == 0) {
        if (::access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "needs setpriv to run as another user";
        ::chmod(ws.PathOf("vorelin.str").c_str(), 0600);
        runner = {"--reuid=65534", "--regid=65534", "--clear-groups", VORELIN_REPLAY_BINARY};
    } else {
        ::chmod(ws.PathOf("vorelin.str").c_str(), 0);
    }
    std::ofstream(script.Shot("script.txt"))
        << "shot " << script.Shot("start.png").string() << " Enter " << kOneBlock;
    std::vector<std::string> args = runner;
    args.insert(args.end(), {"--dir", ws.Dir().string(), script.Shot("script.txt").string()});
    const e2e::RunResult run =
        runner.empty() ? e2e::RunReplay(args) : e2e::RunBinary("/usr/bin/setpriv", args);
    EXPECT_EQ(run.exitCode, kWorkNotSavedStatus) << run.err;
    EXPECT_NE(run.err.find("vorelin.str"), std::string::npos) << run.err;
    ASSERT_NO_FATAL_FAILURE(ExpectMessage(script.Picture("start.png"),
                                          MessageId::StructureFileNotRead,
                                          "нет доступа"_cp866.str(), 80));
    ::chmod(ws.PathOf("vorelin.str").c_str(), 0600);
    EXPECT_EQ(ws.ReadFile("vorelin.str"), before);
    EXPECT_FALSE(ws.Exists("vorelin.str.bad"));
}

}  // namespace
}  // namespace vorelin
