// Fuzz target: the text model format. Whatever parses formats back into text that parses to a
// model with the same structure file.

#include <cstdint>
#include <string_view>

#include "core/real6.h"
#include "core/structure_file.h"
#include "core/text_model.h"
#include "tests/fuzz/fuzz_support.h"

// The bytes are parsed as text where they lie, without a copy. A failed parse must report a line
// number of at least 1 and a message. A good one must survive being formatted, parsed and
// formatted again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vorelin::TextModelResult parsed = vorelin::ParseTextModel(text);
    if (!parsed.model) {
        FUZZ_CHECK(parsed.errorLine >= 1 && !parsed.error.empty());
        return 0;
    }
    const vorelin::SchemeModel& model = *parsed.model;
    FUZZ_CHECK(model.BlockCount >= 0 && model.BlockCount <= vorelin::kMaxBlocks);

    const std::string formatted = vorelin::FormatTextModel(model);
    const vorelin::TextModelResult again = vorelin::ParseTextModel(formatted);
    FUZZ_CHECK(again.model.has_value());
    // The input may be spelled otherwise than the formatter spells it, so the two formatted texts
    // are compared, not input with output.
    FUZZ_CHECK(vorelin::FormatTextModel(*again.model) == formatted);

    std::vector<double> records = vorelin::StructureRecords(model);
    std::vector<double> recordsAgain = vorelin::StructureRecords(*again.model);
    // Both lists are rounded to Real6 first, so the exact comparison ignores differences below
    // that precision.
    for (double& r : records)
        r = vorelin::RoundToReal6(r);
    for (double& r : recordsAgain)
        r = vorelin::RoundToReal6(r);
    FUZZ_CHECK(records == recordsAgain);
    return 0;
}
