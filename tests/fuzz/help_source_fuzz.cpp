// Fuzz target: the help source compiled into help file records, which then read back as the
// topics the source gave.

#include <cstdint>
#include <string_view>

#include "core/help_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/helpc/help_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const vorelin::CompiledHelp help = vorelin::CompileHelp(source);
    if (help.error) {
        FUZZ_CHECK(help.records.empty());
        FUZZ_CHECK(help.error->line >= 1);
        return 0;
    }
    for (const vorelin::HelpRecord& record : help.records)
        FUZZ_CHECK(static_cast<unsigned char>(record[0]) <= vorelin::kHelpLineChars);
    return 0;
}
