// The monkey: seeded random key sequences through every screen of the real program, run
// headless by vorelin-replay. Every key is pressed as a person hammering the keyboard presses
// it, whether the program waits or computes, so a long computation meets an Esc soon, as it
// would from a person; each sequence ends with Esc pressed again and again. After each sequence
// the program must have ended normally within its time bound, and vorelin.str must read back
// as a valid model. A failing sequence prints its seed and keeps its key script and working
// directory, so that
//   vorelin-replay --dir DIR DIR/../monkey.keys
// runs it again. VORELIN_MONKEY_SEED=N picks another base seed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/structure_file.h"
#include "core/text_model.h"
#include "tests/support/file_contents.h"
#include "tests/support/text_models.h"
#include "tools/replay/key_script.h"

extern char** environ;

namespace vorelin {
namespace {

namespace fs = std::filesystem;

constexpr int kSequencesPerScreen = 11;
constexpr int kKeysPerSequence = 330;
// Enough to bring any screen back to the main menu, stopping what runs on the way.
constexpr int kClosingEscapes = 40;
// Far above what a sequence takes under the sanitizers on a slow machine (about a second):
// a sequence still running then has a screen that no longer reads its keys.
constexpr auto kSequenceTimeLimit = std::chrono::seconds(120);

struct MonkeyScreen {
    std::string_view name;
    // Keys from the title screen into the screen; the analyses need the model transformed
    // first (F6 in the model editor, Esc back to the menu).
    std::string_view way;
};

// Deeper ways, whose random keys arrive while a long task runs: a tuning search of 30000 steps
// on the frequency response, a printout of the scheme, the trace of a stability region.
constexpr std::string_view kWayToASearch =
    "Enter F3 Enter F6 Esc Down Enter Enter Down Down Down Enter "
    "Down Enter \"0\" Enter \"10\" Enter Down Enter Down Down Down Down Down Enter "
    "Enter Right Enter F1 F2 Down Enter Enter "
    "Down Enter \"0.1\" Right \"10\" Right \"0.5\" Esc Down Enter Down Right \"1\" Esc "
    "repeat 5 Right repeat 16 Down F2 Up F2 Right Right Right repeat 3 Down F2 Esc "
    "Down Enter \"30000\" Enter Down Down Enter";
constexpr std::string_view kWayToAPrintout = "Enter F3 Enter F5 Space";
constexpr std::string_view kWayToATrace =
    "Enter F3 Enter F6 Esc repeat 4 Down Enter "
    "Enter Enter Down Down Down Down Down Down F1 Right Enter Down Down Down Down Down Down F1 F2 "
    "Down Enter \"-1\" Enter \"3\" Enter \"-4\" Enter \"2\" Enter "
    "Down Enter \"0.01\" Enter Down Enter";

constexpr std::array<MonkeyScreen, 10> kScreens{{
    {"MainMenu", ""},
    {"ModelEditor", "Enter"},
    {"SchemeEditor", "Enter F1"},
    {"FrequencyScreen", "Enter F6 Esc Down Enter"},
    {"TransientScreen", "Enter F6 Esc Down Down Enter"},
    {"RootScreen", "Enter F6 Esc repeat 3 Down Enter"},
    {"StabilityScreen", "Enter F6 Esc repeat 4 Down Enter"},
    {"RunningSearch", kWayToASearch},
    {"RunningPrintout", kWayToAPrintout},
    {"RunningTrace", kWayToATrace},
}};

// Names the screen in test names and messages.
void PrintTo(const MonkeyScreen& screen, std::ostream* out) {
    *out << screen.name;
}

// The models a sequence starts from, as vorelin.str: ordinary ones and one with coefficients
// at the ends of what a file holds.
constexpr std::array<std::string_view, 3> kStartModels{
    testing::kFeedback,
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 1 den 2 1\n"
    "block C0 D0 linear num 1 den 5 1\nblock D0 D1 inverter\nblock D1 A1 longline\n"
    "block A1 A0 shortline\n",
    "input A0\noutput B0\nblock A0 B0 linear num 1e38 3e-39 den 1e-38 1 0 0 0 1e38\n",
};

// Numbers people type, sane and absurd, as the number fields take them (at most 11 characters
// of "+-.0123456789").
constexpr std::array<std::string_view, 22> kTypedNumbers{
    "1",           "10",          "0.5", "-3", "100",         "0.001",       "2",  "-0.25",
    "99999999999", "-9999999999", "0",   "-0", "00000000001", "0.000000001", "-.", "...",
    "+-+-",        "1-2",         "+3",  ".5", "1.2.3",       "-0.00000001"};

constexpr std::array<std::string_view, 19> kKeyNames{
    "Up", "Down", "Left", "Right", "Enter", "Esc", "PgUp", "PgDn", "Backspace", "Space",
    "F1", "F2",   "F3",   "F4",    "F5",    "F6",  "F7",   "F8",   "F9"};

// One random key, or a typed text with its Enter, as key script tokens of one key each.
std::vector<std::string> RandomKeys(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    auto pick = [&random](const auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(random)];
    };
    auto typed = [](std::string_view text) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < text.size();) {
            // One character, UTF-8 sequences kept whole.
            std::size_t length = 1;
            while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80)
                ++length;
            keys.push_back("\"" + std::string(text.substr(i, length)) + "\"");
            i += length;
        }
        return keys;
    };
    if (kind < 32) {
        constexpr std::array<std::string_view, 4> kArrows{"Up", "Down", "Left", "Right"};
        return {std::string(pick(kArrows))};
    }
    if (kind < 44)
        return {"Enter"};
    if (kind < 52)
        return {"Esc"};
    if (kind < 66)
        return {"F" + std::to_string(std::uniform_int_distribution<int>(1, 10)(random))};
    if (kind < 70)
        return {std::string(pick(kKeyNames))};
    if (kind < 80) {
        constexpr std::string_view kChars = "0123456789+-.";
        return typed(std::string_view(
            &kChars[std::uniform_int_distribution<std::size_t>(0, kChars.size() - 1)(random)], 1));
    }
    if (kind < 85) {
        constexpr std::array<std::string_view, 8> kLetters{"a", "x", "Z", "q", "я", "Ж", "!", "~"};
        return typed(pick(kLetters));
    }
    std::vector<std::string> keys = typed(pick(kTypedNumbers));
    keys.push_back("Enter");
    return keys;
}

