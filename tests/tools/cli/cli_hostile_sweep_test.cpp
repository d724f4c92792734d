// Hostile numbers through every analysis of the command-line tool: random and adversarial
// models (coefficients across the whole range a model file holds, exact zeros in the leading
// and the constant places, poles on the imaginary axis, integrators, improper and singular
// schemes, a 100-block scheme) under settings at the ends of the double range, reversed, equal,
// logarithmic from 0, with steps far below and above the time. Every run must end within its
// time bound with a documented status: done with no number that is not finite, or refused with
// a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/tools/cli/cli_fixture.h"

namespace vorelin {
namespace {

// Far above what any run here takes under the sanitizers: most take milliseconds, the root
// distribution of the slowest random model about 12 s.
constexpr double kRunSecondsBound = 90;

std::string OneBlock(const std::string& num, const std::string& den) {
    return "input A0\noutput B0\nblock A0 B0 linear num " + num + " den " + den + "\n";
}

std::string Chain(int blocks, const std::string& num, const std::string& den) {
    std::string text = "input A0\noutput A" + std::to_string(blocks) + "\n";
    for (int i = 0; i < blocks; ++i) {
        text += "block A" + std::to_string(i) + " A" + std::to_string(i + 1) + " linear num " +
                num + " den " + den + "\n";
    }
    return text;
}

// A loop around B0 -> C0 closed by lines back to B0 (positive: singular when the gain is 1) or
// through an inverter.
std::string Loop(const std::string& num, const std::string& den, bool inverter) {
    return "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\nblock B0 C0 linear num " + num +
           " den " + den + "\nblock C0 C1 " + (inverter ? "inverter" : "shortline") +
           "\nblock C1 B1 shortline\nblock B1 B0 shortline\n";
}

// 100 blocks from node to node across the whole grid, every third a line.
std::string HundredBlocks(std::mt19937& random) {
    static const std::string kColumns = "ABCDEFGHIK";
    auto name = [](int node) {
        return std::string(1, kColumns[static_cast<std::size_t>(node % 10)]) +
               std::to_string(node / 10);
    };
    std::uniform_real_distribution<double> coef(0.1, 10);
    std::string text = "input A0\noutput " + name(99) + "\n";
    char buffer[64];
    for (int i = 0; i < 99; ++i) {
        text += "block " + name(i) + " " + name(i + 1);
        if (i % 3 == 2) {
            text += " shortline\n";
            continue;
        }
        std::snprintf(buffer, sizeof buffer, " linear num %.6g den %.6g 1\n", coef(random),
                      coef(random));
        text += buffer;
    }
    // The hundredth closes a negative loop from the output back to the first node's successor.
    text += "block " + name(99) + " " + name(89) + " inverter\n";
    return text;
}

// A random scheme of one to four blocks in a chain, some in a loop, with coefficients of any
// magnitude a model file holds, random signs and exact zeros.
std::string RandomModel(std::mt19937& random) {
    std::uniform_int_distribution<int> blocks(1, 4);
    std::uniform_int_distribution<int> count(1, 6);
    std::uniform_real_distribution<double> exponent(-38, 38);
    std::uniform_int_distribution<int> percent(0, 99);
    auto row = [&] {
        std::string text;
        const int n = count(random);
        char buffer[40];
        for (int k = 0; k < n; ++k) {
            const int kind = percent(random);
            double v = kind < 20 ? 0 : std::pow(10.0, exponent(random));
            if (kind >= 20 && kind < 35)
                v = 1;
            if (percent(random) < 30)
                v = -v;
            std::snprintf(buffer, sizeof buffer, " %.6g", v);
            text += buffer;
        }
        // A row of zeros only is refused before anything is computed; keep most rows live.
        return text;
    };
    const int n = blocks(random);
    std::string text = "input A0\noutput A" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        text += "block A" + std::to_string(i) + " A" + std::to_string(i + 1) + " linear num" +
                row() + " den" + row() + "\n";
    }
    if (percent(random) < 50) {
        text += "block A" + std::to_string(n) + " B" + std::to_string(n) + " inverter\n";
        text += "block B" + std::to_string(n) + " B0 longline\nblock B0 A0 shortline\n";
    }
    return text;
}

struct Sweep {
    int runs = 0;
    int done = 0;
    int refused = 0;
    double slowest = 0;
};

class CliHostileSweepTest : public testing::CliFixture {
  protected:
    // Runs one command and checks its outcome.
    void Check(const std::vector<std::string>& args, const std::string& model) {
        const auto start = std::chrono::steady_clock::now();
        const int status = Run(args);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++sweep_.runs;
        sweep_.slowest = std::max(sweep_.slowest, seconds);
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        const std::string what = line + "\nmodel:\n" + model + "out:\n" +
                                 out_.str().substr(0, 2000) + "err:\n" + err_.str();
        EXPECT_LE(seconds, kRunSecondsBound) << what;
        ASSERT_TRUE(status == kCliOk || status == kCliRefused || status == kCliFileError)
            << status << " " << what;
        if (status == kCliOk) {
            ++sweep_.done;
            EXPECT_EQ(out_.str().find("nan"), std::string::npos) << what;
            EXPECT_EQ(out_.str().find("inf"), std::string::npos) << what;
        } else {
            ++sweep_.refused;
            EXPECT_FALSE(err_.str().empty()) << "a refusal without a message: " << what;
        }
    }

