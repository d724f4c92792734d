// The help file the build ships: a topic at every record the screens look up.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/help_file.h"
#include "screens/widgets/elements.h"

namespace vorelin {
namespace {

TEST(ShippedHelpFile, EveryIndexedTopicHasTextThatFitsTheWindow) {
    const std::filesystem::path helpFile = VORELIN_HELP_FILE;
    ASSERT_TRUE(std::filesystem::exists(helpFile));
    EXPECT_EQ(std::filesystem::file_size(helpFile) % kHelpRecordBytes, 0u);
    for (int group = 1; group <= 7; ++group) {
        for (int item = 1; item <= 10; ++item) {
            const int record = HelpIndex(group, item);
            if (record == 0)
                continue;
            const std::vector<std::string> lines = ReadHelpTopic(helpFile, record);
            EXPECT_FALSE(lines.empty()) << "group " << group << " item " << item;
            EXPECT_LE(lines.size(), 12u);
            for (const std::string& line : lines)
                EXPECT_LE(line.size(), 70u);
        }
    }
}

}  // namespace
}  // namespace vorelin
