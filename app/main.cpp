// vorelin: the program in a desktop window. It takes no arguments; its files live in the
// current directory, and an installed program brings its help file and example models along.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/program.h"
#include "app/share_folder.h"
#include "graphics/kernel.h"
#include "host/desktop/desktop_host.h"

int main() {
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
