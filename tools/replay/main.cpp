// vorelin-replay [--dir DIR] [--lang CODE] SCRIPT: runs the whole program headless in the working
// directory DIR (default: the current one) with its keys taken from SCRIPT. When the script runs
// out the program is asked to quit, saves its model and ends.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/program.h"
#include "app/share_folder.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "tools/replay/key_script.h"

namespace {

// Covers more than a wrong command line: an unknown language, a missing working directory and an
// unreadable or faulty script end with it too.
constexpr int kUsageError = 2;
constexpr int kShotFailed = 1;

void PrintUsage(std::ostream& out) {
    out << "usage: vorelin-replay [--dir DIR] [--report] [--lang CODE] SCRIPT\n"
           "Runs vorelin headless in DIR (default: the current directory) with the keys of\n"
           "SCRIPT: key names (Up Down Left Right PgUp PgDn F1..F10 Enter Esc Backspace Space),\n"
           "\"text\", shot FILE.png, repeat N KEY, busy KEY, and the mouse: move X Y,\n"
           "click X Y, rclick X Y (X 0..639, Y 0..349), wheel N; # starts a comment.\n"
           "--report prints \"steps run R of T\" at the end: how far the program got in the\n"
           "script (a session left through the menu's exit ends before its script does).\n"
           "--lang CODE (ru, en; else VORELIN_LANG, else ru) is the language of the texts.\n";
}

}  // namespace

// Checks everything that can be checked before the program starts: the words, the language, the
// directory and the whole script. A mistake in the script's last line therefore stops the run
// before its first key is pressed.
int main(int argc, char** argv) {
    std::filesystem::path workDir = ".";
    std::filesystem::path scriptPath;
    bool report = false;
    std::optional<std::string_view> languageCode;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--version") {
            std::cout << "vorelin-replay " VORELIN_VERSION "\n";
            return 0;
        }
        // When --dir or --lang is the last word it has no value, so it falls through the chain to
        // the usage error. A second --lang ends there too, while a second --dir replaces the
        // first.
        if (arg == "--dir" && i + 1 < argc) {
            workDir = argv[++i];
        } else if (arg == "--report") {
            report = true;
        } else if (arg == "--lang" && i + 1 < argc && !languageCode) {
            languageCode = argv[++i];
        } else if (scriptPath.empty() && !arg.starts_with("--")) {
            scriptPath = arg;
        } else {
            PrintUsage(std::cerr);
            return kUsageError;
        }
    }
    if (scriptPath.empty()) {
        PrintUsage(std::cerr);
        return kUsageError;
    }
    const auto language = vorelin::ProgramLanguage("vorelin-replay", languageCode, std::cerr);
    if (!language)
        return kUsageError;
    std::error_code error;
    if (!std::filesystem::is_directory(workDir, error)) {
        std::cerr << "vorelin-replay: " << workDir.string() << " is not a directory\n";
        return kUsageError;
    }
    // The script's path is taken from the current directory, not from workDir; QueueScript
    // resolves only the relative paths of the shots against workDir.
    std::ifstream scriptFile(scriptPath, std::ios::binary);
    if (!scriptFile) {
        std::cerr << "vorelin-replay: cannot read " << scriptPath.string() << "\n";
        return kUsageError;
    }
    const std::string scriptText{std::istreambuf_iterator<char>(scriptFile),
                                 std::istreambuf_iterator<char>()};
    const vorelin::ParsedScript script = vorelin::ParseKeyScript(scriptText);
    if (script.error) {
        std::cerr << "vorelin-replay: " << scriptPath.string() << ":" << script.error->line << ": "
                  << script.error->message << "\n";
        return kUsageError;
    }

    // The host is built on the kernel, so the kernel is declared first and destroyed last.
    vorelin::GraphicsKernel kernel;
    vorelin::HeadlessHost host(kernel);
    // A computation left running when the script ends stops, as when a window is closed.
    host.SeeTheEndOfTheScriptWhileBusy();
    // The steps must be queued before RunProgram, which returns only when the session is over.
    vorelin::QueueScript(host, script.steps, workDir);
    const int status =
        vorelin::RunProgram(kernel, host, workDir, vorelin::InstalledShareFolder(), *language);
    if (report) {
        // With 10 steps and 3 left in the host this prints "steps run 7 of 10".
        std::cout << "steps run " << script.steps.size() - host.ScriptLeft() << " of "
                  << script.steps.size() << "\n";
    }
    for (const auto& shot : host.ShotsFailed()) {
        std::cerr << "vorelin-replay: could not write " << shot.string() << "\n";
    }
    // The program's own failure status takes precedence; failed pictures change the exit status
    // only when it would otherwise be 0.
    if (status == 0 && !host.ShotsFailed().empty())
        return kShotFailed;
    return status;
}
