// The offset's record store: records given back come out of make() again
// as new ones, with nothing of the piece they held.
#include "toolkit/path_store.hpp"

#include <gtest/gtest.h>

#include <set>

namespace ferrovec {
namespace {

void expectNew(const PathRecord& record)
{
    EXPECT_EQ(record.next, nullptr);
    EXPECT_EQ(record.prev, nullptr);
    EXPECT_EQ(record.parent, nullptr);
    EXPECT_EQ(record.child, nullptr);
    EXPECT_EQ(record.first, nullptr);
    EXPECT_EQ(record.last, nullptr);
    EXPECT_EQ(record.minX, 0.0);
    EXPECT_EQ(record.maxX, 0.0);
    EXPECT_EQ(record.minY, 0.0);
    EXPECT_EQ(record.maxY, 0.0);
    EXPECT_EQ(record.shoelaceSum, 0.0);
    EXPECT_EQ(record.closed, 0);
}

TEST(PathStore, RecordsGivenBackAreMadeAgainAsNewOnes)
{
    PathStore store;
    std::set<const PathRecord*> given;
    PathRecord* kept = &store.make();
    appendNode(*kept, 7, 8, 1, 0);
    PathRecord* pieces[3] = {&store.make(), &store.make(), &store.make()};
    for (int i = 0; i < 3; ++i) {
        PathRecord& piece = *pieces[i];
        for (int n = 0; n < 5; ++n)
            appendNode(piece, n, i, 2, 0);
        piece.minX = piece.minY = -1;
        piece.maxX = piece.maxY = 4;
        piece.shoelaceSum = 3;
        piece.closed = 1;
        piece.child = kept;
        kept->next = &piece;
        piece.prev = kept;
        UnlinkPath(piece);
        store.giveBack(piece);
        EXPECT_EQ(piece.first, nullptr); // its nodes released
        given.insert(&piece);
    }
    // The records given back first, each as new, then records never used.
    for (int i = 0; i < 3; ++i) {
        PathRecord& again = store.make();
        EXPECT_EQ(given.count(&again), 1u);
        expectNew(again);
        appendNode(again, 1, 2, 3, 0); // owned by the store from here on
    }
    PathRecord& fresh = store.make();
    EXPECT_EQ(given.count(&fresh), 0u);
    EXPECT_NE(&fresh, kept);
    expectNew(fresh);
    EXPECT_EQ(kept->first->x, 7.0);
}

} // namespace
} // namespace ferrovec
