// Fuzz target: a macro file loaded into a macro block, the first and the last block slot.

#include <cmath>
#include <cstdint>

#include "core/library_files.h"
#include "core/record_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using vorelin::SchemeModel;

// Each row is filled with its own number, row 3 with 3s, so a load that copies or shifts one row
// into another shows up in the comparison.
SchemeModel FilledModel() {
    SchemeModel model;
    for (int row = 1; row <= vorelin::kCoefRows; ++row) {
        for (double& c : model.Coef[row])
            c = row;
    }
    return model;
}

void LoadInto(int block, const std::filesystem::path& path, std::size_t size) {
    const SchemeModel before = FilledModel();
    SchemeModel model = before;
    const vorelin::LoadStatus status = vorelin::LoadMacroIntoBlock(model, block, path);
    // Extra whole records are accepted, while one stray byte after them makes the file incomplete.
    // The check below works both ways: a complete file must load and any other must be refused.
    const bool complete =
        size >= static_cast<std::size_t>(vorelin::kMacroRecordCount) * vorelin::kRecordBytes &&
        size % vorelin::kRecordBytes == 0;
    FUZZ_CHECK((status == vorelin::LoadStatus::Loaded) == complete);
    for (int row = 1; row <= vorelin::kCoefRows; ++row) {
        // Only the block's two rows may change, and only on success; after a refusal these too
        // must equal the copy taken before.
        const bool ours =
            row == vorelin::NumeratorRow(block) || row == vorelin::DenominatorRow(block);
        if (!ours || status != vorelin::LoadStatus::Loaded) {
            FUZZ_CHECK(model.Coef[row] == before.Coef[row]);
            continue;
        }
        for (const double c : model.Coef[row])
            FUZZ_CHECK(std::isfinite(c));
    }
    FUZZ_CHECK(model.Blocks == before.Blocks && model.BlockCount == before.BlockCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorelin::fuzz::ScratchFile input("macro");
    const auto& path = input.Write({data, size});
    LoadInto(1, path, size);
    LoadInto(vorelin::kMaxBlocks, path, size);
    return 0;
}
