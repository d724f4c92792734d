// The help file the build ships: a topic at every record the screens look up.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/help_file.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/menu_table.h"

namespace vorelin {
namespace {

TEST(ShippedHelpFile, EveryIndexedTopicHasTextThatFitsTheWindow) {
    const std::filesystem::path helpFile = VORELIN_HELP_FILE;
    ASSERT_TRUE(std::filesystem::exists(helpFile));
    EXPECT_EQ(std::filesystem::file_size(helpFile) % kHelpRecordBytes, 0u);
    // Every record a help key can ask for: the editors' by group, the menus' from their tables.
    std::vector<std::pair<std::string, int>> records;
    for (int group = 1; group <= 7; ++group) {
        for (int item = 1; item <= 10; ++item)
            records.emplace_back("group " + std::to_string(group), HelpIndex(group, item));
    }
    for (const MenuTable* menu :
         {&AnalysisMenu(AnalysisScreen::Frequency), &AnalysisMenu(AnalysisScreen::Transient),
          &AnalysisMenu(AnalysisScreen::RootDistribution), &AnalysisMenu(AnalysisScreen::Stability),
          &OptimisationMenu()}) {
        for (const MenuEntry& item : menu->items)
            records.emplace_back("group " + std::to_string(menu->helpGroup), item.helpRecord);
    }
    for (const auto& [where, record] : records) {
        if (record == 0)
            continue;
        const std::vector<std::string> lines = ReadHelpTopic(helpFile, record);
        EXPECT_FALSE(lines.empty()) << where << " record " << record;
        EXPECT_LE(lines.size(), 12u);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 70u);
    }
}

}  // namespace
}  // namespace vorelin
