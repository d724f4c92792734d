/*
 * Runs the command-line tool in-process through RunCli and checks its exit code and the text it
 * puts on the output and error streams. Each test writes small scheme descriptions or damaged
 * files to a scratch directory, passes their paths as arguments and compares what comes back.
 * Import and export are checked as a round trip, tf and roots on both file forms. Failures fall
 * into two exit codes: kCliRefused for a scheme that cannot be reduced, kCliFileError for bad
 * files and wrong command lines.
 */
#include "tools/cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vorelin {
namespace {

namespace fs = std::filesystem;

// The result can be checked by hand: the second block 2/(3+p) inside its inverted loop becomes
// 2/(5+p), and the first block 1/(1+p) turns that into 2/(5+6p+p^2), with roots -1 and -5.
// Coefficients run from the constant term up. The text has to match what export prints, since the
// round trip compares against it.
constexpr const char* kFeedback =
    "input A0\noutput C0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 2 den 3 1\n"
    "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline\n";

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel processes apart. A directory
        // left behind under the same name is removed before use.
        dir_ = fs::temp_directory_path() /
               ("vorelin-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before its path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    int Run(std::vector<std::string> args) {
        // Emptying both streams first means out_ and err_ hold the text of the last run only.
        // Output needed later must be copied before the next call.
        out_.str("");
        err_.str("");
        return RunCli(args, out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CliTest, ImportExportImportGivesTheSameBytes) {
    // Import accepts the extra comment line but does not keep it, so the export below equals
    // kFeedback alone.
    const std::string source = Write("fb.txt", std::string("# comment\n") + kFeedback);
    ASSERT_EQ(Run({"import", source, Path("a.mod")}), kCliOk) << err_.str();
    EXPECT_EQ(Read(Path("a.mod")).size(), 15u * 5 * 6 + 54);
    ASSERT_EQ(Run({"export", Path("a.mod")}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), kFeedback);
    const std::string exported = Write("b.txt", out_.str());
    ASSERT_EQ(Run({"import", exported, Path("b.mod")}), kCliOk);
    EXPECT_EQ(Read(Path("a.mod")), Read(Path("b.mod")));
}

TEST_F(CliTest, TransferFunctionAndRoots) {
    const std::string text = Write("fb.txt", kFeedback);
    ASSERT_EQ(Run({"import", text, Path("fb.mod")}), kCliOk);
    // The imported model and the text it came from must give the same answers.
    for (const std::string& file : {Path("fb.mod"), text}) {
        ASSERT_EQ(Run({"tf", file}), kCliOk) << err_.str();
        EXPECT_EQ(out_.str(), "num: 2\nden: 5 6 1\n");
        ASSERT_EQ(Run({"roots", file}), kCliOk) << err_.str();
        EXPECT_EQ(out_.str(), "-1 0\n-5 0\n");
    }
    // 12 significant digits, which hide the last bits of the stored values; a common factor p
    // cancelled.
    const std::string cancelled = Write(
        "p.txt", "input A0\noutput B0\nblock A0 B0 linear num 0 0.1 den 0 1.23456789012345 1\n");
    ASSERT_EQ(Run({"tf", cancelled}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 0.1\nden: 1.23456789012 1\n");

    // A positive unit loop around (p+1)/(p+1) leaves a denominator zero throughout: no roots.
    const std::string zero = Write("zero.txt",
                                   "input A0\noutput C0\nblock A0 B0 shortline\n"
                                   "block B0 C0 linear num 1 1 den 1 1\nblock C0 C1 shortline\n"
                                   "block C1 B1 shortline\nblock B1 B0 shortline\n");
    // With G = (1+p)/(1+p) the loop gives G/(1-G): 1+p stays on top and (1+p)-(1+p) is left below.
    // This is not a refusal, so both commands still return kCliOk.
    ASSERT_EQ(Run({"tf", zero}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 1 1\nden: 0 0\n");
    ASSERT_EQ(Run({"roots", zero}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

TEST_F(CliTest, RefusalsPrintTheEditorsMessage) {
    // In the fourth model a block enters A1, but none leaves it and it is not the output. The last
    // model chains five blocks with p^5 in the denominator, which gives order 25.
    const struct {
        const char* model;
        const char* message;
    } cases[] = {
        {"output B0\nblock A0 B0 inverter", "Не определены вход и/или выход схемы\n"},
        {"input A0\noutput B0\nblock C0 B0 inverter", "Неправильно задан вход схемы\n"},
        {"input A0\noutput B0\nblock A0 C0 inverter", "Неправильно задан выход схемы\n"},
        {"input A0\noutput B0\nblock A0 B0 inverter\nblock A0 A1 inverter",
         "Неправильное соединение в узле схемы A1\n"},
        {"input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1",
         "Неправильно заданы коэффициенты для блока B0-C0\n"},
        {"input A0\noutput F0\nblock A0 B0 linear num 1 den 0 0 0 0 0 1\n"
         "block B0 C0 linear num 1 den 0 0 0 0 0 1\nblock C0 D0 linear num 1 den 0 0 0 0 0 1\n"
         "block D0 E0 linear num 1 den 0 0 0 0 0 1\nblock E0 F0 linear num 1 den 0 0 0 0 0 1",
         "Порядок преобразованной модели больше 20\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string file = Write("m.txt", c.model);
        EXPECT_EQ(Run({"tf", file}), kCliRefused);
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
        // Both commands must refuse with the same message and leave the output stream empty.
        EXPECT_EQ(Run({"roots", file}), kCliRefused);
        EXPECT_EQ(err_.str(), c.message);
    }
}

TEST_F(CliTest, UnreducibleSchemeIsMessageTwentyOne) {
    // The loop B0 -> D0 -> C0 -> B0 passes the node check but is fed by nothing from the input.
    const std::string file =
        Write("loop.txt",
              "input A0\noutput E0\n"
              "block C0 B0 linear num 1 den 1 1\nblock A0 E0 linear num 1 den 2 1\n"
              "block B0 D0 linear num 1 den 3 1\nblock D0 C0 linear num 1 den 4 1\n"
              "block C0 E0 linear num 1 den 5 1\n");
    // A0 feeds E0 directly, so the input and output are valid and the refusal comes from the
    // reduction itself.
    EXPECT_EQ(Run({"tf", file}), kCliRefused);
    EXPECT_EQ(err_.str(), "Невозможно преобразовать заданную модель\n");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(CliTest, FileErrorsNameTheFile) {
    const std::string bad = Write("bad.txt", "input A0\n\nblock A0 J1 linear\n");
    EXPECT_EQ(Run({"import", bad, Path("out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + bad + ":3: bad node name \"J1\"\n");
    EXPECT_FALSE(fs::exists(Path("out.mod")));

    EXPECT_EQ(Run({"tf", Path("missing.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("missing.mod") + ": cannot be read\n");
    EXPECT_EQ(Run({"import", Path("missing.txt"), Path("out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("missing.txt") + ": cannot be read\n");

    const std::string junk = Write("junk.mod", std::string(12, 'x'));
    EXPECT_EQ(Run({"export", junk}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + junk + ": not a valid model file\n");
    EXPECT_EQ(Run({"roots", junk}), kCliFileError);

    const std::string good = Write("good.txt", kFeedback);
    // The source is good, so the failure comes from the absent no-dir directory, and the message
    // names the target.
    EXPECT_EQ(Run({"import", good, Path("no-dir/out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("no-dir/out.mod") + ": cannot be written\n");
}

TEST_F(CliTest, WrongCommandLinesShowTheUsage) {
    // The first element spells out its type because the list's element type cannot be deduced from
    // nested braces. None of the named files exist: the usage text must appear, not a complaint
    // about reading a.mod.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"tf"}, {"import", "a.txt"}, {"draw", "a.mod"}}) {
        EXPECT_EQ(Run(args), kCliFileError);
        EXPECT_EQ(err_.str().rfind("usage: vorelin-cli", 0), 0u);
    }
}

}  // namespace
}  // namespace vorelin
