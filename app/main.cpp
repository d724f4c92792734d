// vorelin [--lang CODE]: the program in a desktop window. It takes no other arguments but
// --help and --version; its files live in the current directory, and an installed program
// brings its help files and example models along. The texts are Russian unless --lang or the
// environment's VORELIN_LANG asks for another language.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/program.h"
#include "app/share_folder.h"
#include "graphics/kernel.h"
#include "host/desktop/desktop_host.h"

namespace {

constexpr char kUsage[] =
    "usage: vorelin [--help | --version] [--lang CODE]\n"
    "Opens the program in a window, with its files (vorelin.str, the *.mod and *.mac\n"
    "libraries, prn) in the current directory. Without a display run it headless with\n"
    "vorelin-replay; vorelin-cli works on the same files from the command line.\n"
    "--lang CODE (ru, en; else VORELIN_LANG, else ru) is the language of the texts.\n";

}  // namespace

int main(int argc, char** argv) {
    // Any other argument but --lang CODE is ignored, as ever.
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arg == "--version") {
        std::puts("vorelin " VORELIN_VERSION);
        return 0;
    }
    std::optional<std::string_view> languageCode;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--lang" && !languageCode)
            languageCode = argv[++i];
    }
    const auto language = vorelin::ProgramLanguage("vorelin", languageCode, std::cerr);
    if (!language)
        return 2;
    vorelin::GraphicsKernel kernel;
    std::string error;
    auto host = vorelin::CreateDesktopHost(kernel, error);
    if (!host) {
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
            error.pop_back();
        if (error.empty())
            error = "vorelin: cannot open a window; run the program headless with vorelin-replay";
        // The host's text names the program already.
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::error_code cwdError;
    std::filesystem::path workDir = std::filesystem::current_path(cwdError);
    if (cwdError)
        workDir = ".";
    return vorelin::RunProgram(kernel, *host, workDir, vorelin::InstalledShareFolder(), *language);
}
