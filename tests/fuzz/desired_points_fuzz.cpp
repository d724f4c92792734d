// Fuzz target: the desired-points file of vorelin-cli fit, read for a one-block model and a
// search of a few steps. Whatever the file holds, the command ends with a status it documents.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/structure_file.h"
#include "core/text_model.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/cli/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorelin::fuzz::ScratchFile model("fit-model.mod");
    static const vorelin::fuzz::ScratchFile points("fit-points");
    // The initializer runs on the first input only, so later inputs reuse the same model file. It
    // names both statics above, which must therefore stay declared before it. A failed parse or
    // save gives false and stops the run at the check below.
    static const bool modelWritten = [] {
        const auto parsed =
            vorelin::ParseTextModel("input A0\noutput B0\nblock A0 B0 linear num 1 den 1 1\n");
        return parsed.model && vorelin::SaveStructure(*parsed.model, model.Path());
    }();
    FUZZ_CHECK(modelWritten);
    points.Write({data, size});

    // Everything but the contents of the desired-points file is fixed, so a failing input
    // reproduces from its bytes alone.
    const std::vector<std::string> args = {"fit",       model.Path().string(),
                                           "--target",  "freq:4:0:10",
                                           "--coef",    "1:num:0:0.1:10:0.5",
                                           "--method",  "simplex",
                                           "--steps",   "5",
                                           "--desired", points.Path().string()};
    std::ostringstream out;
    std::ostringstream err;
    const int status = vorelin::RunCli(args, out, err);
    FUZZ_CHECK(status == vorelin::kCliOk || status == vorelin::kCliRefused ||
               status == vorelin::kCliFileError);
    FUZZ_CHECK(status == vorelin::kCliOk || !err.str().empty());
    if (status == vorelin::kCliOk) {
        // The search covers the whole output as plain text, so a successful run must not print
        // even a harmless word holding these letters: "info" would fail the check for "inf".
        FUZZ_CHECK(out.str().find("nan") == std::string::npos);
        FUZZ_CHECK(out.str().find("inf") == std::string::npos);
    }
    return 0;
}
