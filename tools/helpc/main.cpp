// vorelin-helpc SOURCE OUTPUT: compiles the UTF-8 help source into the help file.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/helpc/help_compiler.h"

// Status 2 stands for wrong arguments or an unreadable source, 1 for an error in the source or a
// failed write. The source is compiled before the output is opened, so a source with errors leaves
// an existing help file as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorelin-helpc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vorelin-helpc: cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const vorelin::CompiledHelp help = vorelin::CompileHelp(source);
    if (help.error) {
        std::cerr << argv[1] << ":" << help.error->line << ": " << help.error->message << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (const vorelin::HelpRecord& record : help.records)
        out.write(record.data(), record.size());
    // Closing flushes what is still buffered, so the test after it catches a late write error too.
    out.close();
    if (!out) {
        std::cerr << "vorelin-helpc: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
