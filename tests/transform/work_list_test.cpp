/*
 * Checks the upkeep of the list of blocks: dropping removed entries, bringing the input and output
 * blocks to the two ends, and renumbering nodes. List stamps each entry with its starting position
 * as the slot, and Slots reads the stamps back after Compact or Arrange to show which entry went
 * where. Fixed cases pin exact orders, while a random test checks only the two ends. Entries count
 * from 1.
 */
#include "transform/work_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace vorelin {
namespace {

WorkList List(std::initializer_list<std::pair<int, int>> ends) {
    WorkList list;
    for (const auto& [from, to] : ends) {
        ++list.count;
        list.entries[list.count] = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                                    WorkKind::Linear, static_cast<std::int16_t>(list.count)};
    }
    return list;
}

std::vector<int> Slots(const WorkList& list) {
    std::vector<int> s;
    for (int i = 1; i <= list.count; ++i)
        s.push_back(list.entries[i].slot);
    return s;
}

TEST(WorkList, CompactKeepsOrder) {
    WorkList list = List({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    // Two neighbours and the last entry are removed, so a pass that skips the entry after a
    // removal or stops early would show.
    list.entries[2].kind = WorkKind::Removed;
    list.entries[3].kind = WorkKind::Removed;
    list.entries[5].kind = WorkKind::Removed;
    Compact(list);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 4}));
    // The first place past the new count must be blank, not a stale copy of a moved entry.
    EXPECT_EQ(list.entries[3], WorkBlock{});
}

TEST(WorkList, ArrangePutsInputFirstAndOutputLast) {
    const int in = 10;
    const int out = 20;
    const struct {
        WorkList list;
        std::vector<int> slots;
    } cases[] = {
        {List({{5, out}, {in, 5}}), {2, 1}},
        {List({{5, out}, {6, 5}, {in, 6}}), {3, 2, 1}},
        {List({{in, 5}, {5, out}, {5, 6}}), {1, 3, 2}},
        // The last block, from the input, goes to the front; a block into the output goes last.
        {List({{in, out}, {2, out}, {in, in}, {in, in}, {3, in}}), {1, 5, 4, 3, 2}},
        {List({{in, out}, {in, 3}, {3, 2}, {2, 2}}), {2, 4, 3, 1}},
        {List({{in, out}, {in, out}, {in, out}}), {1, 3, 2}},  // would circle for ever
    };
    // A copy, because Arrange reorders the list in place and cases is const.
    for (auto c : cases) {
        Arrange(c.list, in, out);
        EXPECT_EQ(Slots(c.list), c.slots);
    }
}

TEST(WorkList, ArrangeAlwaysEndsWithBothEndsInPlace) {
    // The fixed seed draws the same lists on each run, so the trial number identifies a failing
    // list.
    std::mt19937 random(3);
    const int in = 1;
    const int out = 4;
    for (int trial = 0; trial < 5000; ++trial) {
        WorkList list;
        list.count = 1 + static_cast<int>(random() % 8);
        for (int i = 1; i <= list.count; ++i) {
            const auto from = static_cast<std::int16_t>(1 + random() % 4);
            const auto to = static_cast<std::int16_t>(1 + random() % 4);
            list.entries[i] = {from, to, WorkKind::Linear, static_cast<std::int16_t>(i)};
        }
        // Both ends can be filled when two different blocks leave the input and enter the output.
        bool inputStarts = false;
        bool bothEnds = false;
        // One block from input to output cannot be both first and last in a longer list, hence a
        // != b: for 1 to 4 and 2 to 3 only the front is checked. The flags are taken before
        // Arrange, so a block it lost could not relax the check.
        for (int a = 1; a <= list.count; ++a) {
            inputStarts = inputStarts || list.entries[a].fromNode == in;
            for (int b = 1; b <= list.count; ++b) {
                bothEnds = bothEnds || (a != b && list.entries[a].fromNode == in &&
                                        list.entries[b].toNode == out);
            }
        }
        Arrange(list, in, out);
        if (inputStarts) {
            ASSERT_EQ(list.entries[1].fromNode, in) << trial;
        }
        if (bothEnds) {
            ASSERT_EQ(list.entries[list.count].toNode, out) << trial;
        }
    }
}

TEST(WorkList, RenumberByFirstAppearance) {
    // Grid nodes: input 31, output 7; numbers 1.. in order of appearance, the output count + 1.
    WorkList list = List({{31, 12}, {12, 7}, {7, 12}, {12, 31}});
    // 31 becomes 1 and 12 becomes 2. The output becomes 5 because the list has four entries,
    // though only three nodes occur.
    EXPECT_EQ(Renumber(list, 7), 5);
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 5}, {5, 2}, {2, 1}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(list.entries[i].fromNode, expected[static_cast<std::size_t>(i - 1)].first);
        EXPECT_EQ(list.entries[i].toNode, expected[static_cast<std::size_t>(i - 1)].second);
    }
    // A new number equal to a grid number not yet renumbered is not renumbered again.
    WorkList clash = List({{2, 1}, {1, 3}});
    // Here 2 becomes 1, 1 becomes 2 and 3 becomes 4: the number 3 is count + 1, kept for the
    // output even when no block touches it.
    EXPECT_EQ(Renumber(clash, 99), 0);  // nothing touches the output
    EXPECT_EQ(clash.entries[1].fromNode, 1);
    EXPECT_EQ(clash.entries[1].toNode, 2);
    EXPECT_EQ(clash.entries[2].fromNode, 2);
    EXPECT_EQ(clash.entries[2].toNode, 4);
}

}  // namespace
}  // namespace vorelin
