// vorelin-cli's exact transient, margins, step-response figures and opened loops.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bisect.h"
#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

// "name v1 v2 ..." lines into name -> the words after it.
std::map<std::string, std::vector<std::string>> Items(const std::string& text) {
    std::map<std::string, std::vector<std::string>> items;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        // Looking the name up creates its entry even when no words follow, so a bare name yields
        // an empty list. A repeated name would append to the same list.
        std::vector<std::string>& values = items[name];
        for (std::string word; words >> word;)
            values.push_back(word);
    }
    return items;
}

// An index past the end fails the test and returns NaN, which fails any later comparison too,
// instead of reading outside the vector. A word such as "none" makes std::stod throw, so those are
// compared as strings.
double Value(const std::vector<std::string>& words, std::size_t i) {
    EXPECT_LT(i, words.size());
    return i < words.size() ? std::stod(words[i]) : NAN;
}

// Printed to 12 significant digits.
void ExpectPrinted(double printed, long double expected) {
    // Rounding to 12 significant digits costs at most 5e-12 of the value, so 1e-11 leaves room.
    // Below 1 the tolerance becomes absolute; for 9.54 dB it is about 9.5e-11.
    EXPECT_NEAR(printed, static_cast<double>(expected),
                1e-11 * std::max(1.0L, std::fabs(expected)));
}

using testing::Bisect;

// 2 / (p (p+1) (p+2)) as one block.
constexpr char kTypeOne[] = "input A0\noutput B0\nblock A0 B0 linear num 2 den 0 2 3 1\n";

class CliFiguresTest : public testing::CliFixture {};

// Checks each figure against a hand-derived value. At w = sqrt 2 the denominator is -3w^2 = -6, so
// W = 2 / -6 and the gain margin is a factor of 3.
TEST_F(CliFiguresTest, MarginsOfATypeOneLoop) {
    ASSERT_EQ(Run({"margins", Write("one.txt", kTypeOne)}), kCliOk) << err_.str();
    const auto items = Items(out_.str());
    // Im D(jw) = 2w - w^3 = 0 at w = sqrt 2, where W = -1/3.
    ExpectPrinted(Value(items.at("phase-crossover"), 0), std::sqrt(2.0L));
    ExpectPrinted(Value(items.at("phase-crossover"), 1), 3);
    ExpectPrinted(Value(items.at("gain-margin"), 0), 3);
    ExpectPrinted(Value(items.at("gain-margin"), 1), 20 * std::log10(3.0L));
    // |D(jw)| = 2: x^3 + 5x^2 + 4x - 4 = 0 with x = w^2.
    const long double x = Bisect([](long double v) { return ((v + 5) * v + 4) * v - 4; }, 0, 1);
    // The bracket 0..1 holds a sign change, -4 at 0 and 6 at 1. The root is about 0.56, so wc is
    // about 0.75.
    const long double wc = std::sqrt(x);
    ExpectPrinted(Value(items.at("gain-crossover"), 0), wc);
    // The integrator takes 90 degrees of the 180 and each lag takes its arctangent: 90 - (36.9 +
    // 20.5) is about 32.6 degrees.
    const long double pm = 90 - (std::atan(wc) + std::atan(wc / 2)) * 180 / 3.14159265358979323846L;
    ExpectPrinted(Value(items.at("phase-margin"), 0), pm);
    ExpectPrinted(Value(items.at("phase-margin"), 1), wc);
    // The pole at p = 0 makes the gain grow without limit as w falls to 0.
    EXPECT_EQ(items.at("peak-gain"), (std::vector<std::string>{"inf", "0"}));
    EXPECT_EQ(items.at("bandwidth"), std::vector<std::string>{"none"});
    // The order of the lines.
    EXPECT_EQ(out_.str().substr(0, out_.str().find(' ')), "phase-crossover");
}

