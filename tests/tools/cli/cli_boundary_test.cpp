// vorelin-cli boundary on schemes whose boundary is known in closed form: every printed point
// is checked against the characteristic polynomial written out here, and every region's count
// against the roots' places known for it.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/cli/cli_fixture.h"
#include "tools/cli/cli.h"

namespace vorelin {
namespace {

// Adds no state of its own; Write, Run, out_ and err_ come from the shared fixture. The tests read
// out_ right after a Run, because the next Run replaces it.
class CliBoundaryTest : public testing::CliFixture {};

// K / (p (p + 1)) then 1 / (p + a) in unit feedback: D = p^3 + (1 + a) p^2 + a p + K.
constexpr const char* kThirdOrder =
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 1 den 0 1 1\n"
    "block C0 D0 linear num 1 den 5 1\n"
    "block D0 D1 inverter\nblock D1 B1 longline\nblock B1 B0 shortline\n";

// Gains x / (p + 1) and y / (p + 2) in a positive loop: D = p^2 + 3 p + 2 - x y.
constexpr const char* kPositiveLoop =
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 1 den 1 1\n"
    "block C0 D0 linear num 1 den 2 1\n"
    "block D0 D1 shortline\nblock D1 B1 longline\nblock B1 B0 shortline\n";

// One printed point. For an unstable-roots line w stays 0, since the second word there is a count
// that goes into Output::regions instead.
struct Printed {
    std::string kind;
    double w = 0;
    double x = 0;
    double y = 0;
};

// A branch is an unbroken run of point lines. A region pairs the number of unstable roots with a
// sample point, whose x and y let a test work out the expected count independently.
struct Output {
    std::vector<std::vector<Printed>> branches;
    std::vector<std::pair<int, Printed>> regions;
};

// Splits the listing with a single flag: a blank line clears open, and the next point line then
// starts a new branch. Region lines go to their own list and leave the flag alone. Wrong lines are
// reported by EXPECT, so parsing goes on after them.
Output Parse(const std::string& text) {
    Output out;
    std::istringstream lines(text);
    std::string line;
    bool open = false;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            open = false;
            continue;
        }
        std::istringstream words(line);
        Printed p;
        // Kept as text because the second word depends on the kind: a frequency, the literal 0, a
        // dash, or a root count.
        std::string w;
        words >> p.kind >> w >> p.x >> p.y;
        // peek must find the end of the line, so a fifth word or even a trailing space fails.
        EXPECT_TRUE(words && words.peek() == EOF) << line;
        if (p.kind == "unstable-roots") {
            out.regions.push_back({std::stoi(w), p});
            continue;
        }
        // Only a complex point has its frequency converted; std::stod would throw on the dash of
        // an infinite point.
        p.w = p.kind == "complex" ? std::stod(w) : 0;
        if (p.kind == "real") {
            EXPECT_EQ(w, "0");
        } else if (p.kind == "infinite") {
            EXPECT_EQ(w, "-");
        }
        // The branch is created by its first point, not by the blank line, so repeated blank lines
        // leave no empty branch. The tests rely on that when they read branch[0], front() and
        // back() unchecked.
        if (!open)
            out.branches.emplace_back();
        open = true;
        out.branches.back().push_back(p);
    }
    return out;
}

// |D(jW)| over the magnitudes of its terms, for D given by its coefficients at (x, y)
// (descending) and the magnitudes of their terms.
double RelativeAtAxis(const std::vector<double>& c, const std::vector<double>& size, double w) {
    std::complex<double> value = 0;
    double total = 0;
    // Horner's scheme for both sums at once. With c = size = {1, 3, 2} and w = 1, value goes 1, 3
    // + j, 1 + 3j and total goes 1, 4, 6, giving about 0.53: far from a root. The sizes must be
    // magnitudes and w must not be negative, or total would no longer bound the value.
    for (std::size_t i = 0; i < c.size(); ++i) {
        value = value * std::complex<double>(0, w) + c[i];
        total = total * w + size[i];
    }
    // total is 0 when, for instance, w and the last size are both 0; the plain magnitude then
    // avoids 0 / 0.
    return total > 0 ? std::abs(value) / total : std::abs(value);
}

// Checks each axis on its own, against 1/400 of the window: for a width of 70 that is 0.175. Gaps
// between branches are not measured, and a branch of one point passes.
void ExpectCloseSteps(const Output& out, double width, double height) {
    for (const auto& branch : out.branches) {
        for (std::size_t i = 1; i < branch.size(); ++i) {
            // Printed to 12 digits: a step may exceed the bound by that rounding.
            EXPECT_LE(std::fabs(branch[i].x - branch[i - 1].x), width / 400 * (1 + 1e-9));
            EXPECT_LE(std::fabs(branch[i].y - branch[i - 1].y), height / 400 * (1 + 1e-9));
        }
    }
}

// Putting p = jw into the cubic, the imaginary part gives w^2 = a and the real part K = (1 + a)
// w^2 = a (1 + a). That is the complex curve; the real one is K = 0, where p = 0 is a root.
TEST_F(CliBoundaryTest, ThirdOrderLoopTurnsWhereRouthSays) {
    const std::string file = Write("cubic.txt", kThirdOrder);
    ASSERT_EQ(Run({"boundary", file, "--x", "2:num:0", "--y", "3:den:0", "--xfrom", "-10", "--xto",
                   "60", "--yfrom", "0.5", "--yto", "10"}),
              kCliOk)
        << err_.str();
    const Output out = Parse(out_.str());
    int complexBranches = 0;
    int realBranches = 0;
    for (const auto& branch : out.branches) {
        (branch[0].kind == "complex" ? complexBranches : realBranches)++;
        for (const Printed& p : branch) {
            const double k = p.x;
            const double a = p.y;
            if (p.kind == "real") {
                EXPECT_EQ(k, 0);
                continue;
            }
            ASSERT_EQ(p.kind, "complex");
            // The tolerance for K scales with the window's width, 60 - (-10) = 70, while the one
            // for w^2 below scales with a itself.
            EXPECT_NEAR(k, a * (1 + a), 1e-9 * 70) << p.w;
            EXPECT_NEAR(p.w * p.w, a, 1e-9 * a);
            EXPECT_LE(RelativeAtAxis({1, 1 + a, a, k},
                                     {1, 1 + std::fabs(a), std::fabs(a), std::fabs(k)}, p.w),
                      1e-9);
        }
    }
    EXPECT_EQ(complexBranches, 1);
    EXPECT_EQ(realBranches, 1);
    ExpectCloseSteps(out, 70, 9.5);
    // The curve runs from the bottom edge (a = 0.5, K = 0.75) to the right one (K = 60).
    ASSERT_FALSE(out.branches.empty());
    ASSERT_EQ(out.regions.size(), 3u);
    for (const auto& [count, p] : out.regions) {
        // In this window a is positive, so K < 0 gives one sign change in the coefficients and one
        // positive root. For a = 5 the curve lies at K = 30: K = 20 leaves no unstable root, K =
        // 40 leaves two.
        const int expected = p.x < 0 ? 1 : (p.x < p.y * (1 + p.y) ? 0 : 2);
        EXPECT_EQ(count, expected) << p.x << ", " << p.y;
    }
}

