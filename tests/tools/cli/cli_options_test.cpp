/*
 * Pins down how option values are read and when a step run is turned away before or during
 * computing. ParseNumberOption is first tested alone; after that whole command lines go through
 * the fixture's Run, and its status, out_ and err_ are compared. An option that cannot be read
 * ends with kCliFileError, while a readable request that cannot sensibly be computed ends with
 * kCliRefused. The exact comparisons after a second Run rely on a run replacing the text the
 * previous one left in out_ and err_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli_options.h"

namespace vorelin {
namespace {

using testing::kFeedback;

class CliOptionsTest : public testing::CliFixture {};

// The whole text has to be one plain decimal number, so a space, a plus sign, a hex prefix or a
// trailing character refuses it. Range matters too: 1e999 overflows and 1e-400 would vanish to 0,
// and both are refused, while the denormal 4.9e-324 still has a double of its own.
TEST(CliNumbers, OneReadingForEveryNumericOption) {
    const struct {
        const char* text;
        bool accepted;
        // Meaningful for accepted rows; refused rows carry 0 as filler, which is not compared.
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {"-2e-3", true, -2e-3}, {"4.9e-324", true, 4.9e-324},
        {".5", true, 0.5},   {"1E3", true, 1000},    {"-0", true, 0},
        {"0x10", false, 0},  {" 5", false, 0},       {"5 ", false, 0},
        {"+1", false, 0},    {"inf", false, 0},      {"nan", false, 0},
        {"1e999", false, 0}, {"1e-400", false, 0},   {"", false, 0},
        {"1,5", false, 0},   {"1.2.3", false, 0},    {"-", false, 0},
    };
    for (const auto& c : cases) {
        const auto value = ParseNumberOption(c.text);
        EXPECT_EQ(value.has_value(), c.accepted) << '"' << c.text << '"';
        // Both conditions are needed: reading an empty optional is undefined, and a text accepted
        // against expectation has no value to compare with.
        if (value && c.accepted) {
            EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
        }
    }
}

// The other options in these command lines are valid, so the refusal has to come from the text
// under test.
TEST_F(CliOptionsTest, EveryCommandReadsItsNumbersAlike) {
    const std::string fb = Write("fb.txt", kFeedback);
    // locus took these once, freq and step never did.
    for (const char* text : {"0x10", " 5", "+1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Run({"locus", fb, "--coef", "1:den:0", "--from", "0", "--to", text}),
                  kCliFileError);
        EXPECT_EQ(Run({"freq", fb, "--kind", "4", "--from", "0", "--to", text}), kCliFileError);
        EXPECT_EQ(Run({"step", fb, "--input", "1", "--time", text, "--step", "0.1"}),
                  kCliFileError);
    }
    // A denormal is a number for every command.
    EXPECT_EQ(Run({"locus", fb, "--coef", "1:den:0", "--from", "0", "--to", "4.9e-324"}), kCliOk)
        << err_.str();
    // Here the denormal is the lower end, while locus above had it as the upper one. Read as 0
    // there, it would have made both ends equal, which locus refuses.
    EXPECT_EQ(Run({"freq", fb, "--kind", "4", "--from", "4.9e-324", "--to", "1"}), kCliOk)
        << err_.str();
}

// An option error prints the usage line of the command first and then one line naming the option.
// Some rows have two errors and settle which is reported: with --kind doubled and --from absent,
// the doubling is named; with --until given and --to absent, the unknown option is.
TEST_F(CliOptionsTest, AWrongOptionIsNamedWithItsValue) {
    const std::string fb = Write("fb.txt", kFeedback);
    const struct {
        std::vector<std::string> args;
        // The text expected after the usage line, with its line end.
        std::string line;
    } cases[] = {
        {{"freq", fb, "--kind", "7", "--from", "0", "--to", "1"},
         "vorelin-cli: --kind '7' is not a whole number from 1 to 6\n"},
        {{"freq", fb, "--kind", "4", "--from", "zero", "--to", "1"},
         "vorelin-cli: --from 'zero' is not a finite decimal number\n"},
        {{"freq", fb, "--kind", "4", "--from", "0", "--until", "1"},
         "vorelin-cli: unknown option '--until'\n"},
        {{"freq", fb, "--kind", "4", "--from", "0"}, "vorelin-cli: --to is missing\n"},
        {{"freq", fb, "--kind", "4", "--kind", "4", "--to", "1"},
         "vorelin-cli: --kind is given twice\n"},
        {{"step", fb, "--input", "1", "--time", "1s", "--step", "0.1"},
         "vorelin-cli: --time '1s' is not a finite decimal number\n"},
        {{"step", fb, "--input", "1", "--time", "1", "--step", "0.1", "--max-steps"},
         "vorelin-cli: --max-steps wants a value\n"},
        {{"step", fb, "--input", "1", "--time", "1", "--step", "0.1", "--max-steps", "2.5"},
         "vorelin-cli: --max-steps '2.5' is not a whole number from 1 to 1e+18\n"},
        {{"locus", fb, "--coef", "1:den:0", "--from", "x", "--to", "1"},
         "vorelin-cli: --from 'x' is not a finite decimal number\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), kCliFileError);
        const std::string err = err_.str();
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        EXPECT_EQ(err.rfind("usage: vorelin-cli " + c.args[0], 0), 0u) << err;
        // Cutting after the first line end drops the usage line; equality then also shows that
        // nothing follows the message.
        EXPECT_EQ(err.substr(err.find('\n') + 1), c.line);
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(CliOptionsTest, RunsThatWouldNeverEndAreRefused) {
    const std::string lag =
        Write("lag.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\n");
    // The same words refuse a step that is negative or as long as the time; here the tool adds the
    // reason in brackets.
    const std::string stepRefused = "Неправильно задан шаг интегрирования";
    // The time no longer grows by the step.
    for (const auto& [time, step] : {std::pair{"1e20", "1"}, std::pair{"1e-300", "5e-324"}}) {
        SCOPED_TRACE(time);
        // Doubles near 1e20 lie 16384 apart, so adding 1 gives the same number back. Near 1e-300
        // they lie about 1.7e-316 apart, far more than 5e-324.
        EXPECT_EQ(Run({"step", lag, "--input", "1", "--time", time, "--step", step}), kCliRefused);
        EXPECT_EQ(err_.str(), stepRefused + " (the step no longer advances the time)\n");
        EXPECT_EQ(out_.str(), "");
    }
    // 10^12 steps would take hours: refused with the count.
    EXPECT_EQ(Run({"step", lag, "--input", "1", "--time", "1e6", "--step", "1e-6"}), kCliRefused);
    // The count is time over step, 1e6 / 1e-6 = 10^12, against a default limit of 10^10.
    EXPECT_EQ(err_.str(),
              "vorelin-cli: the run takes 1000000000000 steps, more than 10000000000; "
              "--max-steps N allows up to N\n");
    // --max-steps sets the limit either way.
    EXPECT_EQ(
        Run({"step", lag, "--input", "1", "--time", "20", "--step", "0.01", "--max-steps", "1999"}),
        kCliRefused);
    // 20 / 0.01 gives 2000 steps, one more than allowed. The run below with a limit of 2000
    // passes, so the limit itself is still permitted.
    EXPECT_EQ(err_.str(),
              "vorelin-cli: the run takes 2000 steps, more than 1999; --max-steps N allows up to "
              "N\n");
    ASSERT_EQ(
        Run({"step", lag, "--input", "1", "--time", "20", "--step", "0.01", "--max-steps", "2000"}),
        kCliOk)
        << err_.str();
    const std::string allowed = out_.str();
    // Without the option the rows must be identical: the limit decides whether a run starts, not
    // what it prints.
    ASSERT_EQ(Run({"step", lag, "--input", "1", "--time", "20", "--step", "0.01"}), kCliOk);
    EXPECT_EQ(out_.str(), allowed);
    EXPECT_EQ(err_.str(), "");
}

// 0.1 has no exact binary form, so adding it up twenty times is a case where the row at 2 could be
// lost or printed as a neighbouring number.
TEST_F(CliOptionsTest, TheFinalTimeIsReached) {
    const std::string lag =
        Write("lag.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\n");
    ASSERT_EQ(Run({"step", lag, "--input", "1", "--time", "2", "--step", "0.1"}), kCliOk);
    const std::string rows = out_.str();
    // The search starts before the final line end and so finds the one that closes the row before
    // the last.
    const std::string lastRow = rows.substr(rows.rfind('\n', rows.size() - 2) + 1);
    // Euler's value after 20 steps: 1 - 0.9^20.
    EXPECT_EQ(lastRow, "2 0.878423345409\n");
}

TEST_F(CliOptionsTest, AStepTooLargeForEulerIsWarnedAndStillComputed) {
    // 5 / (1 + 1e-8 p) with unit feedback: W = 5 / (1e-8 p + 6), one root at -6e8; Euler's
    // method keeps it stable below 2 / 6e8.
    const std::string fast = Write(
        "fast.txt",
        "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num 5 den 1 1e-8\n"
        "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline\n");
    ASSERT_EQ(Run({"step", fast, "--input", "1", "--time", "1", "--step", "0.01"}), kCliOk);
    const std::string err = err_.str();
    // Further text follows this message, so its beginning is compared and the next check looks for
    // the rest.
    EXPECT_EQ(err.rfind("vorelin-cli: the step is too large for this model (Euler's method leaves "
                        "it unstable); steps below 3.33333333333e-09 keep it stable\n",
                        0),
              0u)
        << err;
    EXPECT_NE(err.find("the rows end at the last finite one"), std::string::npos) << err;
    EXPECT_NE(out_.str(), "");
    // A small enough step is not warned.
    ASSERT_EQ(Run({"step", fast, "--input", "1", "--time", "1e-7", "--step", "1e-9"}), kCliOk);
    // With the root at -6e8 a step of 1e-9 multiplies the error by 1 - 0.6 = 0.4, which decays.
    // The step of 0.01 above multiplied it by about -6e6, enough to leave the double range in
    // under fifty steps.
    EXPECT_EQ(err_.str(), "");
    // Nor is an unstable model, which Euler's method cannot make worse.
    const std::string unstable =
        Write("unstable.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den -1 1\n");
    ASSERT_EQ(Run({"step", unstable, "--input", "1", "--time", "1", "--step", "0.5"}), kCliOk);
    // The root is +1, so the exact solution grows as well; a step of 0.5 multiplies the deviation
    // by 1.5, and no smaller step would make it decay.
    EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace vorelin
