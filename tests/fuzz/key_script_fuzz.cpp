// Fuzz target: the key script of scripted runs. A script either is refused with a line inside
// it or gives steps that are each one key, a busy key or a picture.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vorelin::ParsedScript script = vorelin::ParseKeyScript(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (script.error) {
        FUZZ_CHECK(script.steps.empty());
        FUZZ_CHECK(script.error->line >= 1 && script.error->line <= lines);
        FUZZ_CHECK(!script.error->message.empty());
        return 0;
    }
    for (const vorelin::ScriptStep& step : script.steps) {
        if (step.kind == vorelin::ScriptStepKind::Shot) {
            FUZZ_CHECK(step.bytes.empty() && !step.shot.empty());
            continue;
        }
        if (step.kind == vorelin::ScriptStepKind::Pointer) {
            FUZZ_CHECK(step.pointer.x >= 0 && step.pointer.x < 640);
            FUZZ_CHECK(step.pointer.y >= 0 && step.pointer.y < 350);
            FUZZ_CHECK(step.pointer.notches >= -100 && step.pointer.notches <= 100);
            continue;
        }
        const bool plain = step.bytes.size() == 1 && step.bytes[0] != 0;
        const bool extended = step.bytes.size() == 2 && step.bytes[0] == 0;
        FUZZ_CHECK(plain || extended);
    }
    return 0;
}
