/*
 * Runs a program as a child process in a throwaway directory, then examines the files and pictures
 * it left there. A Workspace owns a root directory with the program's working directory inside it.
 * Run passes through RunWith, which stores the key script, to RunBinary, which starts the child,
 * waits for it and gathers its exit code and output. Install the files before Run and call Shot or
 * ReadFile after it. The pixel helpers read pictures through ColourAt, so coordinates outside a
 * frame are harmless.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/structure_file.h"
#include "core/text_model.h"
#include "graphics/kernel.h"
#include "host/png_reader.h"
#include "tests/support/file_contents.h"

// POSIX leaves this declaration to the program; RunBinary passes it on so the child inherits the
// test's environment.
extern char** environ;

namespace vorelin::e2e {

namespace {

namespace fs = std::filesystem;

constexpr auto& Slurp = testing::FileContents;

// The process id keeps test processes running side by side apart and the counter keeps calls
// within one apart: 4711-0, then 4711-1. Process ids get reused, hence the removal of any leftover
// directory first.
fs::path FreshRoot() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path() / "vorelin-e2e";
    fs::create_directories(base);
    const std::string name = std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fs::path root = base / name;
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

DisplayFrame BlankFrame() {
    DisplayFrame frame;
    frame.width = 640;
    frame.height = 350;
    frame.pixels.assign(640 * 350, 0);
    return frame;
}

bool Inside(const DisplayFrame& frame, int x, int y) {
    return x >= 0 && y >= 0 && x < frame.width && y < frame.height;
}

}  // namespace

RunResult RunReplay(const std::vector<std::string>& args) {
    return RunBinary(VORELIN_REPLAY_BINARY, args);
}

// Output goes to files instead of pipes, so the child cannot stall on a full pipe while this waits
// for it. The files have a directory of their own, apart from any workspace.
RunResult RunBinary(const std::string& binary, const std::vector<std::string>& args) {
    RunResult result;
    const fs::path outputs = FreshRoot();
    const std::string outPath = (outputs / "stdout").string();
    const std::string errPath = (outputs / "stderr").string();

    std::vector<std::string> argvStrings = {binary};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // These pointers reach into argvStrings, which must be complete by now: growing it later could
    // move the strings.
    std::vector<char*> argv;
    for (std::string& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the binary must be given as a path. It returns an error
    // number, 0 meaning success.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // A child ended by a signal has no exit status, so exitCode keeps its -1.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
    } else {
        result.err = "cannot start " + argvStrings[0];
    }
    result.out = Slurp(outPath);
    // Appended, so a "cannot start" message stays in front.
    result.err += Slurp(errPath);
    std::error_code ignored;
    fs::remove_all(outputs, ignored);
    return result;
}

// dir_ is built from root_, so root_ must stay declared first in the class.
Workspace::Workspace() : root_(FreshRoot()), dir_(root_ / "work") {
    fs::create_directories(dir_);
}

Workspace::~Workspace() {
    // Only the variable's presence counts; an empty value keeps the directory too.
    if (std::getenv("VORELIN_KEEP_E2E") != nullptr)
        return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Workspace::InstallHelpFile() const {
    fs::copy_file(VORELIN_HELP_FILE, dir_ / "vorelin.hlp", fs::copy_options::overwrite_existing);
}

void Workspace::InstallTextModel(std::string_view textModel) const {
    const TextModelResult parsed = ParseTextModel(textModel);
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_TRUE(parsed.model) << parsed.error;
    ASSERT_TRUE(SaveStructure(*parsed.model, dir_ / "model.mod"));
}

void Workspace::InstallExampleModels() const {
    for (const auto& entry : fs::directory_iterator(VORELIN_EXAMPLES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".mod") {
            fs::copy_file(entry.path(), dir_ / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

void Workspace::WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> Workspace::ReadFile(std::string_view name) const {
    if (!Exists(name))
        return std::nullopt;
    return Slurp(dir_ / name);
}

// A directory of that name, or an error while looking, counts as absent.
bool Workspace::Exists(std::string_view name) const {
    std::error_code ignored;
    return fs::is_regular_file(dir_ / name, ignored);
}

RunResult Workspace::Run(std::string_view script) const {
    return RunWith(VORELIN_REPLAY_BINARY, script);
}

RunResult Workspace::RunWith(const std::string& replayBinary, std::string_view script) const {
    const fs::path scriptPath = root_ / "script.txt";
    {
        // The inner scope closes the stream, so the whole script is on disk before the program
        // starts. A later run replaces the script but finds the working directory as the previous
        // run left it.
        std::ofstream out(scriptPath, std::ios::binary | std::ios::trunc);
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
    }
    return RunBinary(replayBinary, {"--dir", dir_.string(), scriptPath.string()});
}

DisplayFrame Workspace::Shot(std::string_view name) const {
    std::optional<DisplayFrame> frame = ReadDisplayPng(dir_ / name);
    if (!frame || frame->width != 640 || frame->height != 350) {
        // ADD_FAILURE records the failure without returning, which an ASSERT could not do in a
        // function with a result. The blank frame lets the caller go on reading pixels.
        ADD_FAILURE() << "no 640 x 350 picture " << (dir_ / name).string();
        return BlankFrame();
    }
    return *frame;
}

// Outside the frame the answer is -1, which equals no colour index.
int ColourAt(const DisplayFrame& frame, int x, int y) {
    return Inside(frame, x, y) ? IndexAt(frame, x, y) : -1;
}

int CountColour(const DisplayFrame& frame, PixelRect rect, int colour) {
    int count = 0;
    for (int y = rect.y1; y <= rect.y2; ++y) {
        for (int x = rect.x1; x <= rect.x2; ++x)
            count += ColourAt(frame, x, y) == colour;
    }
    return count;
}

int CountDifferences(const DisplayFrame& a, const DisplayFrame& b) {
    // The rectangle is inclusive, hence the -1: a 640 x 350 picture gives 0..639 and 0..349.
    return CountDifferences(a, b, {0, 0, a.width - 1, a.height - 1});
}

int CountDifferences(const DisplayFrame& a, const DisplayFrame& b, PixelRect rect) {
    // Pictures of unequal size count as wholly different, whatever the rectangle.
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height;
    int count = 0;
    for (int y = rect.y1; y <= rect.y2; ++y) {
        for (int x = rect.x1; x <= rect.x2; ++x)
            count += ColourAt(a, x, y) != ColourAt(b, x, y);
    }
    return count;
}

bool TextShownAt(const DisplayFrame& frame, int x, int y, std::string_view cp866Text, int colour) {
    // The glyphs, drawn white on black by a kernel of our own.
    GraphicsKernel reference;
    OpenGraphics(reference, 1);
    SetBackground(reference, 0);
    SetColor(reference, 15);
    // 79 characters take 632 of the 640 pixels in a row; anything beyond them is not compared.
    const std::string_view text = cp866Text.substr(0, 79);
    MoveTo(reference, 0, 0);
    OutText(reference, text);
    const int width = 8 * static_cast<int>(text.size());
    for (int dy = 0; dy < 14; ++dy) {
        for (int dx = 0; dx < width; ++dx) {
            const bool glyph = reference.PagePixel(0, dx, dy) == 15;
            const bool shown = ColourAt(frame, x + dx, y + dy) == colour;
            // Fails both ways: a glyph pixel lacking the colour, or a background pixel having it.
            // Empty text has width 0 and counts as shown.
            if (glyph != shown)
                return false;
        }
    }
    return true;
}

void ExpectSameShots(const Workspace& a, const Workspace& b,
                     std::initializer_list<const char*> shots) {
    // A shot missing from both workspaces compares equal as two blank frames, but Shot has already
    // failed the test by then.
    for (const char* shot : shots)
        EXPECT_EQ(CountDifferences(a.Shot(shot), b.Shot(shot)), 0) << shot;
}

}  // namespace vorelin::e2e