// The random keys of one sequence, each one step of a key script.
std::vector<std::string> RandomSequence(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::string> keys;
    while (static_cast<int>(keys.size()) < kKeysPerSequence) {
        for (std::string& key : RandomKeys(random))
            keys.push_back(std::move(key));
    }
    return keys;
}

// The way into the screen, the keys from `first` on, each pressed as a busy key, and the
// closing Escs.
std::string MonkeyScript(const MonkeyScreen& screen, std::uint32_t seed,
                         const std::vector<std::string>& keys, std::size_t first) {
    std::ostringstream script;
    script << "# monkey seed " << seed << " on " << screen.name << ", keys from " << first << "\n"
           << screen.way << "\n";
    for (std::size_t i = first; i < keys.size(); ++i)
        script << "busy " << keys[i] << ((i - first) % 12 == 11 ? "\n" : " ");
    script << "\n";
    for (int i = 0; i < kClosingEscapes; ++i)
        script << "busy Esc" << (i % 12 == 11 ? "\n" : " ");
    script << "\n";
    return script.str();
}

std::uint32_t BaseSeed() {
    if (const char* seed = std::getenv("VORELIN_MONKEY_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
    return 20261225;
}

struct ReplayOutcome {
    bool finished = false;  // ended by itself within the time limit
    int exitCode = -1;      // when it exited normally
    int signal = 0;         // when a signal ended it
    double seconds = 0;
};

ReplayOutcome RunReplayWithin(const fs::path& dir, const fs::path& script, const fs::path& log,
                              std::chrono::seconds limit) {
    std::vector<std::string> args = {VORELIN_REPLAY_BINARY, "--dir", dir.string(), "--report",
                                     script.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ReplayOutcome outcome;
    if (spawned != 0)
        return outcome;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() - start > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome.finished && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

constexpr auto& Slurp = testing::FileContents;

// R of the "steps run R of T" line vorelin-replay --report prints; 0 without one.
int StepsRun(const fs::path& log) {
    std::istringstream lines(Slurp(log));
    std::string line;
    int run = 0;
    while (std::getline(lines, line)) {
        if (line.starts_with("steps run "))
            run = std::atoi(line.c_str() + 10);
    }
    return run;
}

class MonkeyTest : public ::testing::TestWithParam<MonkeyScreen> {};

TEST_P(MonkeyTest, RandomKeysEndNormallyAndLeaveAValidModel) {
    const MonkeyScreen& screen = GetParam();
    const auto index = std::find_if(kScreens.begin(), kScreens.end(),
                                    [&](const auto& known) { return known.name == screen.name; }) -
                       kScreens.begin();
    const std::uint32_t base = BaseSeed() + 1000 * static_cast<std::uint32_t>(index);
    const fs::path root = fs::temp_directory_path() / "vorelin-monkey" /
                          (std::to_string(::getpid()) + "-" + std::string(screen.name));
    int keysRead = 0;
    int starts = 0;
    double slowest = 0;
    for (int s = 0; s < kSequencesPerScreen; ++s) {
        const std::uint32_t seed = base + static_cast<std::uint32_t>(s);
        const fs::path runRoot = root / std::to_string(seed);
        const fs::path dir = runRoot / "work";
        fs::remove_all(runRoot);
        fs::create_directories(dir);
        fs::copy_file(VORELIN_HELP_FILE, dir / "vorelin.hlp");
        for (const auto& entry : fs::directory_iterator(VORELIN_EXAMPLES_DIR)) {
            if (entry.path().extension() == ".mod")
                fs::copy_file(entry.path(), dir / entry.path().filename());
        }
        const auto start =
            ParseTextModel(kStartModels[static_cast<std::size_t>(s) % kStartModels.size()]);
        ASSERT_TRUE(start.model) << start.error;
        ASSERT_TRUE(SaveStructure(*start.model, dir / "vorelin.str"));

        // A sequence that leaves through "Выход" goes on in a new start of the program, as a
        // person would start it again, from the model it saved.
        const std::vector<std::string> sequence = RandomSequence(seed);
        const int wayKeys = static_cast<int>(ParseKeyScript(screen.way).steps.size());
        std::size_t next = 0;
        for (int launch = 1; next < sequence.size(); ++launch) {
            const std::string text = MonkeyScript(screen, seed, sequence, next);
            ASSERT_FALSE(ParseKeyScript(text).error) << text;
            const fs::path script = runRoot / ("monkey-" + std::to_string(launch) + ".keys");
            std::ofstream(script) << text;
            const fs::path log = runRoot / ("output-" + std::to_string(launch) + ".txt");
            // The model this start begins from, for replaying it.
            const fs::path before = runRoot / ("vorelin-" + std::to_string(launch) + ".str");
            fs::copy_file(dir / "vorelin.str", before, fs::copy_options::overwrite_existing);
            const ReplayOutcome outcome = RunReplayWithin(dir, script, log, kSequenceTimeLimit);
            slowest = std::max(slowest, outcome.seconds);
            const std::string replay =
                "seed " + std::to_string(seed) + " on " + std::string(screen.name) + ", start " +
                std::to_string(launch) + "; replay: cp " + before.string() + " " +
                (dir / "vorelin.str").string() + " && vorelin-replay --dir " + dir.string() + " " +
                script.string();
            ASSERT_TRUE(outcome.finished)
                << "still running after " << kSequenceTimeLimit.count() << " s, " << replay;
            ASSERT_EQ(outcome.exitCode, 0) << "signal " << outcome.signal << ", " << replay << "\n"
                                           << Slurp(log);
            SchemeModel saved;
            ASSERT_EQ(LoadStructure(saved, dir / "vorelin.str"), LoadStatus::Loaded) << replay;
            ASSERT_FALSE(fs::exists(dir / "vorelin.str.bad")) << replay;
            const int read =
                std::clamp(StepsRun(log) - wayKeys, 0, static_cast<int>(sequence.size() - next));
            ASSERT_GT(read, 0) << "no key read after the way in, " << replay;
            keysRead += read;
            next += static_cast<std::size_t>(read);
            ++starts;
        }
        fs::remove_all(runRoot);
    }
    fs::remove_all(root);
    std::cout << screen.name << ": " << kSequencesPerScreen << " sequences, " << keysRead
              << " random keys read in " << starts << " starts, slowest start " << slowest
              << " s\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, MonkeyTest, ::testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorelin
