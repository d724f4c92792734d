#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        // The usage a wrong command line gets on stderr, asked for: on stdout, and no error.
        vorelin::RunCli({}, std::cout, std::cout, false);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "vorelin-cli " VORELIN_VERSION "\n";
        return 0;
    }
    // The screens' messages follow VORELIN_LANG; everything else vorelin-cli says is English.
    std::string wrongCode;
    const auto language =
        vorelin::ChooseLanguage(std::nullopt, std::getenv("VORELIN_LANG"), wrongCode);
    if (!language) {
        std::cerr << "vorelin-cli: unknown language '" << wrongCode
                  << "' in VORELIN_LANG; the languages are " << vorelin::LanguageCodes() << '\n';
        return vorelin::kCliFileError;
    }
    return vorelin::RunCli(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1, *language);
}