// A loop with a single path has the same return ratio wherever it is cut, which is why three
// blocks must give one answer.
TEST_F(CliFiguresTest, OpenedLoopsAreTheirReturnRatios) {
    const std::string feedback = Write("feedback.txt", testing::kFeedback);
    // Opened after 2/(p+3) or after the inverter: L = 2/(p+3), 1 + L = (p+5)/(p+3).
    for (const char* block : {"2", "3", "5"}) {
        SCOPED_TRACE(block);
        ASSERT_EQ(Run({"tf", feedback, "--open", block}), kCliOk) << err_.str();
        EXPECT_EQ(out_.str(), "num: 2\nden: 3 1\n");
    }
    ASSERT_EQ(Run({"margins", feedback, "--open", "2"}), kCliOk) << err_.str();
    // L never exceeds 2/3 in magnitude, so there is no gain crossover, and its phase stays above
    // -90 degrees, so there is no phase crossover either. The peak is at w = 0, and the bandwidth
    // is the corner of the lag, 3.
    EXPECT_EQ(out_.str(),
              "gain-margin none\nphase-margin none\nstability-margin none\n"
              "peak-gain 0.666666666667 0\nbandwidth 3\n");

    // Interlaced loops 1/(p+1), 1/(p+2), 1/(p+3): opened after the first block the return
    // ratio is (p+3) / ((p+1)(p^2+5p+7)), and 1 + L has the scheme's p^3 + 6p^2 + 13p + 10.
    const std::string loops =
        Write("loops.txt",
              "input A2\noutput F2\nblock A2 B2 shortline\nblock B2 C2 linear num 1 den 1 1\n"
              "block C2 D2 linear num 1 den 2 1\nblock D2 E2 linear num 1 den 3 1\n"
              "block E2 F2 shortline\nblock D2 D1 inverter\nblock D1 C1 shortline\n"
              "block C1 B1 shortline\nblock B1 B2 shortline\nblock E2 E3 inverter\n"
              "block E3 D3 shortline\nblock D3 C3 shortline\nblock C3 C2 shortline\n");
    // The inner loop closes to (p+3) / ((p+2)(p+3) + 1) = (p+3) / (p^2+5p+7). Multiplied by
    // 1/(p+1) the denominator is p^3+6p^2+12p+7, printed lowest power first.
    ASSERT_EQ(Run({"tf", loops, "--open", "2"}), kCliOk) << err_.str();
    EXPECT_EQ(out_.str(), "num: 3 1\nden: 7 12 6 1\n");
}

