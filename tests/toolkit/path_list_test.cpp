// The working path list on the node blocks: a drawing's worth of nodes,
// released and taken again in any order, each node keeping its own values.
#include "toolkit/path_list.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {
namespace {

struct Expected {
    double x;
    double y;
    std::int32_t pathId;
};

std::vector<Expected> contents(const PathList& list)
{
    std::vector<Expected> out;
    const PathNode* before = nullptr;
    for (const PathNode* node = list.first(); node != nullptr; before = node, node = node->next) {
        EXPECT_EQ(node->prev, before);
        out.push_back({node->x, node->y, node->pathId});
    }
    EXPECT_EQ(list.last(), before);
    return out;
}

void expectContents(const PathList& list, const std::vector<Expected>& expected)
{
    const std::vector<Expected> got = contents(list);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(got[i].x == expected[i].x && got[i].y == expected[i].y && got[i].pathId == expected[i].pathId)
            << "node " << i;
}

TEST(PathList, NodesOfALargeDrawingKeepTheirOwnValues)
{
    // More nodes than the largest block holds, so that small and large
    // blocks, and released slots taken again, all hold live nodes at once.
    constexpr int kNodes = 1'300'000;
    PathList kept;
    std::vector<Expected> expected;
    for (int i = 0; i < kNodes; ++i) {
        kept.append(i, -0.5 * i, i);
        expected.push_back({static_cast<double>(i), -0.5 * i, i});
    }
    // Every third node released, a new one put after every fifth survivor.
    std::vector<Expected> after;
    std::size_t k = 0;
    int survivors = 0;
    for (PathNode* node = kept.first(); node != nullptr; ++k) {
        if (k % 3 == 0) {
            node = kept.erase(node);
            continue;
        }
        after.push_back(expected[k]);
        if (++survivors % 5 == 0) {
            node = kept.insertAfter(node, 0.25 * survivors, 7.0, -survivors);
            after.push_back({0.25 * survivors, 7.0, -survivors});
        }
        node = node->next;
    }
    // A second list comes and goes while the first keeps its nodes.
    {
        PathList passing;
        for (int i = 0; i < 100'000; ++i)
            passing.append(-i, i, 1);
        passing.clear();
    }
    expectContents(kept, after);

    // Once every node is gone all blocks but the newest go; the next nodes
    // come from the one kept, and no slot released earlier is handed out.
    kept.clear();
    EXPECT_TRUE(kept.empty());
    PathList again;
    std::vector<Expected> fresh;
    for (int i = 0; i < 5000; ++i) {
        again.append(3.0 * i, 1.0, i % 7);
        fresh.push_back({3.0 * i, 1.0, i % 7});
    }
    expectContents(again, fresh);

    // More nodes than the kept block holds: new blocks follow it.
    again.clear();
    PathList larger;
    std::vector<Expected> many;
    for (int i = 0; i < 1'100'000; ++i) {
        larger.append(i, 2.0, -i);
        many.push_back({static_cast<double>(i), 2.0, -i});
    }
    expectContents(larger, many);
}

// The nodes made while a pass is open are taken again by the next pass:
// the nodes a pass keeps are made after it closes, and neither they nor
// nodes made before it (one of them released while it was open) lie in
// its blocks. Releasing a node of the pass gives nothing to the ordinary
// nodes.
TEST(PathList, NodesKeptFromAPassOutliveTheNextPass)
{
    PathList before;
    std::vector<Expected> beforeValues;
    for (int i = 0; i < 1000; ++i) {
        before.append(i, 1.0, 1);
        beforeValues.push_back({static_cast<double>(i), 1.0, 1});
    }
    PathList kept;
    std::vector<Expected> keptValues;
    {
        PassNodes pass;
        PathList made; // more nodes than a first block of a pass holds
        for (int i = 0; i < 20'000; ++i)
            made.append(i, 2.0, 2);
        before.erase(before.first());
        beforeValues.erase(beforeValues.begin());
        pass.close();
        for (const PathNode* node = made.first(); node != nullptr; node = node->next)
            if (node->pathId == 2 && static_cast<int>(node->x) % 3 == 0) {
                kept.append(node->x, -node->x, 3);
                keptValues.push_back({node->x, -node->x, 3});
            }
        made.clear();
    }
    PassNodes::trim();
    // Ordinary nodes made now must not come from the pass's blocks either.
    PathList after;
    std::vector<Expected> afterValues;
    for (int i = 0; i < 30'000; ++i) {
        after.append(-i, 4.0, 4);
        afterValues.push_back({-1.0 * i, 4.0, 4});
    }
    {
        PassNodes next; // writes over every node of the pass before
        PathList made;
        for (int i = 0; i < 40'000; ++i)
            made.append(7.0, 7.0, 7);
    }
    expectContents(before, beforeValues);
    expectContents(kept, keptValues);
    expectContents(after, afterValues);
}

} // namespace
} // namespace ferrovec