    void EveryAnalysis(const std::string& model) {
        const std::string file = Write("hostile.txt", model);
        const std::string desired = Write("desired.txt", "1 1\n30 0.5\n60 0.25\n101 0.1\n");
        for (const char* command : {"tf", "roots", "routh"})
            Check({command, file}, model);
        const std::vector<std::pair<std::string, std::string>> ranges = {
            {"0", "10"},
            {"0", "1.7976931348623157e308"},
            {"1e-300", "1e300"},
            {"10", "0"},
            {"5", "5"},
            {"0", "1e-300"},
            {"-1", "10"},
            {"4.9e-324", "1e-320"},
            {"-1.7e308", "1.7e308"}};
        for (int kind = 1; kind <= 6; ++kind) {
            for (const auto& [from, to] : ranges) {
                Check({"freq", file, "--kind", std::to_string(kind), "--from", from, "--to", to},
                      model);
            }
        }
        const std::vector<std::pair<std::string, std::string>> spans = {
            {"10", "0.01"},  {"1e-300", "5e-324"}, {"1e6", "1e-6"}, {"1e20", "1"},
            {"10", "100"},   {"10", "0"},          {"0", "0.1"},    {"-5", "0.1"},
            {"1e4", "1e-2"}, {"1e308", "1e307"},   {"1", "1"}};
        for (int input = 1; input <= 5; ++input) {
            for (const auto& [time, step] : spans) {
                Check({"step", file, "--input", std::to_string(input), "--time", time, "--step",
                       step},
                      model);
            }
        }
        // Limits narrowly around 0 are where a factor search of the root finder diverged and
        // once took seconds before it gave up.
        const std::vector<std::pair<std::string, std::string>> limits = {
            {"-1e308", "1e308"}, {"0", "0"},          {"1", "-1"},          {"0", "10"},
            {"-1", "1"},         {"-1e-30", "1e-30"}, {"-1e-300", "1e-300"}};
        for (const char* coef : {"1:num:0", "1:den:0", "1:den:1", "1:den:5"}) {
            for (const auto& [from, to] : limits)
                Check({"locus", file, "--coef", coef, "--from", from, "--to", to}, model);
        }
        for (const char* method : {"rosenbrock", "simplex", "gauss"}) {
            for (const char* target : {"freq:4:0:10", "freq:5:0:1e300", "step:1:10:0.1"}) {
                for (const char* coef : {"1:num:0:-1e30:1e30:1e29", "1:den:0:0:0:0"}) {
                    Check({"fit", file, "--target", target, "--coef", coef, "--method", method,
                           "--steps", "30", "--desired", desired},
                          model);
                }
            }
        }
    }

    Sweep sweep_;
};

TEST_F(CliHostileSweepTest, AdversarialModelsEndWithFiniteNumbersOrARefusal) {
    std::mt19937 random(20261225);
    const std::vector<std::string> models = {
        OneBlock("1", "1 1"),
        OneBlock("1.7e38", "3e-39 1"),
        OneBlock("1", "1 1 3e-39"),
        OneBlock("3e-39", "1.7e38 1.7e38 1.7e38"),
        OneBlock("1", "0 1"),            // an integrator
        OneBlock("1", "0 0 0 0 0 1"),    // five integrators
        OneBlock("1", "1 0 1"),          // poles on the imaginary axis
        OneBlock("1", "0 0 1 0 1"),      // and a double pole at 0
        OneBlock("1 1 1 1 1 1", "1 1"),  // improper
        OneBlock("0 0 0 0 0 1", "1"),
        OneBlock("1", "1 1 0 0 0 0"),  // exact zeros in the leading places
        OneBlock("0", "1 1"),
        Loop("1", "1", false),  // a positive unit loop: singular
        Loop("1", "1", true),
        Loop("1.7e38", "3e-39", false),
        Chain(9, "1e38", "1"),
        Chain(9, "1", "1e38 1"),
        Chain(9, "1", "3e-39 1"),
        Chain(20, "1", "1 1"),
        HundredBlocks(random),
    };
    for (const std::string& model : models) {
        EveryAnalysis(model);
        if (HasFatalFailure())
            return;
    }
    std::cout << models.size() << " adversarial models: " << sweep_.runs << " runs, " << sweep_.done
              << " done, " << sweep_.refused << " refused, slowest " << sweep_.slowest << " s\n";
}

TEST_F(CliHostileSweepTest, RandomModelsEndWithFiniteNumbersOrARefusal) {
    std::mt19937 random(1225);
    constexpr int kModels = 12;
    for (int m = 0; m < kModels; ++m) {
        EveryAnalysis(RandomModel(random));
        if (HasFatalFailure())
            return;
    }
    std::cout << kModels << " random models: " << sweep_.runs << " runs, " << sweep_.done
              << " done, " << sweep_.refused << " refused, slowest " << sweep_.slowest << " s\n";
}

}  // namespace
}  // namespace vorelin