TEST_F(CliFiguresTest, OpeningRefusals) {
    const std::string feedback = Write("feedback.txt", testing::kFeedback);
    EXPECT_EQ(Run({"tf", feedback, "--open", "1"}), kCliRefused);
    EXPECT_EQ(err_.str(), "vorelin-cli: block 1 lies on no loop\n");
    EXPECT_EQ(Run({"margins", feedback, "--open", "1"}), kCliRefused);
    // Block 1 above exists and is refused for its place in the scheme. These values name no block
    // of the five, so they count as command line errors.
    for (const char* wrong : {"0", "6", "x", "2.5"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(Run({"margins", feedback, "--open", wrong}), kCliFileError);
        EXPECT_NE(err_.str().find("--open"), std::string::npos) << err_.str();
    }
}

TEST_F(CliFiguresTest, StepInfoOfTwoLags) {
    ASSERT_EQ(Run({"stepinfo", Write("feedback.txt", testing::kFeedback)}), kCliOk) << err_.str();
    const auto items = Items(out_.str());
    // Partial fractions of 2 / (p (p+1)(p+5)): 0.4 at 0, -1/2 at -1 and 1/10 at -5.
    const auto y = [](long double t) { return 0.4L - std::exp(-t) / 2 + std::exp(-5 * t) / 10; };
    EXPECT_EQ(items.at("stable"), std::vector<std::string>{"yes"});
    ExpectPrinted(Value(items.at("final-value"), 0), 0.4L);
    // The thresholds are 10 %, 90 % and 98 % of the final 0.4. The response only rises, so each is
    // crossed once and bisection finds the one crossing.
    const long double t10 = Bisect([&](long double t) { return y(t) - 0.04L; }, 0, 5);
    const long double t90 = Bisect([&](long double t) { return y(t) - 0.36L; }, 0, 10);
    const long double ts = Bisect([&](long double t) { return y(t) - 0.392L; }, 0, 20);
    EXPECT_NEAR(Value(items.at("rise-time"), 0), static_cast<double>(t90 - t10), 1e-6 * ts);
    EXPECT_NEAR(Value(items.at("settling-time"), 0), static_cast<double>(ts), 1e-6 * ts);
    // The minimum is taken from the end of the rise, hence 90 % of 0.4 and not the 0 at the start.
    ExpectPrinted(Value(items.at("settling-min"), 0), 0.36L);
    ExpectPrinted(Value(items.at("settling-max"), 0), 0.4L);
    EXPECT_EQ(items.at("overshoot"), std::vector<std::string>{"0"});
    EXPECT_EQ(items.at("undershoot"), std::vector<std::string>{"0"});
    ExpectPrinted(Value(items.at("peak"), 0), 0.4L);
    // The response approaches 0.4 from below without reaching it, so the peak value exists but its
    // time does not.
    EXPECT_EQ(items.at("peak-time"), std::vector<std::string>{"none"});

    ASSERT_EQ(Run({"stepinfo", Write("one.txt", kTypeOne)}), kCliOk);
    // The integrator keeps the step response growing, so the verdict is printed alone, without the
    // other figures.
    EXPECT_EQ(out_.str(), "stable no\n");
    EXPECT_EQ(Run({"stepinfo", Write("improper.txt",
                                     "input A0\noutput B0\n"
                                     "block A0 B0 linear num 0 0 1 den 1 1\n")}),
              kCliRefused);
}

TEST_F(CliFiguresTest, ExactStepRowsAreEulersTimesWithExactValues) {
    const std::string feedback = Write("feedback.txt", testing::kFeedback);
    ASSERT_EQ(Run({"step", feedback, "--input", "1", "--time", "31.25", "--step", "0.125"}),
              kCliOk);
    const std::string euler = out_.str();
    ASSERT_EQ(Run({"step", feedback, "--input", "1", "--time", "31.25", "--step", "0.125",
                   "--method", "exact"}),
              kCliOk)
        << err_.str();
    std::istringstream eulerRows(euler);
    std::istringstream exactRows(out_.str());
    int rows = 0;
    for (double te, ye, t, y; exactRows >> t >> y; ++rows) {
        // The two tables are read in step; a missing Euler row ends the test. Times must match
        // exactly as printed, while y is compared with the closed form and not with Euler's value.
        ASSERT_TRUE(eulerRows >> te >> ye);
        EXPECT_EQ(t, te);
        EXPECT_NEAR(y, 0.4 - std::exp(-t) / 2 + std::exp(-5 * t) / 10, 1e-12);
    }
    // Also catches empty output, on which the loop above would pass without checking anything.
    EXPECT_EQ(rows, 121);
    EXPECT_EQ(
        Run({"step", feedback, "--input", "1", "--time", "1", "--step", "0.1", "--method", "rk4"}),
        kCliFileError);
}

TEST_F(CliFiguresTest, FitOfTheExactTransientHasNoEulerBias) {
    // K / ((p+1)(p+5)) fitted to the exact step response of K = 2 at t = 0, 0.05, ..., 5.
    std::string text;
    // Row i stands for t = 0.05 (i - 1), so rows 1, 6, ..., 101 give 21 points spaced 0.25 apart,
    // ending at t = 5.
    for (int i = 1; i <= 101; i += 5) {
        const double t = 0.05 * (i - 1);
        char line[64];
        std::snprintf(line, sizeof line, "%d %.17g\n", i,
                      0.4 - std::exp(-t) / 2 + std::exp(-5 * t) / 10);
        text += line;
    }
    const std::string desired = Write("exact.txt", text);
    const std::string model =
        Write("lags.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 5 6 1\n");
    // Runs the same fit with only the target changed and returns the tuned gain. If the run prints
    // no such line, at() throws and the test fails.
    const auto fitted = [&](const std::string& target) {
        EXPECT_EQ(Run({"fit", model, "--target", target, "--coef", "1:num:0:0.1:10:0.5", "--method",
                       "gauss", "--steps", "300", "--desired", desired}),
                  kCliOk)
            << err_.str();
        return Value(Items(out_.str()).at("1:num:0"), 0);
    };
    EXPECT_NEAR(fitted("step:1:5:0.05:exact"), 2, 1e-4);
    // The second fit must miss by a visible amount, which shows that the exact method really took
    // effect in the first.
    EXPECT_GT(std::fabs(fitted("step:1:5:0.05") - 2), 5e-3);  // Euler's error, about 0.008
    EXPECT_EQ(Run({"fit", model, "--target", "step:1:5:0.05:rk4", "--coef", "1:num:0:0.1:10:0.5",
                   "--method", "gauss", "--steps", "300", "--desired", desired}),
              kCliFileError);
}

}  // namespace
}  // namespace vorelin
