#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

using Json = nlohmann::json;
using testing::kFeedback;

// Every word of the text output that is a number, in order ("num:", "p", "1:num:0" are not).
std::vector<double> TextNumbers(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end == word.c_str() + word.size())
            numbers.push_back(value);
    }
    return numbers;
}

void AppendReversed(std::vector<double>& numbers, const Json& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        numbers.push_back(it->get<double>());
}

void AppendRoots(std::vector<double>& numbers, const Json& roots) {
    for (const Json& r : roots) {
        numbers.push_back(r.at("re").get<double>());
        numbers.push_back(r.at("im").get<double>());
    }
}

// The numbers of a document in the order the text lines give them.
std::vector<double> RowsOf(const Json& columns, const std::vector<std::string>& names) {
    std::vector<double> numbers;
    for (std::size_t i = 0; i < columns.at(names[0]).size(); ++i) {
        for (const std::string& name : names)
            numbers.push_back(columns.at(name).at(i).get<double>());
    }
    return numbers;
}

class CliJsonTest : public testing::CliFixture {};

TEST_F(CliJsonTest, EveryCommandGivesTheNumbersOfItsTextLines) {
    const std::string model = Write("fb.txt", kFeedback);
    std::string desired;
    for (int i = 1; i <= 101; ++i)
        desired += std::to_string(i) + " 0.3\n";
    const std::string points = Write("points.txt", desired);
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
                     if (!p.at("w").is_null())
                         n.push_back(p.at("w").get<double>());
                     n.push_back(p.at("x").get<double>());
                     n.push_back(p.at("y").get<double>());
                 }
             }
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
             n.push_back(d.at("evaluations").get<double>());
             return n;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 3 ? " " + c.args[3] : ""));
        ASSERT_EQ(Run(c.args), kCliOk) << err_.str();
        const std::vector<double> text = TextNumbers(out_.str());
        std::vector<std::string> withJson = c.args;
        withJson.push_back("--json");
        ASSERT_EQ(Run(withJson), kCliOk) << err_.str();
        const Json document = Json::parse(out_.str());
        const std::vector<double> json = c.numbers(document);
        ASSERT_EQ(json.size(), text.size());
        ASSERT_FALSE(json.empty());
        for (std::size_t i = 0; i < json.size(); ++i)
            EXPECT_NEAR(json[i], text[i], 1e-11 * std::fabs(text[i]) + 1e-300) << "number " << i;
    }
}

TEST_F(CliJsonTest, NumbersKeepEveryDigitAndVerdictsAreNamed) {
    // 1.23456789012345 shows as 1.23456789012 in the text lines.
    const std::string cancelled = Write(
        "p.txt", "input A0\noutput B0\nblock A0 B0 linear num 0 0.1 den 0 1.23456789012345 1\n");
    ASSERT_EQ(Run({"tf", "--json", cancelled}), kCliOk) << err_.str();
    EXPECT_EQ(Json::parse(out_.str()),
              Json::parse(R"({"num": [0.1], "den": [1, 1.23456789012345]})"));

    // 1/(p - 1) is unstable, the feedback example stable.
    const std::string unstable =
        Write("u.txt", "input A0\noutput B0\nblock A0 B0 linear num 1 den -1 1\n");
    const std::string stable = Write("fb.txt", kFeedback);
    ASSERT_EQ(Run({"routh", unstable, "--json"}), kCliOk) << err_.str();
    EXPECT_EQ(Json::parse(out_.str()), Json::parse(R"({"stable": false})"));
    ASSERT_EQ(Run({"routh", stable, "--json"}), kCliOk) << err_.str();
    EXPECT_EQ(Json::parse(out_.str()), Json::parse(R"({"stable": true})"));
}

TEST_F(CliJsonTest, RefusalsStayOnStandardErrorWithTheirStatus) {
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
        {{"import", fb, Path("x.mod"), "--json"}, kCliFileError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str(), "");
    }
}

}  // namespace
}  // namespace vorelin
