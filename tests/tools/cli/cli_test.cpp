/*
 * Runs the command-line tool on small models and checks its text output, messages and status codes
 * literally. Models are written as text, some are converted to the binary form by import, and the
 * results of Run are read from out_ and err_. The expected numbers come from transfer functions
 * worked out by hand, mostly for the feedback example 2 / (p^2 + 6p + 5). The failure tests
 * separate kCliRefused, for models or values that cannot be computed, from kCliFileError, for
 * files and command lines that cannot be used.
 */
#include "tools/cli/cli.h"
#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vorelin {
namespace {

namespace fs = std::filesystem;

using testing::kFeedback;

// Only gives the tests a suite name; files, streams and Run come from the fixture.
class CliTest : public testing::CliFixture {};

// The round trip covers both directions: export must give back the model text without the comment
// line, and importing that text must give the same binary file as the commented source.
TEST_F(CliTest, ImportExportImportGivesTheSameBytes) {
    const std::string source = Write("fb.txt", std::string("# comment\n") + kFeedback);
    ASSERT_EQ(Run({"import", source, Path("a.mod")}), kCliOk) << err_.str();
    // The size is fixed by the sum, 504 bytes in all.
    EXPECT_EQ(Read(Path("a.mod")).size(), 15u * 5 * 6 + 54);
    ASSERT_EQ(Run({"export", Path("a.mod")}), kCliOk) << err_.str();
    // An exact comparison, so kFeedback has to stay written in the very form and order that export
    // prints.
    EXPECT_EQ(out_.str(), kFeedback);
    const std::string exported = Write("b.txt", out_.str());
    ASSERT_EQ(Run({"import", exported, Path("b.mod")}), kCliOk);
    EXPECT_EQ(Read(Path("a.mod")), Read(Path("b.mod")));
}

TEST_F(CliTest, TransferFunctionAndRoots) {
    const std::string text = Write("fb.txt", kFeedback);
    ASSERT_EQ(Run({"import", text, Path("fb.mod")}), kCliOk);
    // Both commands take a binary model or a text model, and the answers must not depend on which
    // one is given.
    for (const std::string& file : {Path("fb.mod"), text}) {
        ASSERT_EQ(Run({"tf", file}), kCliOk) << err_.str();
        // Coefficients run from the lowest power up: "5 6 1" is p^2 + 6p + 5 = (p + 1)(p + 5),
        // which gives the roots -1 and -5 below, each as real and imaginary part.
        EXPECT_EQ(out_.str(), "num: 2\nden: 5 6 1\n");
        ASSERT_EQ(Run({"roots", file}), kCliOk) << err_.str();
        EXPECT_EQ(out_.str(), "-1 0\n-5 0\n");
    }
    // 12 significant digits, which hide the last bits of the stored values; a common factor p
    // cancelled.
    const std::string cancelled = Write(
        "p.txt", "input A0\noutput B0\nblock A0 B0 linear num 0 0.1 den 0 1.23456789012345 1\n");
    // The block is 0.1p / (p^2 + 1.23456789012345p); with p cancelled, 0.1 / (p +
    // 1.23456789012345) remains.
    ASSERT_EQ(Run({"tf", cancelled}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 0.1\nden: 1.23456789012 1\n");

    // A positive unit loop around (p+1)/(p+1): the scheme's signals are not determined.
    const std::string zero = Write("zero.txt",
                                   "input A0\noutput C0\nblock A0 B0 shortline\n"
                                   "block B0 C0 linear num 1 1 den 1 1\nblock C0 C1 shortline\n"
                                   "block C1 B1 shortline\nblock B1 B0 shortline\n");
    // The loop gain is exactly 1, so 1 minus it is zero and no function exists. Both commands must
    // say so, in Russian that the given model cannot be converted, instead of dividing by zero.
    for (const char* command : {"tf", "roots"}) {
        EXPECT_EQ(Run({command, zero}), kCliRefused) << command;
        EXPECT_EQ(out_.str(), "") << command;
        EXPECT_EQ(err_.str(), "Невозможно преобразовать заданную модель\n") << command;
    }
}

// The branch B0 to D0 leaves from inside the loop, so the loop cannot be replaced by one block
// between its ends without also accounting for the signal at B0.
TEST_F(CliTest, TheFunctionIsTheSchemesOwnWhereALoopHasASideBranch) {
    // x_B = u + 2 x_C, x_C = x_B / (p + 1), y = x_C + 3 x_B: y / u = (3p + 4) / (p - 1).
    const std::string file = Write(
        "side.txt",
        "input A0\noutput D0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1 den 1 1\n"
        "block C0 C1 linear num 2 den 1\nblock C1 B1 shortline\nblock B1 B0 shortline\n"
        "block C0 D0 linear num 1 den 1\nblock B0 D0 linear num 3 den 1\n");
    // From the equations x_B = u (p+1) / (p-1) and x_C = u / (p-1), so y / u = (1 + 3(p+1)) /
    // (p-1). The lowest power comes first in the output: "4 3" over "-1 1".
    ASSERT_EQ(Run({"tf", file}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 4 3\nden: -1 1\n");
    ASSERT_EQ(Run({"roots", file}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "1 0\n");
}

TEST_F(CliTest, RefusalsPrintTheEditorsMessage) {
    // Each model has one defect and the message that must name it. In the last one five blocks of
    // degree 5 in series make degree 25, above the limit of 20.
    const struct {
        const char* model;
        const char* message;
    } cases[] = {
        {"output B0\nblock A0 B0 inverter", "Не определены вход и/или выход схемы\n"},
        {"input A0\noutput B0\nblock C0 B0 inverter", "Неправильно задан вход схемы\n"},
        {"input A0\noutput B0\nblock A0 C0 inverter", "Неправильно задан выход схемы\n"},
        {"input A0\noutput B0\nblock A0 B0 inverter\nblock A0 A1 inverter",
         "Неправильное соединение в узле схемы node A1\n"},
        {"input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 1",
         "Неправильно заданы коэффициенты для блока block 2 (B0-C0)\n"},
        // Lines and inverters count in the block's number.
        {"input A0\noutput D0\nblock A0 B0 inverter\nblock B0 C0 shortline\n"
         "block C0 D0 linear num 1",
         "Неправильно заданы коэффициенты для блока block 3 (C0-D0)\n"},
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
        // roots needs the same reduction as tf, so it has to stop with the same message.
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
    // The direct path A0 to E0 alone would give 1 / (p + 2), but the scheme is refused as a whole
    // rather than reduced to the part the input reaches.
    EXPECT_EQ(Run({"tf", file}), kCliRefused);
    EXPECT_EQ(err_.str(), "Невозможно преобразовать заданную модель\n");
    EXPECT_EQ(out_.str(), "");
}

// Two parallel paths whose highest powers cancel, 1 + p^3 and p - p^3, in a unit negative
// loop: (1 + p) / (2 + p), of degree 1, whose one root is -2; the cancelled powers are no
// roots at 0.
TEST_F(CliTest, PowersThatCancelExactlyLeaveTheFunctionOfTheLowerDegree) {
    // The parallel paths from B0 to C0 add up to 1 + p + (p^3 - p^3). The inverter and the lines
    // after it bring the output back to B0 with its sign changed.
    const std::string cancelled = Write("cancel.txt",
                                        "input A0\noutput C0\nblock A0 B0 shortline\n"
                                        "block B0 C0 linear num 1 0 0 1 den 1\n"
                                        "block B0 B1 linear num 0 1 0 -1 den 1\n"
                                        "block B1 C1 shortline\nblock C1 C0 shortline\n"
                                        "block C0 C2 inverter\nblock C2 B2 shortline\n"
                                        "block B2 A2 shortline\nblock A2 A1 shortline\n"
                                        "block A1 B0 shortline\n");
    ASSERT_EQ(Run({"tf", cancelled}), kCliOk) << err_.str();
    // The zero coefficients at the top must be dropped: "2 1 0 0" would be the same polynomial but
    // with a false degree, which the root search would then start from.
    EXPECT_EQ(out_.str(), "num: 1 1\nden: 2 1\n");
    ASSERT_EQ(Run({"roots", cancelled}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "-2 0\n");
}

// Text that never ends, or is far longer than any model, is refused after its first mebibyte
// instead of filling the memory; a byte-order mark before a text model is no part of it.
TEST_F(CliTest, EndlessOrHugeTextModelsAreRefusedAndAByteOrderMarkIsSkipped) {
    // The file opens with a complete valid model, so only its length can be the reason for the
    // refusal. The 2^20 characters added after it put it just over the limit.
    const std::string huge = Write("huge.txt", std::string(kFeedback) + std::string(1u << 20, '#'));
    const std::string endless = Path("zero.txt");
    // Reading /dev/zero never reaches an end, so the limit must act while reading. The link needs
    // a system that has this device.
    fs::create_symlink("/dev/zero", endless);
    for (const std::string& file : {endless, huge}) {
        EXPECT_EQ(Run({"tf", file}), kCliFileError) << file;
        EXPECT_EQ(err_.str(), "vorelin-cli: " + file + ": cannot be read: longer than 1 MiB\n");
    }
    const std::string marked = Write("marked.txt", std::string("\xEF\xBB\xBF") + kFeedback);
    ASSERT_EQ(Run({"tf", marked}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 2\nden: 5 6 1\n");
}

TEST_F(CliTest, FileErrorsNameTheFile) {
    const std::string bad = Write("bad.txt", "input A0\n\nblock A0 J1 linear\n");
    EXPECT_EQ(Run({"import", bad, Path("out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + bad + ":3: bad node name \"J1\"\n");
    // The text is rejected before an output file is created, so a failed import leaves nothing
    // behind.
    EXPECT_FALSE(fs::exists(Path("out.mod")));

    EXPECT_EQ(Run({"tf", Path("missing.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("missing.mod") + ": cannot be read\n");
    EXPECT_EQ(Run({"import", Path("missing.txt"), Path("out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("missing.txt") + ": cannot be read\n");

    // Twelve bytes that form neither a binary model nor a text one; the message names the file but
    // no line.
    const std::string junk = Write("junk.mod", std::string(12, 'x'));
    EXPECT_EQ(Run({"export", junk}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + junk + ": not a valid model file\n");
    EXPECT_EQ(Run({"roots", junk}), kCliFileError);

    const std::string good = Write("good.txt", kFeedback);
    // The source is good and the target's directory does not exist, so the message must name the
    // target, not the source.
    EXPECT_EQ(Run({"import", good, Path("no-dir/out.mod")}), kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("no-dir/out.mod") + ": cannot be written\n");
}

TEST_F(CliTest, WrongCommandLinesShowTheUsage) {
    // In turn: no command at all, a command without its file, import without its target, and an
    // unknown command.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"tf"}, {"import", "a.txt"}, {"draw", "a.mod"}}) {
        EXPECT_EQ(Run(args), kCliFileError);
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with the usage line.
        EXPECT_EQ(err_.str().rfind("usage: vorelin-cli", 0), 0u);
    }
}

// "x y" rows of numbers as printed.
std::vector<std::vector<double>> Rows(const std::string& text) {
    // One inner vector per line, keeping the line structure so that callers can check the number
    // of columns. Reading stops at the first word that is not a number, and an empty line gives an
    // empty row.
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<double> row;
        for (double v = 0; words >> v;)
            row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(CliTest, FrequencyCharacteristicsAreThe101RowsOfTheTable) {
    // The feedback example reduces to W = 2 / (s^2 + 6s + 5).
    const std::string file = Write("fb.txt", kFeedback);
    // With s = j omega the denominator s^2 + 6s + 5 becomes (5 - omega^2) + 6j omega.
    auto w = [](double omega) { return 2.0 / std::complex<double>(5 - omega * omega, 6 * omega); };
    ASSERT_EQ(Run({"freq", file, "--kind", "4", "--from", "0", "--to", "10"}), kCliOk)
        << err_.str();
    // The first row is compared as text, which also fixes its format: W(0) = 2/5 prints as "0.4"
    // without trailing zeros.
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), "0 0.4");
    auto rows = Rows(out_.str());
    ASSERT_EQ(rows.size(), 101u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 2u);
        // Kind 4 divides the range into 100 equal steps with both ends included: row 50 is at 5
        // and row 100 at 10.
        EXPECT_NEAR(rows[i][0], 0.1 * i, 1e-11);
        EXPECT_NEAR(rows[i][1], std::abs(w(0.1 * i)), 1e-12);
    }

    // The amplitude-phase kind adds the frequency; the options come in any order.
    ASSERT_EQ(Run({"freq", file, "--to", "100", "--kind", "1", "--from", "0"}), kCliOk);
    rows = Rows(out_.str());
    ASSERT_EQ(rows.size(), 101u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u);
        // Kind 1 spaces the frequencies evenly in the logarithm, and since 0 has no logarithm the
        // table starts at 0.01. Row 50 is at 0.01 * 10^2 = 1, row 100 at 0.01 * 10^4 = 100.
        const double omega = 0.01 * std::pow(10.0, 0.04 * i);
        // The frequencies span four decades, so their tolerance is relative; the values of W stay
        // below 0.4 in size and can share an absolute one. The frequency is the last column, after
        // the real and imaginary parts.
        EXPECT_NEAR(rows[i][2], omega, 1e-10 * omega);
        EXPECT_NEAR(rows[i][0], w(omega).real(), 1e-10);
        EXPECT_NEAR(rows[i][1], w(omega).imag(), 1e-10);
    }
}

TEST_F(CliTest, StepPrintsTheStoredRows) {
    // 1/(s + 1) by Euler steps of 1/16: y_k = 1 - (15/16)^k, every step stored.
    const std::string lag =
        Write("lag.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\n");
    // 6.25 / 0.0625 makes exactly 100 steps, and 1/16 is exact in binary, so the times gather no
    // rounding error.
    ASSERT_EQ(Run({"step", lag, "--input", "1", "--time", "6.25", "--step", "0.0625"}), kCliOk)
        << err_.str();
    std::ostringstream expected;
    // One Euler step multiplies 1 - y by 15/16: y is 0 at the start, 0.0625 after one step and
    // about 0.1211 after two. The row at t = 0 makes 101 in all.
    for (int k = 0; k <= 100; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%.12g %.12g\n", k / 16.0, 1 - std::pow(0.9375, k));
        expected << line;
    }
    EXPECT_EQ(out_.str(), expected.str());

    // The feedback example tends to 2/5 like 0.4 - 0.5 e^-t + 0.1 e^-5t; 124 s are rounded to
    // 120 and one step in nine is stored.
    const std::string file = Write("fb.txt", kFeedback);
    ASSERT_EQ(Run({"step", file, "--step", "0.125", "--input", "1", "--time", "124"}), kCliOk);
    const auto rows = Rows(out_.str());
    // 120 / 0.125 = 960 steps, and 960 / 9 leaves 106 whole groups; with the starting row that is
    // 107. The last stored time is 106 * 9 * 0.125 = 119.25.
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_EQ(rows.back()[0], 119.25);
    for (const auto& row : rows) {
        const double t = row[0];
        // The 0.02 leaves room for the integration error of the coarse step while the curve still
        // moves.
        EXPECT_NEAR(row[1], 0.4 - 0.5 * std::exp(-t) + 0.1 * std::exp(-5 * t), 0.02) << t;
    }
    // Once the transients have died out that error is gone as well, so the final value can be held
    // to a much tighter tolerance.
    EXPECT_NEAR(rows.back()[1], 0.4, 1e-12);
}

TEST_F(CliTest, CurveRefusalsPrintTheScreensMessages) {
    const std::string fb = Write("fb.txt", kFeedback);
    // W = p has a higher degree above than below. It has no step response that can be integrated,
    // but it does have a frequency characteristic, which the end of the test checks.
    const std::string derivative =
        Write("d.txt", "input A0\noutput B0\nblock A0 B0 linear num 0 1 den 1\n");
    const std::string open = Write("open.txt", "output B0\nblock A0 B0 inverter\n");
    // The cases cover the edges: a range of zero width, a negative frequency, a range ending at 0
    // for kind 1, no time, a step as long as the whole time, and a negative step. The last two
    // show that faults of the model are reported here too.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"freq", fb, "--kind", "4", "--from", "5", "--to", "5"},
         "Неправильно задан диапазон частот\n"},
        {{"freq", fb, "--kind", "5", "--from", "-1", "--to", "10"},
         "Неправильно задан диапазон частот\n"},
        {{"freq", fb, "--kind", "1", "--from", "0", "--to", "0"},
         "Неправильно задан диапазон частот\n"},
        {{"step", fb, "--input", "1", "--time", "0", "--step", "0.1"},
         "Неправильно задано время интегрирования\n"},
        {{"step", fb, "--input", "1", "--time", "1", "--step", "1"},
         "Неправильно задан шаг интегрирования\n"},
        {{"step", fb, "--input", "2", "--time", "1", "--step", "-0.1"},
         "Неправильно задан шаг интегрирования\n"},
        {{"step", derivative, "--input", "1", "--time", "1", "--step", "0.1"},
         "Невозможно преобразовать заданную модель\n"},
        {{"step", open, "--input", "1", "--time", "1", "--step", "0.1"},
         "Не определены вход и/или выход схемы\n"},
        {{"freq", open, "--kind", "2", "--from", "0", "--to", "1"},
         "Не определены вход и/или выход схемы\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), kCliRefused);
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
    }
    // The same derivative has a frequency characteristic: W = s.
    ASSERT_EQ(Run({"freq", derivative, "--kind", "4", "--from", "0", "--to", "10"}), kCliOk);
    // At the last frequency |W| = |10j| = 10, so both columns read 10.
    EXPECT_EQ(Rows(out_.str()).back(), (std::vector<double>{10, 10}));
}

TEST_F(CliTest, WrongCurveOptionsShowTheUsage) {
    const std::string fb = Write("fb.txt", kFeedback);
    // Every line breaks one rule: options missing, repeated, unknown or belonging to the other
    // command, values out of range, or words that are not entirely a finite number, such as "1s",
    // "nan" and "1e999". The line with --kind twice has three options, as many as freq needs, yet
    // lacks --from, so counting them would not be enough.
    const std::vector<std::vector<std::string>> lines = {
        {"freq", fb},
        {"freq", fb, "--kind", "4", "--from", "0"},
        {"freq", fb, "--kind", "4", "--from", "0", "--to", "1", "--to", "2"},
        {"freq", fb, "--kind", "4", "--kind", "4", "--to", "1"},
        {"freq", fb, "--kind", "7", "--from", "0", "--to", "1"},
        {"freq", fb, "--kind", "0", "--from", "0", "--to", "1"},
        {"freq", fb, "--kind", "1.5", "--from", "0", "--to", "1"},
        {"freq", fb, "--kind", "4", "--from", "zero", "--to", "1"},
        {"freq", fb, "--kind", "4", "--from", "0", "--to", "nan"},
        {"freq", fb, "--kind", "4", "--from", "0", "--to", "1e999"},
        {"freq", fb, "--kind", "4", "--from", "0", "--until", "1"},
        {"step", fb, "--input", "6", "--time", "1", "--step", "0.1"},
        {"step", fb, "--input", "1", "--time", "1s", "--step", "0.1"},
        {"step", fb, "--input", "1", "--time", "1", "--kind", "4"},
        {"step", fb, "--input", "1", "--time", "1", "--step", "0.1", "extra"},
    };
    for (const auto& args : lines) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), kCliFileError);
        // The usage shown must be that of the command given, since args[0] is part of the expected
        // start.
        EXPECT_EQ(err_.str().rfind("usage: vorelin-cli " + args[0], 0), 0u) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
    // With correct options the same status means an unreadable file; only the message tells the
    // two apart, so it is checked as well.
    EXPECT_EQ(Run({"step", Path("missing.mod"), "--input", "1", "--time", "1", "--step", "0.1"}),
              kCliFileError);
    EXPECT_EQ(err_.str(), "vorelin-cli: " + Path("missing.mod") + ": cannot be read\n");
}

}  // namespace
}  // namespace vorelin
