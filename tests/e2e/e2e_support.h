#pragma once

// Support for end-to-end tests: each test gets a fresh working directory, runs the real
// vorelin-replay binary on a key script in it, and then looks at the pictures (PNG shots) and
// files the program left there, as a person would.
//
//   e2e::Workspace ws;
//   ws.InstallHelpFile();
//   const e2e::RunResult run = ws.Run("shot title.png  Down Enter  shot refused.png  Esc");
//   ASSERT_EQ(run.exitCode, 0) << run.err;
//   const DisplayFrame title = ws.Shot("title.png");
//   EXPECT_TRUE(e2e::TextShownAt(title, 240, 68, "<< В О Р Е Л И Н >>"_cp866, 14));

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/display.h"

namespace vorelin::e2e {

// From the main menu, with one model in the library: F3 and Enter load it, F6 transforms it and
// Esc leaves the result window for the main menu.
inline constexpr char kLoadAndTransform[] = "Enter F3 Enter F6 Esc\n";

struct RunResult {
    int exitCode = -1;  // -1 when the binary could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs vorelin-replay with the given arguments and collects its output.
RunResult RunReplay(const std::vector<std::string>& args);
// The same with another program (an installed vorelin-replay, vorelin-cli, ...).
RunResult RunBinary(const std::string& binary, const std::vector<std::string>& args);

// A temporary directory for one test, removed with the object (kept when the environment
// variable VORELIN_KEEP_E2E is set, for looking at the shots by hand).
class Workspace {
  public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The program's working directory.
    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path PathOf(std::string_view name) const { return dir_ / name; }

    // Copies the built help file, or the built example models (*.mod), into the directory.
    void InstallHelpFile() const;
    void InstallExampleModels() const;
    // Saves a scheme written as text (core/text_model.h) as model.mod; fails the current test
    // when the text is no scheme.
    void InstallTextModel(std::string_view textModel) const;

    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::optional<std::string> ReadFile(std::string_view name) const;
    bool Exists(std::string_view name) const;

    // Writes the script beside (not into) the working directory and runs the program on it.
    RunResult Run(std::string_view script) const;
    // The same with another vorelin-replay binary.
    RunResult RunWith(const std::string& replayBinary, std::string_view script) const;

    // The colour indexes of a shot the program wrote into the directory. Fails the current test
    // (and gives a black 640 x 350 picture) when the file is missing or not a picture.
    DisplayFrame Shot(std::string_view name) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path dir_;
};

// Colour index of a pixel.
int ColourAt(const DisplayFrame& frame, int x, int y);

struct PixelRect {
    int x1, y1, x2, y2;  // inclusive
};

// How many pixels of the rectangle have the colour.
int CountColour(const DisplayFrame& frame, PixelRect rect, int colour);
// How many pixels differ between two pictures (of equal size), in all or within a rectangle.
int CountDifferences(const DisplayFrame& a, const DisplayFrame& b);
int CountDifferences(const DisplayFrame& a, const DisplayFrame& b, PixelRect rect);
// Expects the shots of these names to be the same pictures in both workspaces, each failure
// naming its shot (the keys' and the mouse's way to one screen, say).
void ExpectSameShots(const Workspace& a, const Workspace& b,
                     std::initializer_list<const char*> shots);

// Whether the code page 866 text is shown at (x, y) in the colour: every glyph pixel of its
// 8 x 14 cells has that colour and no other pixel of the cells has it. The glyphs come from the
// program's own kernel font.
bool TextShownAt(const DisplayFrame& frame, int x, int y, std::string_view cp866Text, int colour);

}  // namespace vorelin::e2e
