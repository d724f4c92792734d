// The menu tables of the analysis screens and of the tuning's sub-menu: what F10 shows on each
// item, the help groups and the item counts the menus run with.

#include <gtest/gtest.h>

#include <vector>

#include "screens/analysis/analysis_screens.h"
#include "screens/tuning/tuning_screens.h"

namespace vorelin {
namespace {

TEST(AnalysisMenus, HelpRecordsOfEveryItemAndTheGroups) {
    const struct {
        const MenuTable& menu;
        int helpGroup;
        std::vector<int> records;  // item 1 first; 0 has no help
    } cases[] = {
        {AnalysisMenu(AnalysisScreen::Frequency), 3, {43, 51, 56, 0, 23, 31, 38, 60, 0}},
        {AnalysisMenu(AnalysisScreen::Transient), 4, {71, 74, 79, 56, 0, 23, 31, 38, 66, 0}},
        {AnalysisMenu(AnalysisScreen::RootDistribution), 5, {82, 99, 56, 0, 103, 31, 38, 0}},
        {AnalysisMenu(AnalysisScreen::Stability), 6, {89, 99, 106, 56, 0, 31, 38, 0}},
        // The tuning's sub-menu, opened by "Оптима___" of the frequency and transient screens.
        {OptimisationMenu(), 7, {89, 110, 114, 119, 129, 0, 137, 0}},
    };
    for (const auto& c : cases) {
        const MenuTable& menu = c.menu;
        SCOPED_TRACE(c.helpGroup);
        EXPECT_EQ(menu.helpGroup, c.helpGroup);
        std::vector<int> records;
        for (const MenuEntry& item : menu.items)
            records.push_back(item.helpRecord);
        EXPECT_EQ(records, c.records);
        // The last item leaves the menu and the separator line does nothing.
        EXPECT_EQ(menu.items.back().choose, nullptr);
        for (const MenuEntry& item : menu.items) {
            if (item.text == TextName::MenuSeparator) {
                EXPECT_EQ(item.choose, nullptr);
            } else if (&item != &menu.items.back()) {
                EXPECT_NE(item.choose, nullptr) << item.helpRecord;
            }
        }
    }
}

}  // namespace
}  // namespace vorelin
