/*
 * Exercises the locus and routh commands on schemes small enough for their roots to be known by
 * hand, then on command lines and schemes that must be turned away. A model is first written to a
 * text file, because the commands take a path, and Run then leaves its answer in out_ and its
 * messages in err_. The exit status separates a wrong command line or unreadable file from a
 * scheme that was read but cannot be analysed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

class CliStabilityTest : public testing::CliFixture {};

// The inverter's end B1 leads nowhere else, so the scheme is refused.
constexpr const char* kDangling =
    "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1\n"
    "block B0 B1 inverter\nblock B1 C1 shortline\n";

TEST_F(CliStabilityTest, LocusPrintsEachValueAndItsRoots) {
    const std::string file =
        Write("m.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1\n");
    ASSERT_EQ(Run({"locus", file, "--coef", "1:den:0", "--from", "0", "--to", "24"}), kCliOk)
        << err_.str();
    std::string expected;
    // Putting q in the constant place of the denominator gives p + q, whose root is -q. The 25
    // values from 0 to 24 are 1 apart and print as whole numbers; the root for q = 0 is expected
    // without a minus sign.
    for (int q = 0; q <= 24; ++q)
        expected +=
            "p " + std::to_string(q) + "\n" + (q == 0 ? "0" : "-" + std::to_string(q)) + " 0\n";
    EXPECT_EQ(out_.str(), expected);
    // The options in another order; a numerator coefficient moves no root.
    ASSERT_EQ(Run({"locus", file, "--to", "2", "--coef", "1:num:0", "--from", "-2"}), kCliOk);
    std::istringstream lines(out_.str());
    std::string line;
    int values = 0;
    // Lines starting with "p " carry the coefficient's value; the others are roots, which stay at
    // 0 because the denominator is still p.
    while (std::getline(lines, line)) {
        if (line.rfind("p ", 0) == 0)
            ++values;
        else
            EXPECT_EQ(line, "0 0");
    }
    // The loop above would also accept empty output, so the number of values is checked
    // separately.
    EXPECT_EQ(values, 25);
}

// The verdict depends on the roots alone. "5 6 1" has -1 and -5, "-1 1" has +1, and a pair on the
// imaginary axis counts as unstable. The last row is the one before it times -1: same roots, same
// verdict, though its coefficients are all negative.
TEST_F(CliStabilityTest, RouthJudgesTheDenominator) {
    const struct {
        const char* den;  // ascending powers
        const char* verdict;
    } cases[] = {
        {"5 6 1", "stable"},       {"-1 1", "unstable"},
        {"1 1 1 1", "unstable"},  // p^3 + p^2 + p + 1: a pair on the imaginary axis
        {"1 3 2 1", "stable"},    // 2 * 3 > 1
        {"-1 -3 -2 -1", "stable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.den);
        const std::string file =
            Write("r.txt",
                  std::string("input A0\noutput B0\nblock A0 B0 linear num 1 den ") + c.den + "\n");
        ASSERT_EQ(Run({"routh", file}), kCliOk) << err_.str();
        EXPECT_EQ(out_.str(), std::string(c.verdict) + "\n");
    }
}

TEST_F(CliStabilityTest, WrongCommandLinesAndModels) {
    // Block 1 is linear and block 2 an inverter, so 2:den:0 names a block without coefficients and
    // 3:den:0 a block that does not exist. 1:den:6 is one past the highest place, 5.
    const std::string file = Write("m.txt",
                                   "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1\n"
                                   "block B0 C0 inverter\n");
    const std::string refused = Write("bad.txt", kDangling);
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"locus", file, "--coef", "1:den:0", "--from", "0"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "0", "--from", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1-den-0", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:6", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1:both:0", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "2:den:0", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "3:den:0", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "1", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "x", "--to", "1"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "-inf", "--to", "inf"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "0", "--to", "nan"}, kCliFileError},
        {{"locus", file, "--coef", "1:den:0", "--from", "0", "--to", "1e999"}, kCliFileError},
        {{"locus", file + ".none", "--coef", "1:den:0", "--from", "0", "--to", "1"}, kCliFileError},
        {{"locus", refused, "--coef", "1:den:0", "--from", "0", "--to", "1"}, kCliRefused},
        {{"routh"}, kCliFileError},
        {{"routh", file + ".none"}, kCliFileError},
        {{"routh", refused}, kCliRefused},
    };
    // Whatever the status, a failing run has to leave out_ empty and explain itself in err_, so no
    // partial result can be mistaken for an answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_TRUE(out_.str().empty());
        EXPECT_FALSE(err_.str().empty());
    }
}

}  // namespace
}  // namespace vorelin