// The p coefficient stays 3 whatever the gains are, so no pair can reach the imaginary axis. Roots
// cross only at p = 0, where x y = 2, and so every point must be real.
TEST_F(CliBoundaryTest, PositiveLoopOfTwoGainsCrossesOnAHyperbola) {
    const std::string file = Write("loop.txt", kPositiveLoop);
    ASSERT_EQ(Run({"boundary", file, "--x", "2:num:0", "--y", "3:num:0", "--xfrom", "-4", "--xto",
                   "4", "--yfrom", "-4", "--yto", "4"}),
              kCliOk)
        << err_.str();
    const Output out = Parse(out_.str());
    ASSERT_EQ(out.branches.size(), 2u);
    for (const auto& branch : out.branches) {
        for (const Printed& p : branch) {
            ASSERT_EQ(p.kind, "real");
            EXPECT_NEAR(p.x * p.y, 2, 1e-9 * 8);
            // At w = 0 only the constant term counts, so the ratio is |2 - x y| / (2 + |x y|).
            EXPECT_LE(RelativeAtAxis({1, 3, 2 - p.x * p.y}, {1, 3, 2 + std::fabs(p.x * p.y)}, 0),
                      1e-9);
        }
        // Each branch of x y = 2 runs from one edge of the square to the other: x from 0.5 to 4.
        EXPECT_NEAR(std::fabs(branch.front().x - branch.back().x), 3.5, 1e-9);
    }
    ExpectCloseSteps(out, 8, 8);
    // The two corners beyond the hyperbola's branches and the strip between them. At x = y = 2 the
    // polynomial is p^2 + 3p - 2, with one positive root near 0.56.
    ASSERT_EQ(out.regions.size(), 3u);
    for (const auto& [count, p] : out.regions)
        EXPECT_EQ(count, p.x * p.y > 2 ? 1 : 0) << p.x << ", " << p.y;
}

TEST_F(CliBoundaryTest, RefusesAsTheStabilityScreenDoes) {
    const std::string cubic = Write("cubic.txt", kThirdOrder);
    const std::string dangling = Write("dangling.txt",
                                       "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1\n"
                                       "block B0 B1 inverter\nblock B1 C1 shortline\n");
    // Each case lists only the options that differ from a valid command line. In the "wider than
    // double" case both ends are finite, but their difference of 2e308 overflows.
    const struct {
        const char* what;
        std::vector<std::string> options;
        bool danglingScheme;
        int status;
        const char* message;
    } cases[] = {
        {"inverter bound", {"--x", "4:num:0"}, false, kCliRefused, "Не задан варьируемый параметр"},
        {"no such block", {"--y", "9:den:0"}, false, kCliRefused, "Не задан варьируемый параметр"},
        {"no width",
         {"--xfrom", "3", "--xto", "3"},
         false,
         kCliRefused,
         "Неправильно задан интервал варьирования"},
        {"upside down",
         {"--yfrom", "2", "--yto", "1"},
         false,
         kCliRefused,
         "Неправильно задан интервал варьирования"},
        {"wider than double",
         {"--xfrom", "-1e308", "--xto", "1e308"},
         false,
         kCliRefused,
         "Неправильно задан интервал варьирования"},
        {"scheme refused", {}, true, kCliRefused, ""},
        {"not a coefficient", {"--x", "2:gain:0"}, false, kCliFileError, "usage"},
        {"power beyond 5", {"--y", "3:den:6"}, false, kCliFileError, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"boundary", c.danglingScheme ? dangling : cubic};
        std::vector<std::string> options = {"--x",     "2:num:0", "--y",   "3:den:0",
                                            "--xfrom", "-10",     "--xto", "60",
                                            "--yfrom", "0.5",     "--yto", "10"};
        // Block 2 of the dangling scheme is an inverter and it has no block 3, so both axes move
        // to block 1. Otherwise the refusal could come from the parameters and not from the
        // scheme.
        if (c.danglingScheme) {
            options[1] = "1:num:0";
            options[3] = "1:den:0";
        }
        // Both lists alternate name and value, hence the steps of 2. An override replaces the
        // default of the same name; a name without a default would be dropped silently.
        for (std::size_t i = 0; i < c.options.size(); i += 2) {
            for (std::size_t j = 0; j < options.size(); j += 2) {
                if (options[j] == c.options[i])
                    options[j + 1] = c.options[i + 1];
            }
        }
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(Run(args), c.status);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
}

}  // namespace
}  // namespace vorelin
