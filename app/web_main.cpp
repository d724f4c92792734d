// vorelin in a web page: the whole program with the page as its host. Its files live in the
// browser's storage, mounted at kWorkDir by the page before the program starts; the help file
// and the example models come with the page in kShareDir. Leaving through "Выход" saves the
// model as always; the page then waits for a key and starts the program again. The page's
// address chooses the language (vorelin.html?lang=en), which the page hands on as --lang CODE;
// a code the program does not know is said on the console and the texts stay Russian.

#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/program.h"
#include "graphics/kernel.h"
#include "host/web/web_host.h"

namespace {

constexpr char kWorkDir[] = "/home/vorelin";
constexpr char kShareDir[] = "/share/vorelin";

}  // namespace

int main(int argc, char** argv) {
    // Emscripten starts with every permission masked, so new files would be made unreadable
    // (and stay so in the browser's storage); a desktop session's mask instead.
    ::umask(022);
    std::optional<std::string_view> languageCode;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--lang" && !languageCode)
            languageCode = argv[++i];
    }
    const vorelin::Language language = vorelin::ProgramLanguage("vorelin", languageCode, std::cerr)
                                           .value_or(vorelin::Language::Russian);
    vorelin::GraphicsKernel kernel;
    auto host = vorelin::CreateWebHost(kernel, kWorkDir, language);
    for (;;) {
        vorelin::RunProgram(kernel, *host, kWorkDir, kShareDir, language);
        vorelin::KeepWebFiles();
        host->ReadKey();
    }
}
