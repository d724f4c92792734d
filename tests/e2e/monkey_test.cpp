// The monkey: seeded random key sequences through every screen of the real program, run
// headless by vorelin-replay. After each sequence the program must have ended normally within
// its time bound, and vorelin.str must read back as a valid model. A failing sequence prints
// its seed and keeps its key script and working directory, so that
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
#include "tools/replay/key_script.h"

extern char** environ;

namespace vorelin {
namespace {

namespace fs = std::filesystem;

constexpr int kSequencesPerScreen = 11;
constexpr int kKeysPerSequence = 330;
constexpr int kKeysPerMark = 30;
// Far above what a sequence takes under the sanitizers on a slow machine (about a second):
// a sequence still running then has a screen that no longer reads its keys.
constexpr auto kSequenceTimeLimit = std::chrono::seconds(120);

struct MonkeyScreen {
    std::string_view name;
    // Keys from the title screen into the screen; the analyses need the model transformed
    // first (F6 in the model editor, Esc back to the menu).
    std::string_view way;
};

constexpr std::array<MonkeyScreen, 7> kScreens{{
    {"MainMenu", ""},
    {"ModelEditor", "Enter"},
    {"SchemeEditor", "Enter F1"},
    {"FrequencyScreen", "Enter F6 Esc Down Enter"},
    {"TransientScreen", "Enter F6 Esc Down Down Enter"},
    {"RootScreen", "Enter F6 Esc repeat 3 Down Enter"},
    {"StabilityScreen", "Enter F6 Esc repeat 4 Down Enter"},
}};

// The models a sequence starts from, as vorelin.str: ordinary ones and one with coefficients
// at the ends of what a file holds.
constexpr std::array<std::string_view, 3> kStartModels{
    "input A0\noutput C0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 2 den 3 1\n"
    "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline\n",
    "input A0\noutput D0\n"
    "block A0 B0 linear num 1 den 1 1\nblock B0 C0 linear num 1 den 2 1\n"
    "block C0 D0 linear num 1 den 5 1\nblock D0 D1 inverter\nblock D1 A1 longline\n"
    "block A1 A0 shortline\n",
    "input A0\noutput B0\nblock A0 B0 linear num 1e38 2.9e-39 den 1e-38 1 0 0 0 1e38\n",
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

// One random key (or typed text) in key script form, and how many keys it presses.
struct MonkeyKey {
    std::string token;
    int keys = 1;
};

MonkeyKey RandomKey(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    auto pick = [&random](const auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(random)];
    };
    if (kind < 32) {
        constexpr std::array<std::string_view, 4> kArrows{"Up", "Down", "Left", "Right"};
        return {std::string(pick(kArrows))};
    }
    if (kind < 44)
        return {"Enter"};
    if (kind < 50)
        return {"Esc"};
    if (kind < 52)
        return {"busy Esc"};
    if (kind < 66) {
        const int f = std::uniform_int_distribution<int>(1, 10)(random);
        return {"F" + std::to_string(f)};
    }
    if (kind < 70)
        return {std::string(pick(kKeyNames))};
    if (kind < 80) {
        constexpr std::string_view kChars = "0123456789+-.";
        return {"\"" + std::string(1, pick(kChars)) + "\""};
    }
    if (kind < 85) {
        constexpr std::array<std::string_view, 8> kLetters{"a", "x", "Z", "q", "я", "Ж", "!", "~"};
        return {"\"" + std::string(pick(kLetters)) + "\""};
    }
    const std::string_view number = pick(kTypedNumbers);
    return {"\"" + std::string(number) + "\" Enter", static_cast<int>(number.size()) + 1};
}

// A picture the script asks for after a number of its keys: when it is there, the program read
// them all (a sequence that leaves through "Выход" reads no further).
struct Mark {
    std::string picture;
    int keysBefore = 0;
};

struct MonkeySequence {
    std::string script;
    int keys = 0;  // the random keys, the way into the screen not counted
    std::vector<Mark> marks;
};

// The keys of the sequence the program read, as far as its marks tell.
int KeysRead(const MonkeySequence& sequence, const fs::path& dir) {
    int read = 0;
    for (const Mark& mark : sequence.marks) {
        if (fs::exists(dir / mark.picture))
            read = mark.keysBefore;
    }
    return read;
}

MonkeySequence RandomSequence(const MonkeyScreen& screen, std::uint32_t seed) {
    std::mt19937 random(seed);
    MonkeySequence sequence;
    std::ostringstream script;
    script << "# monkey seed " << seed << " on " << screen.name << "\n" << screen.way << "\n";
    int onLine = 0;
    while (sequence.keys < kKeysPerSequence) {
        const MonkeyKey key = RandomKey(random);
        script << key.token << (++onLine % 16 == 0 ? "\n" : " ");
        sequence.keys += key.keys;
        if (sequence.keys / kKeysPerMark > static_cast<int>(sequence.marks.size())) {
            // Taken when the program next waits for a key: the keys up to here were read.
            const std::string mark = "mark" + std::to_string(sequence.marks.size()) + ".png";
            script << "shot " << mark << "\n";
            sequence.marks.push_back({mark, sequence.keys});
            onLine = 0;
        }
    }
    script << "\nshot mark-end.png\n";
    sequence.marks.push_back({"mark-end.png", sequence.keys});
    sequence.script = script.str();
    return sequence;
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
    std::vector<std::string> args = {VORELIN_REPLAY_BINARY, "--dir", dir.string(), script.string()};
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

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonkeyTest : public ::testing::TestWithParam<MonkeyScreen> {};

TEST_P(MonkeyTest, RandomKeysEndNormallyAndLeaveAValidModel) {
    const MonkeyScreen& screen = GetParam();
    const std::uint32_t base =
        BaseSeed() + 1000 * static_cast<std::uint32_t>(&screen - kScreens.data());
    const fs::path root = fs::temp_directory_path() / "vorelin-monkey" /
                          (std::to_string(::getpid()) + "-" + std::string(screen.name));
    int keys = 0;
    int keysRead = 0;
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

        const MonkeySequence sequence = RandomSequence(screen, seed);
        ASSERT_FALSE(ParseKeyScript(sequence.script).error) << sequence.script;
        const fs::path script = runRoot / "monkey.keys";
        std::ofstream(script) << sequence.script;
        const fs::path log = runRoot / "output.txt";

        const ReplayOutcome outcome = RunReplayWithin(dir, script, log, kSequenceTimeLimit);
        keys += sequence.keys;
        keysRead += KeysRead(sequence, dir);
        slowest = std::max(slowest, outcome.seconds);
        const std::string replay = "seed " + std::to_string(seed) + " on " +
                                   std::string(screen.name) + "; replay: vorelin-replay --dir " +
                                   dir.string() + " " + script.string();
        ASSERT_TRUE(outcome.finished)
            << "still running after " << kSequenceTimeLimit.count() << " s, " << replay;
        ASSERT_EQ(outcome.exitCode, 0) << "signal " << outcome.signal << ", " << replay << "\n"
                                       << Slurp(log);
        SchemeModel saved;
        ASSERT_EQ(LoadStructure(saved, dir / "vorelin.str"), LoadStatus::Loaded) << replay;
        ASSERT_FALSE(fs::exists(dir / "vorelin.str.bad")) << replay;
        fs::remove_all(runRoot);
    }
    fs::remove_all(root);
    // A sequence may leave through "Выход" before its end; most must go the whole way.
    EXPECT_GE(keysRead, keys / 2);
    std::cout << screen.name << ": " << kSequencesPerScreen << " sequences, " << keys
              << " random keys, " << keysRead << " of them read, slowest sequence " << slowest
              << " s\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, MonkeyTest, ::testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorelin
