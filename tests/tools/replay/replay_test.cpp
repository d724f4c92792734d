// vorelin-replay as a command: its arguments, script errors and where it puts its files.

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace vorelin {
namespace {

TEST(ReplayTool, ABadTokenIsReportedWithItsLineBeforeAnythingRuns) {
    e2e::Workspace ws;
    const e2e::RunResult run = ws.Run("Down\n# a comment\nshot a.png Enter\n  Dwon Enter\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(":4:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Dwon"), std::string::npos) << run.err;
    EXPECT_FALSE(ws.Exists("vorelin.str"));
    EXPECT_FALSE(ws.Exists("a.png"));
}

TEST(ReplayTool, ShotsGoIntoTheWorkingDirectoryOrWhereAnAbsolutePathSays) {
    e2e::Workspace ws;
    // The parent of the workspace lies outside the working directory, so the file can only appear
    // there if the absolute path is used as given.
    const std::filesystem::path absolute = ws.Dir().parent_path() / "outside.png";
    // The quotes keep the path one token even if the temporary directory has a space in its name.
    const e2e::RunResult run = ws.Run("shot inside.png shot \"" + absolute.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ws.Exists("inside.png"));
    EXPECT_TRUE(std::filesystem::exists(absolute));
}

TEST(ReplayTool, ArgumentErrorsExitWithTwo) {
    e2e::Workspace ws;
    EXPECT_EQ(e2e::RunReplay({}).exitCode, 2);
    EXPECT_EQ(e2e::RunReplay({"--dir", ws.PathOf("missing").string(), "script"}).exitCode, 2);
    // Here the directory exists and only the script file is missing.
    EXPECT_EQ(
        e2e::RunReplay({"--dir", ws.Dir().string(), ws.PathOf("no-script").string()}).exitCode, 2);
    EXPECT_EQ(e2e::RunReplay({"--help"}).exitCode, 0);
}

// A failure during the run exits with 1, unlike the 2 for bad arguments or a bad script. That
// vorelin.str exists shows the program had started by then.
TEST(ReplayTool, AShotThatCannotBeWrittenFailsTheRun) {
    e2e::Workspace ws;
    const e2e::RunResult run = ws.Run("shot no-such-dir/title.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("title.png"), std::string::npos) << run.err;
    EXPECT_TRUE(ws.Exists("vorelin.str"));
}

}  // namespace
}  // namespace vorelin
