// vorelin in a web page: the whole program with the page as its host. Its files live in the
// browser's storage, mounted at kWorkDir by the page before the program starts; the help file
// and the example models come with the page in kShareDir. Leaving through "Выход" saves the
// model as always; the page then waits for a key and starts the program again.

#include <sys/stat.h>

#include <filesystem>

#include "app/program.h"
#include "graphics/kernel.h"
#include "host/web/web_host.h"

namespace {

constexpr char kWorkDir[] = "/home/vorelin";
constexpr char kShareDir[] = "/share/vorelin";

}  // namespace

int main() {
    // Emscripten starts with every permission masked, so new files would be made unreadable
    // (and stay so in the browser's storage); a desktop session's mask instead.
    ::umask(022);
    vorelin::GraphicsKernel kernel;
    auto host = vorelin::CreateWebHost(kernel, kWorkDir);
    for (;;) {
        vorelin::RunProgram(kernel, *host, kWorkDir, kShareDir);
        vorelin::KeepWebFiles();
        host->ReadKey();
    }
}
