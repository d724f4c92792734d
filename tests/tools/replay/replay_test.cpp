// vorelin-replay as a command: its arguments, script errors and where it puts its files.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace vorelin {
namespace {

TEST(ReplayTool, ABadTokenIsReportedWithItsLineBeforeAnythingRuns) {
    e2e::Workspace ws;
    // The bad token sits on the script's fourth line, with the comment line counted, hence ":4:"
    // below. A valid key and a valid shot come before it, so a tool that ran tokens as it read
    // them would leave a.png behind.
    const e2e::RunResult run = ws.Run("Down\n# a comment\nshot a.png Enter\n  Dwon Enter\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(":4:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Dwon"), std::string::npos) << run.err;
    EXPECT_FALSE(ws.Exists("vorelin.str"));
    EXPECT_FALSE(ws.Exists("a.png"));
}

TEST(ReplayTool, ShotsGoIntoTheWorkingDirectoryOrWhereAnAbsolutePathSays) {
    e2e::Workspace ws;
    // Beside the workspace, not in it: a shot that kept only the file name would land inside and
    // fail the last check.
    const std::filesystem::path absolute = ws.Dir().parent_path() / "outside.png";
    const e2e::RunResult run = ws.Run("shot inside.png shot \"" + absolute.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ws.Exists("inside.png"));
    EXPECT_TRUE(std::filesystem::exists(absolute));
}

TEST(ReplayTool, ArgumentErrorsExitWithTwo) {
    e2e::Workspace ws;
    EXPECT_EQ(e2e::RunReplay({}).exitCode, 2);
    // Here the directory is missing; in the next call it exists and only the script file is
    // missing.
    EXPECT_EQ(e2e::RunReplay({"--dir", ws.PathOf("missing").string(), "script"}).exitCode, 2);
    EXPECT_EQ(
        e2e::RunReplay({"--dir", ws.Dir().string(), ws.PathOf("no-script").string()}).exitCode, 2);
    EXPECT_EQ(e2e::RunReplay({"--help"}).exitCode, 0);
}

TEST(ReplayTool, AShotThatCannotBeWrittenFailsTheRun) {
    e2e::Workspace ws;
    // Status 1 marks a failure during the run, as against 2 for bad arguments or a bad script.
    const e2e::RunResult run = ws.Run("shot no-such-dir/title.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("title.png"), std::string::npos) << run.err;
    // Shows that the run had started, unlike after a bad token, where this file must be absent.
    EXPECT_TRUE(ws.Exists("vorelin.str"));
}

// Each program answers --help with its usage and --version with its version, on stdout and
// with status 0; vorelin does so before it looks for a display.
TEST(Programs, EveryProgramAnswersHelpAndVersion) {
    const struct {
        const char* name;
        const char* binary;
    } programs[] = {{"vorelin", VORELIN_PROGRAM_BINARY},
                    {"vorelin-cli", VORELIN_CLI_BINARY},
                    {"vorelin-replay", VORELIN_REPLAY_BINARY}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        const e2e::RunResult help = e2e::RunBinary(program.binary, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        // rfind from position 0 can match only at the start, so this is a prefix test. The
        // trailing space keeps "usage: vorelin-cli" from passing for vorelin.
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        const e2e::RunResult version = e2e::RunBinary(program.binary, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // VORELIN_VERSION must be a string literal, since it is joined to its neighbours at
        // compile time.
        EXPECT_EQ(version.out, std::string(program.name) + " " VORELIN_VERSION "\n");
    }
}

}  // namespace
}  // namespace vorelin
