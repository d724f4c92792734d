// Numbers at the edges of the double range through the commands: nothing printed is infinite
// or not a number, and what leaves the range is refused with a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

class CliHostileNumbersTest : public testing::CliFixture {
  protected:
    // The one-block model input A0, output B0, block A0 B0 linear num N den D.
    std::string OneBlock(const std::string& num, const std::string& den) {
        return Write("x.txt",
                     "input A0\noutput B0\nblock A0 B0 linear num " + num + " den " + den + "\n");
    }
    std::string Feedback() {
        return Write("fb.txt",
                     "input A0\noutput C0\nblock A0 B0 linear num 1 den 1 1\n"
                     "block B0 C0 linear num 2 den 3 1\nblock C0 C1 inverter\n"
                     "block C1 B1 shortline\nblock B1 B0 shortline\n");
    }
    std::string PositionServo() {
        return Write("servo.txt",
                     "input A1\noutput E1\nblock A1 B1 shortline\nblock B1 C1 linear num 20 den 1\n"
                     "block C1 D1 linear num 1 den 1 0.5\nblock D1 E1 linear num 1 den 0 1\n"
                     "block D1 D2 inverter\nblock D2 C2 shortline\nblock C2 C1 shortline\n"
                     "block E1 E0 inverter\nblock E0 D0 shortline\nblock D0 C0 shortline\n"
                     "block C0 B0 shortline\nblock B0 B1 shortline\n");
    }
    // Nine blocks num N den D in a chain from A0 to A9.
    std::string Chain(const std::string& num, const std::string& den) {
        std::string text = "input A0\noutput A9\n";
        for (int i = 0; i < 9; ++i) {
            text += "block A" + std::to_string(i) + " A" + std::to_string(i + 1) + " linear num " +
                    num + " den " + den + "\n";
        }
        return Write("chain.txt", text);
    }

    // Every number printed, row by row.
    std::vector<std::vector<double>> Rows() const {
        std::vector<std::vector<double>> rows;
        std::istringstream lines(out_.str());
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<double> row;
            std::string word;
            while (words >> word) {
                if (word == "p" || word.back() == ':')
                    continue;
                row.push_back(std::strtod(word.c_str(), nullptr));
            }
            rows.push_back(row);
        }
        return rows;
    }
    void ExpectAllFinite() const {
        EXPECT_EQ(out_.str().find("nan"), std::string::npos) << out_.str();
        EXPECT_EQ(out_.str().find("inf"), std::string::npos) << out_.str();
    }
};

TEST_F(CliHostileNumbersTest, RootsAreRightAcrossTheRangeOfDouble) {
    // Lags 1/(1 + p) and 1/(1 + k 1e-31 p), k = 1..5, in series: the denominator's coefficients
    // span more than 1e154 (its leading one is 1.2e-153), the roots are -1 and -1e31 / k.
    std::string text = "input A0\noutput A6\nblock A0 A1 linear num 1 den 1 1\n";
    for (int k = 1; k <= 5; ++k) {
        text += "block A" + std::to_string(k) + " A" + std::to_string(k + 1) +
                " linear num 1 den 1 " + std::to_string(k) + "e-31\n";
    }
    ASSERT_EQ(Run({"roots", Write("lags.txt", text)}), kCliOk) << err_.str();
    std::vector<double> found;
    for (const auto& row : Rows()) {
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(row[1], 0);
        found.push_back(row[0]);
    }
    std::sort(found.begin(), found.end());
    const std::vector<double> expected{-1e31, -5e30, -1e31 / 3, -2.5e30, -2e30, -1};
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], 1e-9 * std::fabs(expected[i])) << i;
}

TEST_F(CliHostileNumbersTest, WhatLeavesTheRangeIsRefused) {
    // Products beyond double: the function cannot be formed.
    for (const auto& [num, den] : {std::pair{"1e38", "1"}, std::pair{"1", "1e38 1"}}) {
        const std::string chain = Chain(num, den);
        for (const char* command : {"tf", "roots", "routh"}) {
            SCOPED_TRACE(std::string(command) + " of the chain num " + num + " den " + den);
            EXPECT_EQ(Run({command, chain}), kCliRefused);
            EXPECT_EQ(out_.str(), "");
            EXPECT_NE(err_.str().find("Невозможно преобразовать заданную модель"),
                      std::string::npos)
                << err_.str();
        }
    }
}

