// Fuzz target: the printer stream renderer. Any bytes lay out as paper whose marks come in the
// order printed, cut into sheets in order, the first of which is drawn.

#include <cstdint>
#include <span>

#include "host/printer_paper.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorelin::PrintedPaper paper = vorelin::LayOutPaper({data, size});
    FUZZ_CHECK(paper.length >= 0);
    std::int64_t previous = 0;
    for (const vorelin::PaperMark& mark : paper.marks) {
        FUZZ_CHECK(mark.y >= previous);
        FUZZ_CHECK(mark.y <= paper.length);
        previous = mark.y;
    }
    const auto sheets = vorelin::CutIntoSheets(paper);
    std::int64_t reached = 0;
    for (const vorelin::PaperSlice& slice : sheets) {
        FUZZ_CHECK(slice.from >= reached && slice.to >= slice.from);
        reached = slice.to;
    }
    if (!sheets.empty()) {
        const vorelin::PaperBitmap sheet = vorelin::DrawSheet(paper, sheets.front());
        FUZZ_CHECK(sheet.width == vorelin::kPaperWidth && sheet.height == vorelin::kA4Height);
        FUZZ_CHECK(sheet.ink.size() ==
                   static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height));
    }
    return 0;
}
