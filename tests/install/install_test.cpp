// `cmake --install` into a scratch prefix: every file in its place, and the installed programs
// working from there in a directory of their own, help file and example models included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/cp866.h"
#include "core/help_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/install/install_layout.h"
#include "tests/support/file_contents.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using e2e::RunBinary;
using e2e::RunResult;
using e2e::Workspace;

// A reference gives the function a short local name, which a using declaration could not do.
constexpr auto& Slurp = testing::FileContents;

// GoogleTest builds a new fixture for each test, so each one runs its own install into its own
// prefix, and nothing a test does there reaches the next.
class InstallTest : public ::testing::Test {
  protected:
    // The check sits in SetUp rather than a constructor because ASSERT needs a function returning
    // void; when it fails, GoogleTest skips the test body.
    void SetUp() override {
        const RunResult install = RunBinary(
            VORELIN_CMAKE, {"--install", VORELIN_BUILD_DIR, "--prefix", Prefix().string()});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }
    fs::path Prefix() const { return prefixSpace_.Dir(); }
    std::string Installed(std::string_view program) const {
        return (Prefix() / "bin" / program).string();
    }

    // Holds the installed tree only. Tests that start the program make a second Workspace to run
    // in, so installed files never count as contents of the working directory.
    Workspace prefixSpace_;
};

TEST_F(InstallTest, PutsEveryFileInItsPlace) {
    for (std::string_view file : testing::kInstalledFiles) {
        // With an error code, a path that cannot be examined gives false instead of throwing, so
        // the loop goes on and names every file that is not in place.
        std::error_code error;
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file, error)) << file;
    }
    for (std::string_view program : {"vorelin", "vorelin-cli", "vorelin-replay"}) {
        const fs::perms perms = fs::status(Prefix() / "bin" / program).permissions();
        // The bit for others is the one tested: a program only its installer may run would fail
        // here.
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
    EXPECT_EQ(Slurp(Prefix() / "share/vorelin/vorelin.hlp"),
              Slurp(fs::path(VORELIN_BUILD_DIR) / "data/vorelin.hlp"));
    for (std::string_view page : {"vorelin", "vorelin-cli", "vorelin-replay"}) {
        const std::string bytes =
            Slurp(Prefix() / "share/man/man1" / (std::string(page) + ".1.gz"));
        // Must stop the test here, since the next lines index the first two bytes.
        ASSERT_GE(bytes.size(), 2u) << page;
        // The casts matter where char is signed: 0x8b would then read as -117 and never equal 139.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1f) << page << " is not gzip";
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8b) << page << " is not gzip";
    }
    const std::string entry = Slurp(Prefix() / "share/applications/vorelin.desktop");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    // The line feeds on both sides make this match a whole line, not part of a longer key or
    // value.
    EXPECT_NE(entry.find("\nIcon=vorelin\n"), std::string::npos);
    EXPECT_NE(entry.find("exec vorelin\"\n"), std::string::npos);
    EXPECT_NE(Slurp(Prefix() / "share/icons/hicolor/scalable/apps/vorelin.svg").find("<svg"),
              std::string::npos);
}

TEST_F(InstallTest, InstalledCommandLineToolReadsTheInstalledExamples) {
    // feedback.mod: 1/(1+p), then 2/(3+p) with the output fed back negated to its input, so
    // 1/(1+p) * 2/(3+p+2) = 2/(5 + 6p + p^2).
    const RunResult run =
        RunBinary(Installed("vorelin-cli"),
                  {"tf", (Prefix() / "share/vorelin/examples/feedback.mod").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Coefficients come in ascending powers, so "5 6 1" is 5 + 6p + p^2.
    EXPECT_EQ(run.out, "num: 2\nden: 5 6 1\n");
}

// The scheme editor's help, topic 1, as the installed program shows it: its last line, which
// no line below overlaps.
constexpr int kHelpTextX = 40;
// Line n of the help text stands at 125 + 13n: the first at 138, the eleventh and last at 268.
constexpr int kHelpFirstLineY = 125 + 13;
constexpr int kHelpLastLineY = 125 + 13 * 11;
constexpr int kHelpTextColour = 14;
constexpr std::string_view kSchemeHelpLastLine =
    "и каждый узел схемы правильно соединен; иначе будет сообщение.";

TEST_F(InstallTest, FirstStartInAnEmptyDirectoryHasHelpAndOffersTheExamples) {
    Workspace ws;
    // In the model editor F3 loads the first model the library list offers and F6 reduces it;
    // then the scheme editor's help.
    const RunResult run =
        ws.RunWith(Installed("vorelin-replay"), "Enter F3 Enter F6 Esc Enter F1 F10 shot help.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ws.Exists("vorelin.hlp")) << "the help is read from the share folder";
    for (std::string_view model :
         {"feedback.mod", "loops.mod", "parallel.mod", "servo.mod", "second.mod"})
        EXPECT_TRUE(ws.Exists(model)) << model;
    EXPECT_TRUE(e2e::TextShownAt(ws.Shot("help.png"), kHelpTextX, kHelpLastLineY,
                                 Utf8ToCp866(kSchemeHelpLastLine), kHelpTextColour));
    // The workspace began empty, so vorelin.str comes from the session above. Its function equals
    // that of feedback.mod, which shows that this was the model F3 loaded.
    const RunResult tf =
        RunBinary(Installed("vorelin-cli"), {"tf", ws.PathOf("vorelin.str").string()});
    EXPECT_EQ(tf.out, "num: 2\nden: 5 6 1\n") << tf.err;
}

// One file of the user's own is enough to make the directory count as used; the file must also
// come through the session unchanged.
TEST_F(InstallTest, DirectoryWithFilesGetsNoExamplesButTheHelp) {
    Workspace ws;
    ws.WriteFile("notes.txt", "mine\n");
    const RunResult run = ws.RunWith(Installed("vorelin-replay"), "Enter F1 F10 shot help.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ws.Exists("feedback.mod"));
    EXPECT_EQ(ws.ReadFile("notes.txt"), "mine\n");
    EXPECT_TRUE(e2e::TextShownAt(ws.Shot("help.png"), kHelpTextX, kHelpLastLineY,
                                 Utf8ToCp866(kSchemeHelpLastLine), kHelpTextColour));
}

TEST_F(InstallTest, HelpFileOfTheWorkingDirectoryComesFirst) {
    Workspace ws;
    ws.WriteFile("notes.txt", "mine\n");
    // A help file of one topic at record 1.
    const HelpRecord line = EncodeHelpRecord("Своя справка"_cp866);
    // The closing record is all zeros but for the end mark in its second byte.
    HelpRecord end{};
    end[1] = kHelpTopicEnd;
    // The two records are written back to back, with no separator between them.
    ws.WriteFile("vorelin.hlp",
                 std::string(line.begin(), line.end()) + std::string(end.begin(), end.end()));
    const RunResult run = ws.RunWith(Installed("vorelin-replay"), "Enter F1 F10 shot help.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // This text is only in the local file, so finding it on the first line shows that the
    // installed help was not the one read.
    EXPECT_TRUE(e2e::TextShownAt(ws.Shot("help.png"), kHelpTextX, kHelpFirstLineY,
                                 "Своя справка"_cp866, kHelpTextColour));
}

}  // namespace
}  // namespace vorelin
