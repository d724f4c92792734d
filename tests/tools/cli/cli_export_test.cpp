/*
 * Runs the export command and checks that what it writes describes the same transfer function as
 * the tf command. The Octave script is executed by a real Octave, the Python script by python3
 * against a small stub of the control module, and the JSON document is parsed directly. Tests take
 * the reference from tf first, then export, save the script through the fixture and read back the
 * numbers the outside program prints. Because each Run replaces the captured output, results are
 * copied out before the next command. The closing tests cover refusals and wrong command lines.
 */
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
    // Stays -1 if the command could not be started, which no check for 0 mistakes for success.
    // Otherwise it is the wait status pclose returns.
    int status = -1;
};

// The command goes through the shell, so quoting and redirection in it work, and callers must
// quote paths themselves. Only standard output is captured.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0, so output longer than the buffer arrives in pieces: 5000 bytes
    // come as 4096 and 904. Draining the pipe before pclose keeps the command from being cut off
    // while it still writes.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    return run;
}

// Takes the numbers at the start of a line and stops at the first word that is not one: "3 x"
// gives {3}, and a line of text gives an empty list.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream words(line);
    for (double v; words >> v;)
        numbers.push_back(v);
    return numbers;
}

// Integers in the document become doubles, so [2] compares equal to a list holding 2.0; an element
// that is no number makes get throw.
std::vector<double> JsonList(const Json& list) {
    std::vector<double> numbers;
    for (const Json& v : list)
        numbers.push_back(v.get<double>());
    return numbers;
}

// The lines of numbers Octave prints for `probe` after the last model it shows; the test fails
// when Octave cannot run it.
std::vector<std::vector<double>> OctaveNumberLines(const std::string& probe) {
    // The probe sits inside double quotes for the shell, so it must use single quotes for its own
    // strings. Error output is dropped to keep warnings out of the parsed lines.
    const CommandRun octave =
        RunCommand("octave --no-gui --quiet --no-init-file --eval \"" + probe + "\" 2>/dev/null");
    EXPECT_EQ(octave.status, 0) << "octave (scripts/setup.sh installs it) failed:\n" << octave.out;
    // Searching from the end skips the numbers that belong to the display of the models, which
    // would otherwise be taken for the probe's own.
    const std::size_t shown = octave.out.rfind("Continuous-time model.");
    // Without the banner the list is empty, and the callers stop at their ASSERT on its size
    // before indexing it.
    if (shown == std::string::npos)
        return {};
    std::istringstream lines(octave.out.substr(shown));
    std::string line;
    // Drops the rest of the banner's own line.
    std::getline(lines, line);
    std::vector<std::vector<double>> printed;
    while (std::getline(lines, line)) {
        if (!Numbers(line).empty())
            printed.push_back(Numbers(line));
    }
    return printed;
}

class CliExportTest : public testing::CliFixture {
  protected:
    // tf's numerator and denominator (descending), from its JSON document.
    std::pair<std::vector<double>, std::vector<double>> Function(const std::string& model) {
        // EXPECT is used since the ASSERT macros need a function returning void. The call
        // overwrites out_, so tests make it before running export.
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
    const std::vector<std::vector<double>> printed = OctaveNumberLines(probe);
    // One line for each printf group of the probe: numerator, denominator, sorted poles.
    ASSERT_EQ(printed.size(), 3u);
    // Exact equality is fair here: 17 significant digits restore a double bit for bit. Whole
    // vectors are compared, so a padded leading zero would fail too.
    EXPECT_EQ(printed[0], num);
    EXPECT_EQ(printed[1], den);
    ASSERT_EQ(printed[2].size(), 2u);
    // Sorted ascending, so -1.3 / 0.3 = -4.33 comes before -0.7 / 1.1 = -0.64.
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
    // PYTHONPATH is searched before the installed packages, so the stub is imported even on a
    // machine that has python-control.
    const CommandRun python =
        RunCommand("PYTHONPATH='" + Path("stub") + "' python3 '" + script + "'");
    ASSERT_EQ(python.status, 0) << python.out;
    // Only the first line is the stub's JSON record; anything the script prints after it is left
    // out.
    const Json given = Json::parse(python.out.substr(0, python.out.find('\n')));
    EXPECT_EQ(JsonList(given.at("num")), num);
    EXPECT_EQ(JsonList(given.at("den")), den);
    EXPECT_NE(Read(script).find("#   block B0 C0 linear num 2.9 den 1.3 0.3\n"), std::string::npos);
}

TEST_F(CliExportTest, TheJsonDocumentHoldsTheSchemeAndItsFunction) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    // The scheme takes a detour through a structure file, so the export here reads that format and
    // not the text one.
    ASSERT_EQ(Run({"import", model, Path("fb.mod")}), kCliOk) << err_.str();
    ASSERT_EQ(Run({"export", Path("fb.mod"), "--to", "json"}), kCliOk) << err_.str();
    const Json document = Json::parse(out_.str());
    const Json& scheme = document.at("scheme");
    EXPECT_EQ(scheme.at("input"), "A0");
    EXPECT_EQ(scheme.at("output"), "C0");
    // Order matters among the blocks but not among the keys of one block. Coefficients come out
    // highest power first: the text's "den 3 1" becomes [1, 3].
    EXPECT_EQ(scheme.at("blocks"), Json::parse(R"([
        {"number": 1, "kind": "linear", "from": "A0", "to": "B0", "num": [1], "den": [1, 1]},
        {"number": 2, "kind": "linear", "from": "B0", "to": "C0", "num": [2], "den": [1, 3]},
        {"number": 3, "kind": "inverter", "from": "C0", "to": "C1"},
        {"number": 4, "kind": "shortline", "from": "C1", "to": "B1"},
        {"number": 5, "kind": "shortline", "from": "B1", "to": "B0"}])"));
    // 2 / ((p + 1)(p + 5)).
    EXPECT_EQ(document.at("function"), Json::parse(R"({"num": [2], "den": [1, 6, 5]})"));
}

