// vorelin: the program in a desktop window. It takes no arguments but --help and --version;
// its files live in the current directory, and an installed program brings its help file and
// example models along.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/program.h"
#include "app/share_folder.h"
#include "graphics/kernel.h"
#include "host/desktop/desktop_host.h"

namespace {

constexpr char kUsage[] =
    "usage: vorelin [--help | --version]\n"
    "Opens the program in a window, with its files (vorelin.str, the *.mod and *.mac\n"
    "libraries, prn) in the current directory. Without a display run it headless with\n"
    "vorelin-replay; vorelin-cli works on the same files from the command line.\n";

}  // namespace

int main(int argc, char** argv) {
    // Any other argument is ignored, as ever.
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arg == "--version") {
        std::puts("vorelin " VORELIN_VERSION);
        return 0;
    }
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
    return vorelin::RunProgram(kernel, *host, workDir, vorelin::InstalledShareFolder());
}
