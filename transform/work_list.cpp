#include "transform/work_list.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace vorelin {

void Compact(WorkList& list) {
    int i = 1;
    while (i <= list.count) {
        if (list.entries[i].kind == WorkKind::Removed) {
            for (int j = i; j < list.count; ++j)
                list.entries[j] = list.entries[j + 1];
            list.entries[list.count] = WorkBlock{};
            --list.count;
        } else {
            ++i;
        }
    }
}

void Arrange(WorkList& list, int inputNode, int outputNode) {
    auto& e = list.entries;
    const int n = list.count;
    for (int i = 1; i <= n; ++i) {
        // Only entries 1, i and n move while i is handled, so their slots identify the state.
        std::vector<std::array<std::int16_t, 3>> seen;
        for (;;) {
            if (e[i].fromNode == inputNode) {
                if (i == 1)
                    break;
                std::swap(e[i], e[1]);
            }
            if (e[i].toNode != outputNode || i == n)
                break;
            std::swap(e[i], e[n]);
            if (e[i].fromNode != inputNode)
                break;
            const std::array<std::int16_t, 3> state{e[1].slot, e[i].slot, e[n].slot};
            if (std::find(seen.begin(), seen.end(), state) != seen.end())
                break;
            seen.push_back(state);
        }
    }
    // A block from the input met at position n is taken to the front, which can leave the last
    // position without a block into the output; fill it without disturbing the first.
    if (n < 2 || e[n].toNode == outputNode)
        return;
    for (int k = n - 1; k >= 2; --k) {
        if (e[k].toNode == outputNode) {
            std::swap(e[k], e[n]);
            return;
        }
    }
    if (e[1].toNode != outputNode)
        return;
    for (int k = n; k >= 2; --k) {
        if (e[k].fromNode == inputNode) {
            std::swap(e[1], e[n]);
            if (k != n)
                std::swap(e[1], e[k]);
            return;
        }
    }
}

int Renumber(WorkList& list, int outputNode) {
    auto& e = list.entries;
    const int n = list.count;
    IndexedArray<bool, 1, kMaxBlocks> fromDone;
    IndexedArray<bool, 1, kMaxBlocks> toDone;
    int maxNode = 0;
    int counter = 1;
    auto renumber = [&](std::int16_t node) {
        // A scheme with a dangling branch can have more nodes than blocks; its extra nodes must
        // not share the output's number.
        if (node != outputNode && counter == n + 1)
            ++counter;
        const int newNumber = node == outputNode ? n + 1 : counter;
        if (node == outputNode)
            maxNode = n + 1;
        for (int j = 1; j <= n; ++j) {
            if (!fromDone[j] && e[j].fromNode == node) {
                e[j].fromNode = static_cast<std::int16_t>(newNumber);
                fromDone[j] = true;
            }
            if (!toDone[j] && e[j].toNode == node) {
                e[j].toNode = static_cast<std::int16_t>(newNumber);
                toDone[j] = true;
            }
        }
        ++counter;  // also past the output node, whose number is n + 1
    };
    for (int j = 1; j <= n; ++j) {
        if (!fromDone[j])
            renumber(e[j].fromNode);
    }
    for (int j = 1; j <= n; ++j) {
        if (!toDone[j])
            renumber(e[j].toNode);
    }
    return maxNode;
}

}  // namespace vorelin