// 1/(p+1) before a unit negative loop round 3/(p(p+2)) and 1/(p+1): opened anywhere on the loop,
// L = 3 / (p (p+1) (p+2)).
constexpr char kTypeOneLoop[] =
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 3 den 0 2 1\n"
    "block C0 D0 linear num 1 den 1 1\nblock D0 D1 inverter\nblock D1 C1 shortline\n"
    "block C1 B1 shortline\nblock B1 B0 shortline\n";

// Compares three views of one loop: tf and margins run with --open, and Octave's own margin on the
// L of the exported script. W is checked as well, to show that opening the loop does not alter the
// closed function.
TEST_F(CliExportTest, TheOpenedLoopsMarginsInOctaveAreMargins) {
    const std::string model = Write("loop.txt", kTypeOneLoop);
    const auto [num, den] = Function(model);
    ASSERT_EQ(Run({"tf", model, "--open", "3", "--json"}), kCliOk) << err_.str();
    const Json loop = Json::parse(out_.str());
    ASSERT_EQ(Run({"margins", model, "--open", "3", "--json"}), kCliOk) << err_.str();
    const Json margins = Json::parse(out_.str());
    ASSERT_EQ(Run({"export", model, "--to", "octave", "--open", "3"}), kCliOk) << err_.str();
    const std::string script = Write("loop.m", out_.str());
    const std::string probe =
        "source('" + script +
        "'); [n, d] = tfdata(W, 'v'); printf('%.17g ', n); printf('\\n'); "
        "printf('%.17g ', d); printf('\\n'); [n, d] = tfdata(L, 'v'); printf('%.17g ', n); "
        "printf('\\n'); printf('%.17g ', d); printf('\\n'); [g, p, wg, wp] = margin(L); "
        "printf('%.17g %.17g %.17g %.17g\\n', g, p, wg, wp);";
    const std::vector<std::vector<double>> printed = OctaveNumberLines(probe);
    // Numerator and denominator of W, the same pair for L, then the line of four margin figures.
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_EQ(printed[0], num);
    EXPECT_EQ(printed[1], den);
    EXPECT_EQ(printed[2], JsonList(loop.at("num")));
    EXPECT_EQ(printed[3], JsonList(loop.at("den")));
    EXPECT_EQ(printed[2], std::vector<double>{3});
    EXPECT_EQ(printed[3], (std::vector<double>{1, 3, 2, 0}));
    // Octave's gain margin, phase margin and their frequencies.
    ASSERT_EQ(printed[4].size(), 4u);
    // The tolerance is relative to Octave's value, so the same bound serves factors, degrees and
    // frequencies.
    const auto same = [](double octaveValue, const Json& ours) {
        EXPECT_NEAR(octaveValue, ours.get<double>(), 1e-9 * std::fabs(octaveValue));
    };
    // Octave's margin returns gain margin, phase margin, then the frequency of each in the same
    // order. The gain margin is a plain factor, hence "factor" and not decibels.
    same(printed[4][0], margins.at("gain_margin").at("factor"));
    same(printed[4][1], margins.at("phase_margin").at("degrees"));
    same(printed[4][2], margins.at("gain_margin").at("w"));
    same(printed[4][3], margins.at("phase_margin").at("w"));
    // At w = sqrt 2 the denominator p^3 + 3p^2 + 2p is j(2w - w^3) - 3w^2 = -6, so L = -1/2 and
    // the margin is 2.
    EXPECT_NEAR(printed[4][0], 2, 1e-12);  // |L(j sqrt 2)| = 1/2
    EXPECT_NE(Read(script).find("opened at the output of block 3"), std::string::npos);
}

