#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/text_models.h"
#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// 0.29 / ((1.1p + 0.7)(0.3p + 1.3)): products whose last bits a short print loses (0.91 is
// 0.9099999999999999), and the poles -0.7 / 1.1 and -1.3 / 0.3.
constexpr char kSeries[] =
    "input A0\noutput C0\n"
    "block A0 B0 linear num 0.1 den 0.7 1.1\nblock B0 C0 linear num 2.9 den 1.3 0.3\n";

// Standard output of a shell command and its exit status.
struct CommandRun {
    std::string out;
    int status = -1;
};

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    return run;
}

std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream words(line);
    for (double v; words >> v;)
        numbers.push_back(v);
    return numbers;
}

std::vector<double> JsonList(const Json& list) {
    std::vector<double> numbers;
    for (const Json& v : list)
        numbers.push_back(v.get<double>());
    return numbers;
}

class CliExportTest : public testing::CliFixture {
  protected:
    // tf's numerator and denominator (descending), from its JSON document.
    std::pair<std::vector<double>, std::vector<double>> Function(const std::string& model) {
        EXPECT_EQ(Run({"tf", model, "--json"}), kCliOk) << err_.str();
        const Json tf = Json::parse(out_.str());
        return {JsonList(tf.at("num")), JsonList(tf.at("den"))};
    }
};

TEST_F(CliExportTest, TheOctaveScriptBuildsTfsFunctionInOctave) {
    const std::string model = Write("series.txt", kSeries);
    const auto [num, den] = Function(model);
    ASSERT_EQ(Run({"export", model, "--to", "octave"}), kCliOk) << err_.str();
    const std::string script = Write("series.m", out_.str());
    // The coefficients back to the last bit, and Octave's own poles of W.
    const std::string probe = "source('" + script +
                              "'); [n, d] = tfdata(W, 'v'); printf('%.17g ', n); printf('\\n'); "
                              "printf('%.17g ', d); printf('\\n'); p = sort(real(pole(W))); "
                              "printf('%.17g ', p); printf('\\n');";
    const CommandRun octave =
        RunCommand("octave --no-gui --quiet --no-init-file --eval \"" + probe + "\" 2>/dev/null");
    ASSERT_EQ(octave.status, 0) << "octave (scripts/setup.sh installs it) failed:\n" << octave.out;
    std::istringstream lines(octave.out.substr(octave.out.find("Continuous-time model.")));
    std::string line;
    std::getline(lines, line);
    std::vector<std::vector<double>> printed;
    while (std::getline(lines, line)) {
        if (!Numbers(line).empty())
            printed.push_back(Numbers(line));
    }
    ASSERT_EQ(printed.size(), 3u) << octave.out;
    EXPECT_EQ(printed[0], num);
    EXPECT_EQ(printed[1], den);
    ASSERT_EQ(printed[2].size(), 2u);
    EXPECT_NEAR(printed[2][0], -1.3 / 0.3, 1e-12);
    EXPECT_NEAR(printed[2][1], -0.7 / 1.1, 1e-12);
    // The scheme rides along as comments.
    EXPECT_NE(Read(script).find("%   block A0 B0 linear num 0.1 den 0.7 1.1\n"), std::string::npos);
}

TEST_F(CliExportTest, ThePythonScriptHandsTfsFunctionToPythonControl) {
    const std::string model = Write("series.txt", kSeries);
    const auto [num, den] = Function(model);
    ASSERT_EQ(Run({"export", model, "--to", "python"}), kCliOk) << err_.str();
    const std::string script = Write("series.py", out_.str());
    // A stand-in for python-control that shows what tf() was given.
    fs::create_directories(dir_ / "stub");
    Write("stub/control.py",
          "import json\n"
          "def tf(num, den):\n"
          "    print(json.dumps({'num': num, 'den': den}))\n"
          "    return 'W'\n");
    const CommandRun python =
        RunCommand("PYTHONPATH='" + Path("stub") + "' python3 '" + script + "'");
    ASSERT_EQ(python.status, 0) << python.out;
    const Json given = Json::parse(python.out.substr(0, python.out.find('\n')));
    EXPECT_EQ(JsonList(given.at("num")), num);
    EXPECT_EQ(JsonList(given.at("den")), den);
    EXPECT_NE(Read(script).find("#   block B0 C0 linear num 2.9 den 1.3 0.3\n"), std::string::npos);
}

TEST_F(CliExportTest, TheJsonDocumentHoldsTheSchemeAndItsFunction) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    ASSERT_EQ(Run({"import", model, Path("fb.mod")}), kCliOk) << err_.str();
    ASSERT_EQ(Run({"export", Path("fb.mod"), "--to", "json"}), kCliOk) << err_.str();
    const Json document = Json::parse(out_.str());
    const Json& scheme = document.at("scheme");
    EXPECT_EQ(scheme.at("input"), "A0");
    EXPECT_EQ(scheme.at("output"), "C0");
    EXPECT_EQ(scheme.at("blocks"), Json::parse(R"([
        {"number": 1, "kind": "linear", "from": "A0", "to": "B0", "num": [1], "den": [1, 1]},
        {"number": 2, "kind": "linear", "from": "B0", "to": "C0", "num": [2], "den": [1, 3]},
        {"number": 3, "kind": "inverter", "from": "C0", "to": "C1"},
        {"number": 4, "kind": "shortline", "from": "C1", "to": "B1"},
        {"number": 5, "kind": "shortline", "from": "B1", "to": "B0"}])"));
    // 2 / ((p + 1)(p + 5)).
    EXPECT_EQ(document.at("function"), Json::parse(R"({"num": [2], "den": [1, 6, 5]})"));
}

TEST_F(CliExportTest, WrongFormsAndRefusedSchemes) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    const std::string open =
        Write("open.txt", "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"export", model, "--to", "matlab"}, kCliFileError},
        {{"export", model, "--to"}, kCliFileError},
        {{"export", model, "--as", "json"}, kCliFileError},
        {{"export", Path("missing.mod"), "--to", "json"}, kCliFileError},
        {{"export", open, "--to", "octave"}, kCliRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str(), "");
    }
}

}  // namespace
}  // namespace vorelin
