/*
 * Runs the fit command on small models whose best coefficients follow from closed forms and
 * compares the tuned values with them. The fixture helpers write a lag with gain 1 and the
 * amplitude points of the same lag with gain 2, so a run has to move a coefficient to a known
 * place. Results are read in three ways: as a strict list of coefficients, deviation and
 * evaluations, as lines keyed by their first word when requirements add more, and as JSON. Other
 * tests pin down which error is reported first and how refusals differ from wrong command lines.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/structure_file.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

// A number with every digit a double needs.
std::string Exact(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// The -1 values mean "not printed yet"; ParseFitOutput uses a negative deviation to check the
// order of the lines.
struct FitOutput {
    std::vector<std::pair<std::string, double>> coefs;
    double deviation = -1;
    int evaluations = -1;
};

// "B:part:K VALUE" lines, then "deviation D" and "evaluations K"; anything else fails the test.
FitOutput ParseFitOutput(const std::string& text) {
    FitOutput fit;
    std::istringstream lines(text);
    std::string name;
    // Reads word by word, treating a name other than the two known ones as a coefficient followed
    // by its value. A value that is not a number puts the stream into a failed state and ends the
    // loop.
    while (lines >> name) {
        if (name == "deviation") {
            lines >> fit.deviation;
        } else if (name == "evaluations") {
            lines >> fit.evaluations;
        } else {
            // Coefficients must come first: once the deviation has been read it is no longer
            // negative, and a later coefficient fails here.
            EXPECT_LT(fit.deviation, 0) << "a coefficient after the deviation: " << text;
            double value = 0;
            lines >> value;
            fit.coefs.emplace_back(name, value);
        }
    }
    EXPECT_FALSE(lines.bad());
    EXPECT_EQ(text.back(), '\n');
    return fit;
}

// Holds the common problem: a lag that starts at K = 1, and desired points that K = 2 matches
// exactly.
class CliFitTest : public testing::CliFixture {
  protected:
    // K / (p + a) with K = 1 and a = 3.
    std::string Lag() {
        return Write("lag.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 3 1\n");
    }

    // The amplitude of 2 / (p + 3) at the 101 frequencies 0, 0.1, ..., 10, as "i y" lines.
    std::string DesiredAmplitude() {
        std::string text = "# amplitude of 2 / (p + 3)\n";
        // Row i belongs to w = 0.1 (i - 1): row 1 is 2/3 at w = 0, row 31 is 2 / sqrt 18 = 0.471
        // at w = 3. The rows must match the 0..10 range of the target in FitArgs.
        for (int i = 1; i <= 101; ++i) {
            const double w = 0.1 * (i - 1);
            text += std::to_string(i) + " " + Exact(2 / std::sqrt(9 + w * w)) + "\n";
        }
        return Write("amplitude.txt", text);
    }

    // The coefficient argument reads block, part, power, lower limit, upper limit, step. Its place
    // in the list matters: a test below overwrites element 5.
    std::vector<std::string> FitArgs(const std::string& model, const std::string& method,
                                     const std::string& desired, const std::string& steps = "200") {
        return {"fit",      model,  "--target", "freq:4:0:10", "--coef",    "1:num:0:0.1:10:0.5",
                "--method", method, "--steps",  steps,         "--desired", desired};
    }
};

TEST_F(CliFitTest, EveryMethodRecoversAKnownGain) {
    const std::string model = Lag();
    const std::string desired = DesiredAmplitude();
    for (const char* method : {"rosenbrock", "simplex", "gauss", "subplex"}) {
        SCOPED_TRACE(method);
        ASSERT_EQ(Run(FitArgs(model, method, desired)), kCliOk) << err_.str();
        const FitOutput fit = ParseFitOutput(out_.str());
        ASSERT_EQ(fit.coefs.size(), 1u) << out_.str();
        EXPECT_EQ(fit.coefs[0].first, "1:num:0");
        EXPECT_NEAR(fit.coefs[0].second, 2, 1e-6);
        // This is tighter than the check on the gain. An error e in K changes the 101 amplitudes
        // by about 19 e in sum, so 1e-5 allows roughly 5e-7.
        EXPECT_LT(fit.deviation, 1e-5);
        EXPECT_GT(fit.evaluations, 1);
        EXPECT_LE(fit.evaluations, 200);
    }
    // Rosenbrock has no other ending than its budget.
    ASSERT_EQ(Run(FitArgs(model, "rosenbrock", desired, "37")), kCliOk);
    // The odd budget of 37 must be used up exactly, which tells a run stopped by its count from
    // one that converged.
    EXPECT_EQ(ParseFitOutput(out_.str()).evaluations, 37);
}

// A coefficient named twice (in any spelling of its block number) would be tuned twice, each
// within other limits; the command line is refused naming it. A desired file that never ends
// is refused after its first mebibyte.
TEST_F(CliFitTest, ACoefficientTunedTwiceAndAnEndlessDesiredFileAreRefused) {
    std::vector<std::string> twice = FitArgs(Lag(), "simplex", DesiredAmplitude());
    // The limits and the step differ and the block is spelled 01, so the clash can only be found
    // after the block number is parsed. The message still quotes the spelling as typed.
    twice.insert(twice.end(), {"--coef", "01:num:0:-1e308:1e308:1e308"});
    EXPECT_EQ(Run(twice), kCliFileError);
    EXPECT_NE(err_.str().find("--coef 01:num:0"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");

    // The device yields zero bytes without end, so reading it whole would never finish; the size
    // limit has to act during the read.
    EXPECT_EQ(Run(FitArgs(Lag(), "simplex", "/dev/zero")), kCliFileError);
    EXPECT_NE(err_.str().find("/dev/zero: cannot be read: longer than 1 MiB"), std::string::npos)
        << err_.str();
}

// Limits and a step at the end of the floating range put infinite coefficients into the trial
// functions; the run still ends with a result or a refusal, every number on it finite or said
// so (the sanitizer builds stop at any undefined step on the way).
TEST_F(CliFitTest, LimitsAtTheEndOfTheFloatingRangeEndTheRun) {
    std::vector<std::string> args = FitArgs(Lag(), "simplex", DesiredAmplitude());
    // Replaces the coefficient argument built by FitArgs. Both limits are finite, but the distance
    // between them is not.
    args[5] = "1:num:0:-1e308:1e308:1e308";
    const int status = Run(args);
    // Either ending is accepted, because the aim is only that the run ends in one of the two
    // defined ways.
    EXPECT_TRUE(status == kCliOk || status == kCliRefused) << status << " " << err_.str();
}

TEST_F(CliFitTest, SubplexConvergesBeforeItsBudget) {
    // K and a of K / (p + a), both free, from K = 1 and a = 3 towards the amplitude of 2 / (p + 3).
    ASSERT_EQ(Run({"fit", Lag(), "--target", "freq:4:0:10", "--coef", "1:num:0:0.1:10:0.5",
                   "--coef", "1:den:0:0.1:10:0.5", "--method", "subplex", "--steps", "5000",
                   "--desired", DesiredAmplitude()}),
              kCliOk)
        << err_.str();
    const FitOutput fit = ParseFitOutput(out_.str());
    // The two are separable: the amplitude at w = 0 fixes only K / a, while the fall at higher
    // frequencies fixes a. The tolerances are 1e-9 of each value.
    ASSERT_EQ(fit.coefs.size(), 2u) << out_.str();
    EXPECT_NEAR(fit.coefs[0].second, 2, 2e-9);
    EXPECT_NEAR(fit.coefs[1].second, 3, 3e-9);
    // Stopping short of 5000 shows that the method ended by its own criterion and not by the
    // budget.
    EXPECT_LT(fit.evaluations, 5000);
}

// The output's lines by their first word; a repeated word keeps its lines in order.
std::multimap<std::string, std::string> LinesByWord(const std::string& text) {
    std::multimap<std::string, std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        // With no space in the line, find returns npos and substr(0, npos) takes the whole line as
        // the key, with an empty value.
        lines.emplace(line.substr(0, space),
                      space == std::string::npos ? "" : line.substr(space + 1));
    }
    return lines;
}

// Three cases: a bound with a figure to minimise, a bound that competes with desired points, and a
// bound that cannot be met. The last still ends with kCliOk, so success of the run does not mean
// that the requirements hold.
TEST_F(CliFitTest, RequirementsTuneToTheGainsTheClosedFormsGive) {
    // The loop K / (p^2 + 2p + K): 10 % overshoot at zeta = -ln 0.1 / sqrt(pi^2 + ln^2 0.1),
    // K = 1 / zeta^2; the fastest rise within it is at that edge.
    const std::string loop = Write("loop.txt",
                                   "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n"
                                   "block B0 C0 linear num 1 den 0 2 1\nblock C0 C1 inverter\n"
                                   "block C1 B1 shortline\nblock B1 B0 shortline\n");
    const double ln = std::log(0.1);
    const double pi = std::acos(-1.0);
    ASSERT_EQ(Run({"fit", loop, "--coef", "2:num:0:0.5:10:0.5", "--method", "subplex", "--steps",
                   "2000", "--spec", "overshoot<=10", "--minimise", "rise-time"}),
              kCliOk)
        << err_.str();
    auto lines = LinesByWord(out_.str());
    // The loop has natural frequency sqrt K and 2 zeta sqrt K = 2, so zeta = 1 / sqrt K. For 10 %
    // overshoot zeta is 0.591 and K is 2.86.
    EXPECT_NEAR(std::stod(lines.find("2:num:0")->second), (pi * pi + ln * ln) / (ln * ln), 1e-6);
    EXPECT_EQ(lines.find("met")->second, "yes");
    const std::string overshoot = lines.find("overshoot")->second;
    // std::stod reads the leading number and stops at the space, so the bound printed after the
    // figure does no harm.
    EXPECT_NEAR(std::stod(overshoot), 10, 1e-6);
    EXPECT_NE(overshoot.find(" <= 10"), std::string::npos) << overshoot;
    // Without desired points there is nothing to deviate from, so the line is left out.
    EXPECT_EQ(lines.count("deviation"), 0u);
    EXPECT_GT(std::stoi(lines.find("evaluations")->second), 1);

    // Desired points with a bound: the amplitude of 2 / (p + 3) pulls K towards 2, a peak gain
    // K / 3 of at most 0.5 stops it at 1.5, where the deviation is the sum of 0.5 / |jw + 3|.
    ASSERT_EQ(Run({"fit", Lag(), "--target", "freq:4:0:10", "--desired", DesiredAmplitude(),
                   "--coef", "1:num:0:0.1:10:0.5", "--method", "subplex", "--steps", "2000",
                   "--spec", "peak-gain<=0.5"}),
              kCliOk)
        << err_.str();
    lines = LinesByWord(out_.str());
    // The bound K / 3 <= 0.5 wins over the desired points, which alone would give 2.
    EXPECT_NEAR(std::stod(lines.find("1:num:0")->second), 1.5, 1.5e-7);
    EXPECT_EQ(lines.find("met")->second, "yes");
    double deviation = 0;
    for (int i = 1; i <= 101; ++i) {
        const double w = 0.1 * (i - 1);
        // Each term is the gap between the wanted gain 2 and the allowed 1.5, times 1 / |jw + 3|.
        // The deviation is thus a plain sum of absolute differences over the 101 rows.
        deviation += 0.5 / std::sqrt(9 + w * w);
    }
    EXPECT_NEAR(std::stod(lines.find("deviation")->second), deviation, 1e-6 * deviation);

    // A bound on a figure that is none is not met: K / (p (p + 1)) crosses no phase of -180.
    const std::string lag =
        Write("il.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1 1\n");
    ASSERT_EQ(Run({"fit", lag, "--coef", "1:num:0:0.5:10:0.5", "--method", "gauss", "--steps", "50",
                   "--spec", "gain-margin-db>=6", "--spec", "phase-margin>=45"}),
              kCliOk)
        << err_.str();
    lines = LinesByWord(out_.str());
    // The phase of K / (p (p + 1)) nears -180 degrees only as w grows without end, so the gain
    // margin does not exist for any K. One unmet bound is enough for "no", whatever the phase
    // margin is.
    EXPECT_EQ(lines.find("met")->second, "no");
    EXPECT_EQ(lines.find("gain-margin-db")->second, "none >= 6");
    EXPECT_NE(lines.find("phase-margin")->second.find(" >= 45"), std::string::npos);
}

TEST_F(CliFitTest, RequirementsInJsonNameEachBoundAndItsFigure) {
    // K / (p (p + 1)) has no phase crossover: its gain margin is none, which no K mends; the
    // phase margin of at least 45 degrees holds up to K = sqrt 2.
    const std::string lag =
        Write("il.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1 1\n");
    ASSERT_EQ(Run({"fit", lag, "--coef", "1:num:0:0.5:10:0.5", "--method", "subplex", "--steps",
                   "2000", "--spec", "phase-margin>=45", "--spec", "gain-margin-db>=6", "--json"}),
              kCliOk)
        << err_.str();
    const nlohmann::ordered_json d = nlohmann::ordered_json::parse(out_.str());
    // The phase margin is 90 degrees less atan wc, so 45 degrees means wc = 1 and K = wc sqrt(1 +
    // wc^2) = sqrt 2. A larger K would break the bound.
    EXPECT_LE(d.at("coefs").at(0).at("value").get<double>(), std::sqrt(2.0));
    EXPECT_FALSE(d.at("met").get<bool>());
    const auto& bounds = d.at("requirements");
    ASSERT_EQ(bounds.size(), 2u);
    // The gain margin comes first although it was given second, so the list does not follow the
    // command line. Its missing value is null in JSON, where the plain text says "none".
    EXPECT_EQ(bounds.at(0).at("figure"), "gain-margin-db");
    EXPECT_TRUE(bounds.at(0).at("value").is_null());
    EXPECT_EQ(bounds.at(1).at("figure"), "phase-margin");
    EXPECT_EQ(bounds.at(1).at("side"), ">=");
    EXPECT_GE(bounds.at(1).at("value").get<double>(), 45);
    EXPECT_EQ(bounds.at(1).at("bound").get<double>(), 45);
    EXPECT_FALSE(d.contains("deviation"));
}

TEST_F(CliFitTest, WrongRequirementsShowTheUsage) {
    const std::string model = Lag();
    const std::vector<std::string> base = {"fit",      model,   "--coef",  "1:num:0:0.1:10:0.5",
                                           "--method", "gauss", "--steps", "10"};
    // Each entry is added to a command line that lacks only a goal. Besides unknown figures and
    // malformed bounds, they cover the same bound given twice, and --target and --desired given
    // one without the other.
    const std::vector<std::vector<std::string>> more = {
        {},  // neither desired points nor requirements
        {"--spec", "overshoot"},
        {"--spec", "overshoot=10"},
        {"--spec", "speed<=10"},
        {"--spec", "overshoot<=ten"},
        {"--spec", "overshoot<=10", "--spec", "overshoot<=20"},
        {"--minimise", "speed"},
        {"--minimise", "peak", "--minimise", "peak"},
        {"--spec", "peak<=1", "--target", "freq:4:0:10"},
        {"--spec", "peak<=1", "--desired", DesiredAmplitude()},
    };
    for (const auto& extra : more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), kCliFileError);
        EXPECT_TRUE(out_.str().empty());
        EXPECT_NE(err_.str().find("usage: vorelin-cli fit"), std::string::npos);
    }
}

TEST_F(CliFitTest, TwoCoefficientsOfATransientInBindingOrderAndTheTunedModelWritten) {
    // The step response of 2 / (p + 3) by Euler steps of 0.1: y_k = 2 (1 - 0.7^k) / 3.
    std::string text;
    // An Euler step gives y + 0.1 (2 - 3y) = 0.7 y + 0.2, which settles at 2/3. Row i holds the
    // value after i - 1 steps: row 5 is 2 (1 - 0.2401) / 3 = 0.5066. Using Euler's own values lets
    // the fit reach 2 and 3 without a bias from the method.
    for (int i = 1; i <= 101; i += 4)
        text += std::to_string(i) + " " + Exact(2 * (1 - std::pow(0.7, i - 1)) / 3) + "\n";
    const std::string desired = Write("step.txt", text);
    const std::string out = Path("tuned.mod");
    ASSERT_EQ(Run({"fit", Lag(), "--out", out, "--method", "rosenbrock", "--steps", "800",
                   "--desired", desired, "--coef", "1:den:0:0.1:10:0.5", "--coef",
                   "1:num:0:0.1:10:0.5", "--target", "step:1:10:0.1"}),
              kCliOk)
        << err_.str();
    const FitOutput fit = ParseFitOutput(out_.str());
    ASSERT_EQ(fit.coefs.size(), 2u) << out_.str();
    // The results keep the order of the --coef options, denominator first here, and not the order
    // of the scheme.
    EXPECT_EQ(fit.coefs[0].first, "1:den:0");
    EXPECT_NEAR(fit.coefs[0].second, 3, 1e-3);
    EXPECT_EQ(fit.coefs[1].first, "1:num:0");
    EXPECT_NEAR(fit.coefs[1].second, 2, 1e-3);
    EXPECT_EQ(fit.evaluations, 800);

    SchemeModel tuned;
    // Loading the file back shows that --out holds the tuned coefficients and not the starting
    // ones.
    ASSERT_EQ(LoadStructure(tuned, out), LoadStatus::Loaded);
    // The file keeps 6-byte reals.
    EXPECT_NEAR(tuned.Coef[DenominatorRow(1)][1], fit.coefs[0].second, 1e-10);
    EXPECT_NEAR(tuned.Coef[NumeratorRow(1)][1], fit.coefs[1].second, 1e-10);
    // Column k + 1 holds the coefficient of p^k, so [1] is the tuned constant term and [2] the
    // coefficient of p, which no --coef named and which must stay 1.
    EXPECT_EQ(tuned.Coef[DenominatorRow(1)][2], 1);
}

TEST_F(CliFitTest, TheChecksBeforeARunRefuseInTheirOrder) {
    const std::string model = Lag();
    const std::string desired = DesiredAmplitude();
    const std::string empty = Write("empty.txt", "# nothing desired\n\n");
    // Some cases are wrong in more than one way, and only the first failed check may speak. With
    // an empty desired file and 0 steps, the message must be about the desired characteristic, so
    // that check comes before the one on steps.
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        // No --coef: message 14, whatever else is wrong.
        {{"--method", "gauss", "--steps", "0", "--desired", empty}, "Не заданы варьируемые"},
        {{"--coef", "1:num:0:5:5:1", "--method", "simplex", "--steps", "9", "--desired", desired},
         "Неправильно задан интервал варьирования"},
        {{"--coef", "1:num:0:6:5:1", "--method", "gauss", "--steps", "9", "--desired", desired},
         "Неправильно задан интервал варьирования"},
        {{"--coef", "1:num:0:5:5:1", "--method", "subplex", "--steps", "9", "--desired", desired},
         "Неправильно задан интервал варьирования"},
        // Rosenbrock ignores the limits; the step is wrong.
        {{"--coef", "1:num:0:6:5:0", "--method", "rosenbrock", "--steps", "9", "--desired",
          desired},
         "Неправильно задан шаг или мин. симплекс"},
        {{"--coef", "1:num:0:0:5:1", "--method", "gauss", "--steps", "0", "--desired", empty},
         "Не задана желаемая характеристика"},
        {{"--coef", "1:num:0:0:5:1", "--method", "gauss", "--steps", "-3", "--desired", desired},
         "Неправильно задано количество шагов"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"fit", model, "--target", "freq:4:0:10"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), kCliRefused);
        EXPECT_TRUE(out_.str().empty());
        // rfind with position 0 looks only at the start of the text, so this demands that the
        // message comes first.
        EXPECT_EQ(err_.str().rfind(c.message, 0), 0u) << err_.str();
    }
}

TEST_F(CliFitTest, RefusedModelsSettingsAndTunedPoints) {
    const std::string desired = DesiredAmplitude();
    const std::string dangling =
        Write("bad.txt",
              "input A0\noutput B0\nblock A0 B0 linear num 1 den 3 1\nblock B0 B1 inverter\n"
              "block B1 C1 shortline\n");
    // A desired row the 51 rows of this response do not reach: no trial can be compared.
    const std::string lastRow = Write("last.txt", "101 1\n");
    // Here the command line is well formed and the refusal depends on the values: a reversed or
    // negative frequency range, zero time, a step as long as the whole time. For the last case 5 /
    // 0.1 gives 50 steps and 51 rows, so row 101 has no counterpart.
    const struct {
        std::string model;
        std::string target;
        std::string desired;
        std::string message;
    } cases[] = {
        {dangling, "freq:4:0:10", desired, ""},
        {Lag(), "freq:4:10:0", desired, "Неправильно задан диапазон частот"},
        {Lag(), "freq:5:-1:10", desired, "Неправильно задан диапазон частот"},
        {Lag(), "step:1:0:0.1", desired, "Неправильно задано время интегрирования"},
        {Lag(), "step:1:1:1", desired, "Неправильно задан шаг интегрирования"},
        {Lag(), "step:1:5:0.1", lastRow, "vorelin-cli: the tuned coefficients give no deviation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Run({"fit", c.model, "--target", c.target, "--coef", "1:num:0:0.1:10:0.5",
                       "--method", "gauss", "--steps", "50", "--desired", c.desired}),
                  kCliRefused);
        EXPECT_TRUE(out_.str().empty());
        EXPECT_EQ(err_.str().rfind(c.message, 0), 0u) << err_.str();
    }
}

TEST_F(CliFitTest, WrongCommandLinesAndPointFilesShowTheUsage) {
    const std::string model = Lag();
    const std::string desired = DesiredAmplitude();
    const std::string twoWords = Write("two.txt", "1 0.5 7\n");
    const std::string rowZero = Write("zero.txt", "0 0.5\n");
    const std::string row102 = Write("big.txt", "5 1\n102 0.5\n");
    const std::string notNumber = Write("nan.txt", "5 x\n");
    const std::string coef = "1:num:0:0.1:10:0.5";
    // Ends with --desired on purpose: the helper below appends the points file first, which
    // becomes that option's value, and then the options under test.
    const std::vector<std::string> base = {
        "fit", model, "--target", "freq:4:0:10", "--method", "gauss", "--steps", "10", "--desired"};
    const auto with = [&](const std::string& points, std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.push_back(points);
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The cases cover incomplete coefficient specifications, repeated or unknown options, unusable
    // point files, and targets, methods and step counts outside what is accepted. All must end
    // with kCliFileError, unlike the refusals above.
    const std::vector<std::vector<std::string>> cases = {
        {"fit"},
        {"fit", model},
        with(desired, {"--coef"}),
        with(desired, {"--coef", "1:num:0:0.1:10"}),
        with(desired, {"--coef", "1:num:6:0.1:10:1"}),
        with(desired, {"--coef", "1:both:0:0.1:10:1"}),
        with(desired, {"--coef", "2:num:0:0.1:10:1"}),
        with(desired, {"--coef", "1:num:0:0.1:inf:1"}),
        with(desired, {"--coef", coef, "--coef", coef, "--coef", coef, "--coef", coef, "--coef",
                       coef, "--coef", coef}),
        with(desired, {"--coef", coef, "--steps", "5"}),
        with(desired, {"--coef", coef, "--target", "freq:4:0:10"}),
        with(desired, {"--coef", coef, "--speed", "5"}),
        with(Path("missing.txt"), {"--coef", coef}),
        with(twoWords, {"--coef", coef}),
        with(rowZero, {"--coef", coef}),
        with(row102, {"--coef", coef}),
        with(notNumber, {"--coef", coef}),
        {"fit", model, "--target", "freq:1:0:10", "--coef", coef, "--method", "gauss", "--steps",
         "10", "--desired", desired},
        {"fit", model, "--target", "freq:4:0", "--coef", coef, "--method", "gauss", "--steps", "10",
         "--desired", desired},
        {"fit", model, "--target", "step:6:10:0.1", "--coef", coef, "--method", "gauss", "--steps",
         "10", "--desired", desired},
        {"fit", model, "--target", "freq:4:0:10", "--coef", coef, "--method", "newton", "--steps",
         "10", "--desired", desired},
        {"fit", model, "--target", "freq:4:0:10", "--coef", coef, "--method", "gauss", "--steps",
         "1.5", "--desired", desired},
        {"fit", model, "--target", "freq:4:0:10", "--coef", coef, "--method", "gauss", "--steps",
         "10"},
        {"fit", Path("none.txt"), "--target", "freq:4:0:10", "--coef", coef, "--method", "gauss",
         "--steps", "10", "--desired", desired},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), kCliFileError);
        EXPECT_TRUE(out_.str().empty());
        EXPECT_FALSE(err_.str().empty());
    }
    // Usage after the bad line of a points file.
    Run(with(row102, {"--coef", coef}));
    EXPECT_NE(err_.str().find(":2: wants a row 1..101"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("usage: vorelin-cli fit"), std::string::npos);
}

TEST_F(CliFitTest, AnOutputThatCannotBeWrittenIsAFileError) {
    // Everything but the output path is valid, so the error can only come from writing the tuned
    // model into a directory that does not exist.
    EXPECT_EQ(Run({"fit", Lag(), "--target", "freq:4:0:10", "--coef", "1:num:0:0.1:10:0.5",
                   "--method", "gauss", "--steps", "20", "--desired", DesiredAmplitude(), "--out",
                   Path("no/such/dir/tuned.mod")}),
              kCliFileError);
    EXPECT_NE(err_.str().find("cannot be written"), std::string::npos);
}

}  // namespace
}  // namespace vorelin
