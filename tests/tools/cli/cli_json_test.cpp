/*
 * Checks the tool's --json output in three ways: against the tool's own text output, against
 * closed-form mathematics, and for what happens when a command is refused. Each test writes small
 * models with Write, passes an argument list to Run and then reads out_, err_ and the returned
 * status. The helpers at the top flatten a JSON document into the list of numbers that the text
 * output gives in reading order, so two differently shaped outputs can be compared number by
 * number. Because every Run in a test is read back through the same out_, text needed later has to
 * be taken out before the next Run.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bisect.h"
#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

using Json = nlohmann::json;
using testing::kFeedback;

// Every word of the text output that is a number, in order ("num:", "p", "1:num:0" are not).
std::vector<double> TextNumbers(const std::string& text) {
    // Words are split at white space, so a label and the numbers after it on one line are judged
    // one by one.
    std::vector<double> numbers;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // strtod reads as far as it can: for "1:num:0" it takes the 1 and stops at the colon, so
        // end falls short of the word's end and the word is dropped. For "num:" nothing converts
        // and end stays at the start.
        if (end == word.c_str() + word.size())
            numbers.push_back(value);
    }
    return numbers;
}

// Polynomials run from the highest power down in JSON but from the lowest up in the text: p^2 + 6p
// + 5 is [1, 6, 5] here and "5 6 1" there. Walking the list backwards brings the two into line.
void AppendReversed(std::vector<double>& numbers, const Json& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        numbers.push_back(it->get<double>());
}

// A root is an object with re and im; the text has them as two words on one line, such as "-5 0",
// so the real part goes first.
void AppendRoots(std::vector<double>& numbers, const Json& roots) {
    for (const Json& r : roots) {
        numbers.push_back(r.at("re").get<double>());
        numbers.push_back(r.at("im").get<double>());
    }
}

// The numbers of a document in the order the text lines give them.
std::vector<double> RowsOf(const Json& columns, const std::vector<std::string>& names) {
    // The document holds one array per column while the text holds rows. For names x, y, w the
    // result is x0 y0 w0 x1 y1 w1 and so on.
    std::vector<double> numbers;
    // The first name sets the number of rows, so names must not be empty; at() throws if a later
    // column is shorter.
    for (std::size_t i = 0; i < columns.at(names[0]).size(); ++i) {
        for (const std::string& name : names)
            numbers.push_back(columns.at(name).at(i).get<double>());
    }
    return numbers;
}

// A figure's fields, or nothing for null (the text's "none").
void AppendFields(std::vector<double>& numbers, const Json& figure,
                  const std::vector<std::string>& names) {
    if (figure.is_null())
        return;
    // The fields follow the order of names, not the order in the JSON object, so callers list them
    // as the text line prints them.
    for (const std::string& name : names)
        numbers.push_back(figure.at(name).get<double>());
}

// The numbers of margins' document in the order of its text lines.
std::vector<double> MarginNumbers(const Json& d) {
    // Both crossover lists come before the summary figures, and either list may be empty, which
    // adds nothing.
    std::vector<double> n;
    for (const Json& c : d.at("phase_crossovers"))
        AppendFields(n, c, {"w", "gain_margin"});
    for (const Json& c : d.at("gain_crossovers"))
        AppendFields(n, c, {"w", "phase_margin"});
    AppendFields(n, d.at("gain_margin"), {"factor", "db", "w"});
    AppendFields(n, d.at("phase_margin"), {"degrees", "w"});
    AppendFields(n, d.at("stability_margin"), {"distance", "w"});
    AppendFields(n, d.at("peak_gain"), {"gain", "w"});
    // The bandwidth is a bare number or null rather than an object, so AppendFields does not fit
    // it.
    if (!d.at("bandwidth").is_null())
        n.push_back(d.at("bandwidth").get<double>());
    return n;
}

// stepinfo's items, named as its text lines name them ("rise-time" is "rise_time").
constexpr const char* kStepItems[] = {"final-value",  "rise-time",    "settling-time",
                                      "settling-min", "settling-max", "overshoot",
                                      "undershoot",   "peak",         "peak-time"};

// Takes the item by value because the replacement edits the string in place. Every hyphen is
// changed, so the result is the key to look up in the stepinfo document.
std::string JsonName(std::string item) {
    std::replace(item.begin(), item.end(), '-', '_');
    return item;
}

// Adds nothing to the fixture; the class only gives these tests a suite name of their own.
class CliJsonTest : public testing::CliFixture {};

// Each case runs once for text and once with --json appended, and its function flattens the
// document into text order. A new command needs a function that lists the numbers exactly as its
// text lines do, because the comparison goes by position alone.
TEST_F(CliJsonTest, EveryCommandGivesTheNumbersOfItsTextLines) {
    const std::string model = Write("fb.txt", kFeedback);
    // 10 / ((p+1)(p+2)(p+3)): a crossover of each kind and every figure finite.
    const std::string lags =
        Write("lags.txt", "input A0\noutput B0\nblock A0 B0 linear num 10 den 6 11 6 1\n");
    // Gives 101 lines from "1 0.3" to "101 0.3", the desired curve for the fit case below.
    std::string desired;
    for (int i = 1; i <= 101; ++i)
        desired += std::to_string(i) + " 0.3\n";
    const std::string points = Write("points.txt", desired);
    // args is the command line without --json; numbers turns the parsed document into the list
    // expected from the text.
    const struct {
        std::vector<std::string> args;
        std::function<std::vector<double>(const Json&)> numbers;
    } cases[] = {
        {{"tf", model},
         [](const Json& d) {
             std::vector<double> n;
             AppendReversed(n, d.at("num"));
             AppendReversed(n, d.at("den"));
             return n;
         }},
        {{"roots", model},
         [](const Json& d) {
             std::vector<double> n;
             AppendRoots(n, d.at("roots"));
             return n;
         }},
        {{"margins", lags}, MarginNumbers},
        {{"margins", model, "--open", "2"}, MarginNumbers},
        {{"tf", model, "--open", "2"},
         [](const Json& d) {
             std::vector<double> n;
             AppendReversed(n, d.at("num"));
             AppendReversed(n, d.at("den"));
             return n;
         }},
        {{"stepinfo", lags},
         [](const Json& d) {
             std::vector<double> n;
             // "stable" is missing from the items because its text value is a word, which
             // TextNumbers drops as well.
             for (const char* item : kStepItems) {
                 // An item that is null has "none" in the text, so it must add nothing here or all
                 // later positions would shift.
                 if (!d.at(JsonName(item)).is_null())
                     n.push_back(d.at(JsonName(item)).get<double>());
             }
             return n;
         }},
        {{"freq", model, "--kind", "1", "--from", "0", "--to", "10"},
         [](const Json& d) {
             return RowsOf(d, {"x", "y", "w"});
         }},
        {{"freq", model, "--kind", "6", "--from", "0.1", "--to", "100"},
         [](const Json& d) {
             return RowsOf(d, {"x", "y"});
         }},
        {{"step", model, "--input", "3", "--time", "5", "--step", "0.01"},
         [](const Json& d) {
             return RowsOf(d, {"t", "y"});
         }},
        {{"locus", model, "--coef", "2:num:0", "--from", "-10", "--to", "30"},
         [](const Json& d) {
             std::vector<double> n;
             // Each step gives its p first and then the re and im of every root belonging to it,
             // before the next step starts.
             for (const Json& step : d.at("steps")) {
                 n.push_back(step.at("p").get<double>());
                 AppendRoots(n, step.at("roots"));
             }
             return n;
         }},
        {{"boundary", model, "--x", "1:den:0", "--y", "2:den:0", "--xfrom", "-1", "--xto", "3",
          "--yfrom", "-4", "--yto", "2"},
         [](const Json& d) {
             std::vector<double> n;
             for (const Json& curve : d.at("curves")) {
                 for (const Json& p : curve.at("points")) {
                     // A point without a w contributes only x and y, so the length of a point's
                     // group varies between two and three numbers.
                     if (!p.at("w").is_null())
                         n.push_back(p.at("w").get<double>());
                     n.push_back(p.at("x").get<double>());
                     n.push_back(p.at("y").get<double>());
                 }
             }
             // The regions follow after all the curves, each as its count of unstable roots and
             // then a point x, y.
             for (const Json& r : d.at("regions")) {
                 n.push_back(r.at("unstable_roots").get<double>());
                 n.push_back(r.at("x").get<double>());
                 n.push_back(r.at("y").get<double>());
             }
             return n;
         }},
        {{"fit", model, "--target", "freq:4:0:10", "--coef", "2:num:0:0.1:10:0.5", "--method",
          "simplex", "--steps", "60", "--desired", points},
         [](const Json& d) {
             std::vector<double> n;
             for (const Json& c : d.at("coefs"))
                 n.push_back(c.at("value").get<double>());
             n.push_back(d.at("deviation").get<double>());
             // The fit is run twice, once per format, so comparing the evaluations also requires
             // the search to take the same course both times.
             n.push_back(d.at("evaluations").get<double>());
             return n;
         }},
    };
    for (const auto& c : cases) {
        // Names the failing case. The option and its value are added when there are more than
        // three arguments, which tells "margins" from "margins --open 2".
        SCOPED_TRACE(c.args[0] + (c.args.size() > 3 ? " " + c.args[2] + " " + c.args[3] : ""));
        ASSERT_EQ(Run(c.args), kCliOk) << err_.str();
        // The numbers are copied out here because the second Run below puts the JSON document into
        // out_.
        const std::vector<double> text = TextNumbers(out_.str());
        std::vector<std::string> withJson = c.args;
        withJson.push_back("--json");
        ASSERT_EQ(Run(withJson), kCliOk) << err_.str();
        const Json document = Json::parse(out_.str());
        const std::vector<double> json = c.numbers(document);
        // Sizes must agree before the loop indexes both lists; the next check keeps two empty
        // lists from passing as equal.
        ASSERT_EQ(json.size(), text.size());
        ASSERT_FALSE(json.empty());
        // The text has 12 significant digits, so rounding alone can shift a number by up to 5e-12
        // of its size, and 1e-11 covers that. The added 1e-300 only matters for zeros.
        for (std::size_t i = 0; i < json.size(); ++i)
            EXPECT_NEAR(json[i], text[i], 1e-11 * std::fabs(text[i]) + 1e-300) << "number " << i;
    }
}

using testing::Bisect;

// The tolerance is a fraction of the expected value, so an expected 0 would allow no error; zeros
// are compared with EXPECT_EQ instead. A failed ASSERT leaves only this helper, before
// get<double>() could throw on null, and the calling test goes on.
void ExpectRelative(const Json& value, long double expected, double tolerance) {
    ASSERT_TRUE(value.is_number()) << value;
    EXPECT_NEAR(value.get<double>(), static_cast<double>(expected),
                tolerance * static_cast<double>(std::fabs(expected)));
}

// Degrees per radian: atan(1) times this is 45.
constexpr long double kDegrees = 180 / 3.14159265358979323846264338327950288L;

TEST_F(CliJsonTest, MarginsAgainstTheirClosedForms) {
    // 2 / (p (p+1)): |W| = 1 where x^2 + x = 4 (x = w^2), the phase -90 - atan w never reaches
    // -180, the pole at 0 makes the peak infinite and leaves no bandwidth.
    ASSERT_EQ(Run({"margins",
                   Write("int.txt", "input A0\noutput B0\nblock A0 B0 linear num 2 den 0 1 1\n"),
                   "--json"}),
              kCliOk)
        << err_.str();
    Json d = Json::parse(out_.str());
    // The positive solution is x = (sqrt 17 - 1) / 2 = 1.5616, so w is about 1.2496.
    const long double wc = std::sqrt((std::sqrt(17.0L) - 1) / 2);
    // A phase that only tends to -180 has no crossover: the list is present but empty, while the
    // single figure drawn from it is null.
    EXPECT_EQ(d.at("phase_crossovers"), Json::array());
    EXPECT_TRUE(d.at("gain_margin").is_null());
    ASSERT_EQ(d.at("gain_crossovers").size(), 1u);
    ExpectRelative(d.at("gain_crossovers")[0].at("w"), wc, 1e-9);
    // The margin is 180 plus the phase, so 180 - 90 - atan(1.2496), about 38.67 degrees.
    ExpectRelative(d.at("gain_crossovers")[0].at("phase_margin"), 90 - std::atan(wc) * kDegrees,
                   1e-9);
    // With a single gain crossover the overall phase margin has to repeat that crossover's values.
    ExpectRelative(d.at("phase_margin").at("degrees"), 90 - std::atan(wc) * kDegrees, 1e-9);
    ExpectRelative(d.at("phase_margin").at("w"), wc, 1e-9);
    // |1 + W|^2 = (x^2 - 3x + 4) / (x^2 + x) is least where x^2 - 2x - 1 = 0.
    const long double r2 = std::sqrt(2.0L);
    // At x = 1 + sqrt 2 we have x^2 = 2x + 1, so the numerator becomes 5 - x = 4 - sqrt 2 and the
    // denominator 3x + 1 = 4 + 3 sqrt 2. The distance is about 0.560.
    ExpectRelative(d.at("stability_margin").at("distance"), std::sqrt((4 - r2) / (4 + 3 * r2)),
                   1e-9);
    ExpectRelative(d.at("stability_margin").at("w"), std::sqrt(1 + r2), 1e-9);
    // An infinite gain is written as null, yet the figure itself stays an object because the
    // frequency of the peak, 0, is known.
    EXPECT_EQ(d.at("peak_gain"), Json::parse(R"({"gain": null, "w": 0})"));
    EXPECT_TRUE(d.at("bandwidth").is_null());

    // 10 / ((p+1)(p+2)(p+3)): |D(jw)|^2 = (x+1)(x+4)(x+9), and D(j sqrt 11) = -60.
    ASSERT_EQ(
        Run({"margins",
             Write("lags.txt", "input A0\noutput B0\nblock A0 B0 linear num 10 den 6 11 6 1\n"),
             "--json"}),
        kCliOk)
        << err_.str();
    d = Json::parse(out_.str());
    const auto squared = [](long double x) { return (x + 1) * (x + 4) * (x + 9); };
    // |W| = 1 where |D|^2 = 10^2 = 100. The bracket holds one sign change, as squared grows from
    // 36 at x = 0 to 12 * 15 * 20 = 3600 at x = 11.
    const long double gainCrossover =
        std::sqrt(Bisect([&](long double x) { return squared(x) - 100; }, 0, 11));
    // The gain at zero frequency is 10/6, where |D|^2 = 36. It has fallen by sqrt 2 when |D|^2 has
    // doubled to 72.
    const long double bandwidth =
        std::sqrt(Bisect([&](long double x) { return squared(x) - 72; }, 0, 11));
    ASSERT_EQ(d.at("phase_crossovers").size(), 1u);
    ExpectRelative(d.at("phase_crossovers")[0].at("w"), std::sqrt(11.0L), 1e-9);
    // W = 10 / -60 = -1/6 at the crossover, so the gain can grow sixfold before reaching -1; in
    // decibels that is about 15.56.
    ExpectRelative(d.at("phase_crossovers")[0].at("gain_margin"), 6, 1e-9);
    ExpectRelative(d.at("gain_margin").at("factor"), 6, 1e-9);
    ExpectRelative(d.at("gain_margin").at("db"), 20 * std::log10(6.0L), 1e-9);
    ExpectRelative(d.at("gain_margin").at("w"), std::sqrt(11.0L), 1e-9);
    ExpectRelative(d.at("phase_margin").at("w"), gainCrossover, 1e-9);
    // Each factor p + a lags by atan(w / a), and the three lags add up before being taken from
    // 180.
    ExpectRelative(d.at("phase_margin").at("degrees"),
                   180 - (std::atan(gainCrossover) + std::atan(gainCrossover / 2) +
                          std::atan(gainCrossover / 3)) *
                             kDegrees,
                   1e-9);
    // Every factor of |D| grows with w, so the gain is greatest at w = 0 and equals 10/6 there.
    ExpectRelative(d.at("peak_gain").at("gain"), 10.0L / 6, 1e-9);
    EXPECT_EQ(d.at("peak_gain").at("w"), 0);
    ExpectRelative(d.at("bandwidth"), bandwidth, 1e-9);
}

TEST_F(CliJsonTest, StepFiguresAgainstTheirClosedForms) {
    // 1 / (p^2 + p + 1): damping 1/2, y = 1 - e^(-t/2) (cos wd t + sin wd t / sqrt 3).
    ASSERT_EQ(Run({"stepinfo",
                   Write("second.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1 1\n"),
                   "--json"}),
              kCliOk)
        << err_.str();
    const Json d = Json::parse(out_.str());
    const long double wd = std::sqrt(3.0L) / 2;
    const auto y = [&](long double t) {
        return 1 - std::exp(-t / 2) * (std::cos(wd * t) + std::sin(wd * t) / std::sqrt(3.0L));
    };
    // The response first peaks after half a period of the damped oscillation: pi / wd, about 3.63,
    // where it exceeds 1 by e^(-pi / sqrt 3), about 0.163.
    const long double peakTime = 3.14159265358979323846264338327950288L / wd;
    const long double overshoot =
        std::exp(-3.14159265358979323846264338327950288L / std::sqrt(3.0L));
    // The last time |y - 1| = 0.02: the last sign change of a fine scan backwards from far away.
    long double settling = 0;
    // At t = 40 the deviation is of the order of e^-20, well inside the band. Going down, the
    // first step whose earlier end lies outside brackets the last crossing, and break keeps
    // earlier crossings from replacing it.
    for (long double t = 40; t > 0; t -= 1e-3L) {
        if (std::fabs(y(t - 1e-3L) - 1) > 0.02L) {
            settling =
                Bisect([&](long double s) { return std::fabs(y(s) - 1) - 0.02L; }, t - 1e-3L, t);
            break;
        }
    }
    // y rises steadily from 0 to about 1.163 on this interval, so each level is crossed exactly
    // once and the bisection cannot land on a later crossing.
    const long double t10 = Bisect([&](long double t) { return y(t) - 0.1L; }, 0, peakTime);
    const long double t90 = Bisect([&](long double t) { return y(t) - 0.9L; }, 0, peakTime);
    EXPECT_EQ(d.at("stable"), true);
    ExpectRelative(d.at("final_value"), 1, 1e-9);
    // The allowed error is a share of the settling time rather than of the rise time; the peak
    // time below is treated alike.
    EXPECT_NEAR(d.at("rise_time").get<double>(), static_cast<double>(t90 - t10),
                1e-6 * static_cast<double>(settling));
    ExpectRelative(d.at("settling_time"), settling, 1e-6);
    // The first dip after the peak only goes down to 1 - 0.163^2, about 0.973, so the value at the
    // start of the range, 0.9, remains the least.
    ExpectRelative(d.at("settling_min"), 0.9L, 1e-6);  // y at the 90 % time itself
    ExpectRelative(d.at("settling_max"), 1 + overshoot, 1e-6);
    // Overshoot is a percentage of the final value, here about 16.3, whereas settling_max and peak
    // are values of y itself.
    ExpectRelative(d.at("overshoot"), 100 * overshoot, 1e-6);
    EXPECT_EQ(d.at("undershoot"), 0);
    ExpectRelative(d.at("peak"), 1 + overshoot, 1e-6);
    EXPECT_NEAR(d.at("peak_time").get<double>(), static_cast<double>(peakTime),
                1e-6 * static_cast<double>(settling));
}

TEST_F(CliJsonTest, StepFiguresThatAreNoneAreNullAndAnUnstableModelIsStableFalse) {
    const struct {
        const char* name;
        const char* block;
    } models[] = {
        {"lags", "num 2 den 5 6 1"},           // an approach from one side: no peak time
        {"derivative", "num 0 1 den 1 1 1"},   // final value 0: the figures relative to it none
        {"nonminimum", "num 1 -1 den 1 2 1"},  // (1 - p) / (p + 1)^2 starts the wrong way
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        const std::string model =
            Write(std::string(m.name) + ".txt",
                  std::string("input A0\noutput B0\nblock A0 B0 linear ") + m.block + "\n");
        ASSERT_EQ(Run({"stepinfo", model}), kCliOk) << err_.str();
        // The stream takes its own copy of the text, which the JSON run below would otherwise
        // replace.
        std::istringstream lines(out_.str());
        ASSERT_EQ(Run({"stepinfo", model, "--json"}), kCliOk) << err_.str();
        const Json d = Json::parse(out_.str());
        std::string name, value;
        ASSERT_TRUE(lines >> name >> value);
        EXPECT_EQ(name, "stable");
        EXPECT_EQ(d.at("stable"), value == "yes");
        // Starts at 1 for the "stable" pair already read above.
        std::size_t items = 1;
        for (; lines >> name >> value; ++items) {
            SCOPED_TRACE(name);
            const Json& field = d.at(JsonName(name));
            if (value == "none")
                EXPECT_TRUE(field.is_null()) << field;
            else
                EXPECT_NEAR(field.get<double>(), std::stod(value),
                            1e-11 * std::fabs(std::stod(value)));
        }
        // Equal counts show that the document has no field without a text line; the loop only
        // proves the opposite direction. The ten are "stable" and the nine of kStepItems.
        EXPECT_EQ(items, d.size());
        EXPECT_EQ(items, 10u);
    }
    ASSERT_EQ(
        Run({"stepinfo",
             Write("unstable.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den -1 1\n"),
             "--json"}),
        kCliOk);
    // Without stability there are no figures, and their keys are absent rather than null. Callers
    // must look at stable first.
    EXPECT_EQ(Json::parse(out_.str()), Json::parse(R"({"stable": false})"));
}

TEST_F(CliJsonTest, NumbersKeepEveryDigitAndVerdictsAreNamed) {
    // 1.23456789012345 shows as 1.23456789012 in the text lines.
    const std::string cancelled = Write(
        "p.txt", "input A0\noutput B0\nblock A0 B0 linear num 0 0.1 den 0 1.23456789012345 1\n");
    // Here --json stands before the file name, where the other tests put it last.
    ASSERT_EQ(Run({"tf", "--json", cancelled}), kCliOk) << err_.str();
    // The parsed values are compared as doubles without tolerance, so the printed digits must lead
    // back to exactly the stored number. The common factor p has been cancelled as in the text
    // output.
    EXPECT_EQ(Json::parse(out_.str()),
              Json::parse(R"({"num": [0.1], "den": [1, 1.23456789012345]})"));

    // 1/(p - 1) is unstable, the feedback example stable.
    const std::string unstable =
        Write("u.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den -1 1\n");
    const std::string stable = Write("fb.txt", kFeedback);
    // An unstable model is an answer, not a failure, so the status is still kCliOk.
    ASSERT_EQ(Run({"routh", unstable, "--json"}), kCliOk) << err_.str();
    EXPECT_EQ(Json::parse(out_.str()), Json::parse(R"({"stable": false})"));
    ASSERT_EQ(Run({"routh", stable, "--json"}), kCliOk) << err_.str();
    EXPECT_EQ(Json::parse(out_.str()), Json::parse(R"({"stable": true})"));
}

TEST_F(CliJsonTest, RefusalsStayOnStandardErrorWithTheirStatus) {
    // No block touches C0, the named output, so the model reads correctly but cannot be reduced.
    const std::string open =
        Write("open.txt", "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n");
    const std::string fb = Write("fb.txt", kFeedback);
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"tf", open, "--json"}, kCliRefused},
        {{"roots", Path("missing.mod"), "--json"}, kCliFileError},
        {{"freq", fb, "--kind", "4", "--from", "5", "--to", "1", "--json"}, kCliRefused},
        {{"step", fb, "--input", "9", "--time", "5", "--step", "0.1", "--json"}, kCliFileError},
        {{"tf", fb, "--json", "extra"}, kCliFileError},
        {{"margins", fb, "--open", "1", "--json"}, kCliRefused},
        {{"tf", fb, "--open", "9", "--json"}, kCliFileError},
        {{"stepinfo", fb, "--json", "extra"}, kCliFileError},
        {{"stepinfo", open, "--json"}, kCliRefused},
        {{"import", fb, Path("x.mod"), "--json"}, kCliFileError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(Run(c.args), c.status);
        // Even with --json a refusal writes no document, so a program reading standard output must
        // check the status before parsing.
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str(), "");
    }
}

}  // namespace
}  // namespace vorelin
