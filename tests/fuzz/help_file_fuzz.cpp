// Fuzz target: the help file, read at the first record of every topic the screens ask for and
// at the records around the ends of the file.

#include <cstdint>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The first records of the help topics, as the screens' help index gives them.
constexpr int kTopicRecords[] = {1,  13, 23, 31, 38,  43,  51,  56,  60,  66,  71, 74,
                                 79, 82, 89, 99, 103, 106, 110, 114, 119, 129, 137};

void CheckTopic(const std::vector<std::string>& lines) {
    FUZZ_CHECK(lines.size() <= static_cast<std::size_t>(vorelin::kHelpTopicLines));
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.size() <= static_cast<std::size_t>(vorelin::kHelpLineChars));
        FUZZ_CHECK(line.empty() || line.front() != vorelin::kHelpTopicEnd);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vorelin::fuzz::ScratchFile input("help");
    const auto& path = input.Write({data, size});
    for (const int record : kTopicRecords)
        CheckTopic(vorelin::ReadHelpTopic(path, record));
    const int last = static_cast<int>(size / vorelin::kHelpRecordBytes);
    for (const int record : {-1, 0, last, last + 1, last + 2, 32767})
        CheckTopic(vorelin::ReadHelpTopic(path, record));
    return 0;
}