TEST_F(CliExportTest, PythonAndJsonCarryTheOpenedLoopBesideW) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    ASSERT_EQ(Run({"export", model, "--open", "2", "--to", "python"}), kCliOk) << err_.str();
    const std::string script = Write("fb.py", out_.str());
    fs::create_directories(dir_ / "stub");
    Write("stub/control.py",
          "import json\n"
          "def tf(num, den):\n"
          "    print(json.dumps({'num': num, 'den': den}))\n"
          "    return 'W'\n");
    const CommandRun python =
        RunCommand("PYTHONPATH='" + Path("stub") + "' python3 '" + script + "'");
    ASSERT_EQ(python.status, 0) << python.out;
    std::istringstream given(python.out);
    // Keeps the lines that start with a brace, one for each call of the stub's tf, and passes over
    // the script's other output. The order of calls is kept, so W must come before L.
    std::vector<Json> calls;
    for (std::string line; std::getline(given, line);) {
        if (!line.empty() && line[0] == '{')
            calls.push_back(Json::parse(line));
    }
    // W = 2 / (p^2 + 6p + 5), then L = 2 / (p + 3) opened after 2/(p+3).
    ASSERT_EQ(calls.size(), 2u) << python.out;
    EXPECT_EQ(calls[0], Json::parse(R"({"num": [2], "den": [1, 6, 5]})"));
    EXPECT_EQ(calls[1], Json::parse(R"({"num": [2], "den": [1, 3]})"));

    ASSERT_EQ(Run({"export", model, "--to", "json", "--open", "2"}), kCliOk) << err_.str();
    const Json document = Json::parse(out_.str());
    EXPECT_EQ(document.at("function"), Json::parse(R"({"num": [2], "den": [1, 6, 5]})"));
    EXPECT_EQ(document.at("loop"), Json::parse(R"({"block": 2, "num": [2], "den": [1, 3]})"));
    ASSERT_EQ(Run({"export", model, "--to", "json"}), kCliOk) << err_.str();
    // Without --open the key is absent altogether, not null.
    EXPECT_FALSE(Json::parse(out_.str()).contains("loop"));
}

// Block 1 leads from A0 into the loop at B0 but is not on it. The message of tf is saved first,
// because the later runs overwrite err_, and each export form must then repeat it word for word.
TEST_F(CliExportTest, ABlockOnNoLoopIsRefusedAsTfRefusesIt) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    ASSERT_EQ(Run({"tf", model, "--open", "1"}), kCliRefused);
    const std::string refusal = err_.str();
    for (const char* form : {"octave", "python", "json"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(Run({"export", model, "--to", form, "--open", "1"}), kCliRefused);
        EXPECT_EQ(err_.str(), refusal);
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(CliExportTest, WrongFormsAndRefusedSchemes) {
    const std::string model = Write("fb.txt", testing::kFeedback);
    const std::string open =
        Write("open.txt", "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n");
    // Separates two outcomes: a command line or file that cannot be used gives kCliFileError, a
    // scheme that is read but cannot be computed gives kCliRefused. Block 6 of a five-block scheme
    // belongs to the first kind. In open.txt no block reaches the output C0, which belongs to the
    // second.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"export", model, "--to", "matlab"}, kCliFileError},
        {{"export", model, "--to"}, kCliFileError},
        {{"export", model, "--as", "json"}, kCliFileError},
        {{"export", Path("missing.mod"), "--to", "json"}, kCliFileError},
        {{"export", open, "--to", "octave"}, kCliRefused},
        {{"export", model, "--to", "json", "--open", "6"}, kCliFileError},
        {{"export", model, "--to", "json", "--open", "x"}, kCliFileError},
        {{"export", model, "--to", "json", "--open"}, kCliFileError},
        {{"export", open, "--to", "json", "--open", "1"}, kCliRefused},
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