TEST_F(CliHostileNumbersTest, LocusOverTheWholeRangeOfDouble) {
    // The parameter grid stays inside the range; values whose function overflows have no roots
    // and are named on the error stream.
    ASSERT_EQ(Run({"locus", Feedback(), "--coef", "1:num:0", "--from", "-1e308", "--to", "1e308"}),
              kCliOk)
        << err_.str();
    ExpectAllFinite();
    std::vector<double> values;
    std::istringstream lines(out_.str());
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("p ", 0) == 0)
            values.push_back(std::stod(line.substr(2)));
    }
    ASSERT_EQ(values.size(), 25u);
    EXPECT_EQ(values.front(), -1e308);
    EXPECT_EQ(values[12], 0);
    EXPECT_EQ(values.back(), 1e308);
    // Every coefficient not a number in the servo's steps near the ends (undefined behaviour
    // before, under the sanitizer).
    ASSERT_EQ(
        Run({"locus", PositionServo(), "--coef", "2:den:0", "--from", "-1e308", "--to", "1e308"}),
        kCliOk);
    ExpectAllFinite();
    EXPECT_NE(err_.str().find("leave the range of real numbers"), std::string::npos);
}

TEST_F(CliHostileNumbersTest, FrequencyRangesAtTheEndsOfDouble) {
    const std::string fb = Feedback();
    // A grid whose last point would overflow, and a logarithmic grid that would run backwards
    // from 0.01: message 2.
    const std::vector<std::vector<std::string>> refused = {{"2", "0", "1.7976931348623157e308"},
                                                           {"3", "0", "1.7976931348623157e308"},
                                                           {"4", "0", "1.7976931348623157e308"},
                                                           {"5", "0", "1e-300"},
                                                           {"1", "0", "0.005"}};
    for (const auto& r : refused) {
        SCOPED_TRACE("kind " + r[0] + " from " + r[1] + " to " + r[2]);
        EXPECT_EQ(Run({"freq", fb, "--kind", r[0], "--from", r[1], "--to", r[2]}), kCliRefused);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("Неправильно задан диапазон частот"), std::string::npos);
    }
    // Just inside: every kind prints 101 finite rows.
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(
            Run({"freq", fb, "--kind", std::to_string(kind), "--from", "0", "--to", "1.7e308"}),
            kCliOk);
        ExpectAllFinite();
        EXPECT_EQ(Rows().size(), 101u);
    }
}

TEST_F(CliHostileNumbersTest, AmplitudesAtTheEndsOfTheFrequencyRange) {
    // 1e38/(1 + p) up to 1e20, for either sign of the pole: 1e38 / w to the last row.
    for (const char* den : {"1 1", "-1 1"}) {
        SCOPED_TRACE(den);
        ASSERT_EQ(
            Run({"freq", OneBlock("1e38", den), "--kind", "4", "--from", "0", "--to", "1e20"}),
            kCliOk);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 101u);
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i][1], 1e38 / rows[i][0], 1e-9 * rows[i][1]) << i;
    }
    // The integrator from 1e-300: -j/w and 20 lg(1/w).
    const std::string integrator = OneBlock("1", "0 1");
    ASSERT_EQ(Run({"freq", integrator, "--kind", "1", "--from", "1e-300", "--to", "1"}), kCliOk);
    for (const auto& row : Rows()) {
        EXPECT_EQ(row[0], 0);
        EXPECT_NEAR(row[1], -1 / row[2], 1e-9 / row[2]);
    }
    ASSERT_EQ(Run({"freq", integrator, "--kind", "5", "--from", "1e-300", "--to", "1"}), kCliOk);
    for (const auto& row : Rows())
        EXPECT_NEAR(row[1], -20 * row[0], 1e-3) << row[0];
}

TEST_F(CliHostileNumbersTest, RouthJudgesAtEveryScale) {
    for (const char* den : {"1e-30 1e-30 1e-30", "1e-26 1 1", "1e30 1e30 1e30"}) {
        ASSERT_EQ(Run({"routh", OneBlock("1", den)}), kCliOk) << den;
        EXPECT_EQ(out_.str(), "stable\n") << den;
    }
}

TEST_F(CliHostileNumbersTest, TextModelCoefficientsAFileCannotHoldAreRefused) {
    // Below about 2.9e-39 a coefficient would become 0 in a model file: refused with the file
    // and the line, as above 1.7e38.
    for (const char* coefficient : {"4.9e-324", "1e-39", "-2e-39", "2e38"}) {
        SCOPED_TRACE(coefficient);
        const std::string file = OneBlock("1", std::string("1 ") + coefficient);
        EXPECT_EQ(Run({"tf", file}), kCliFileError);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find(file + ":3: bad coefficient"), std::string::npos) << err_.str();
    }
    // Just inside: the text and the model file made of it give the same function.
    const std::string text = OneBlock("1", "3e-39 1");
    ASSERT_EQ(Run({"tf", text}), kCliOk);
    const std::string fromText = out_.str();
    ASSERT_EQ(Run({"import", text, Path("x.mod")}), kCliOk);
    ASSERT_EQ(Run({"tf", Path("x.mod")}), kCliOk);
    EXPECT_EQ(out_.str(), fromText);
}

}  // namespace
}  // namespace vorelin
