// Fuzz target: a structure or model file read at start-up or from the model library, then, when
// it is read, the editors' checks and the transformation on the model it gives.

#include <cstdint>
#include <span>
#include <vector>

#include "core/real6.h"
#include "core/record_file.h"
#include "core/scheme_checks.h"
#include "core/structure_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "transform/transform_scheme.h"

namespace {

using vorelin::SchemeModel;

// A model as the editor leaves it before a load: something in every place a load may change.
SchemeModel FilledModel() {
    SchemeModel model;
    model.BlockCount = 1;
    model.InputNode = 1;
    model.OutputNode = 2;
    model.Blocks[1] = {1, 2, vorelin::BlockKind::Linear};
    for (int row = 1; row <= vorelin::kCoefRows; ++row) {
        for (double& c : model.Coef[row])
            c = row;
    }
    return model;
}

// Large schemes take the transformation most of a second under the sanitizers; the fuzzer
// spends its time on the file and on schemes of a size it can try thousands of.
constexpr int kMaxBlocksTransformed = 25;

void CheckTransformation(const SchemeModel& model) {
    if (model.BlockCount > kMaxBlocksTransformed ||
        vorelin::CheckSchemeForExit(model).message != vorelin::MessageId::None ||
        vorelin::FirstLinearBlockWithZeroRow(model) != 0) {
        return;
    }
    const vorelin::TransformResult result = vorelin::TransformScheme(model);
    if (result.status != vorelin::TransformStatus::Ok)
        return;
    FUZZ_CHECK(result.tf.NumDeg >= 0 && result.tf.NumDeg <= vorelin::kMaxDegree);
    FUZZ_CHECK(result.tf.DenDeg >= 0 && result.tf.DenDeg <= vorelin::kMaxDegree);
    FUZZ_CHECK(result.TransformCycles <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorelin::fuzz::ScratchFile input("structure-in");
    const auto& path = input.Write({data, size});

    const SchemeModel before = FilledModel();
    SchemeModel model = before;
    const vorelin::LoadStatus status = vorelin::LoadStructure(model, path);
    if (status != vorelin::LoadStatus::Loaded) {
        FUZZ_CHECK(model == before);
        return 0;
    }
    FUZZ_CHECK(model.BlockCount >= 0 && model.BlockCount <= vorelin::kMaxBlocks);
    FUZZ_CHECK(size == static_cast<std::size_t>(vorelin::kRecordBytes) *
                           vorelin::StructureRecordCount(model.BlockCount));

    // What is read saves and reads back to the same model: the records it would write, each
    // through its Real6 bytes, give it again.
    std::vector<double> records = vorelin::StructureRecords(model);
    for (double& r : records)
        r = vorelin::FromReal6(vorelin::ToReal6(r));
    SchemeModel again = before;
    FUZZ_CHECK(vorelin::ApplyStructureRecords(again, records) == vorelin::LoadStatus::Loaded);
    FUZZ_CHECK(again == model);

    CheckTransformation(model);
    return 0;
}
