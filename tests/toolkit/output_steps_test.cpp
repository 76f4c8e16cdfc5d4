// The output steps on working lists that no coordinate file can give: many
// paths, pen-up points, repeated points across paths.
#include "tests/toolkit/ferrovec_library.hpp"
#include "toolkit/point_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ferrovec {
namespace {

struct Filled {
    std::int32_t result;
    std::vector<PointPLT> records;
    Bounds box;
};

Filled pointRecords(PathList& list)
{
    SafeArray table = test::emptyTable(sizeof(PointPLT));
    Filled out{};
    out.result = writePointRecords(list, &table, out.box);
    EXPECT_EQ(out.result < 0 ? 0u : static_cast<std::uint32_t>(out.result), table.cElements);
    const auto* data = static_cast<const PointPLT*>(table.pvData);
    if (data != nullptr)
        out.records.assign(data, data + table.cElements);
    SafeArrayDestroyData(&table);
    return out;
}

std::string text(const char16_t (&units)[2]) { return {static_cast<char>(units[0]), static_cast<char>(units[1])}; }

// Each record's command and label, in order: {"PD", " A"}, ...
void expectCommandsAndLabels(const Filled& got, const std::vector<std::pair<std::string, std::string>>& expected)
{
    ASSERT_EQ(got.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(text(got.records[i].Cde), expected[i].first) << i;
        EXPECT_EQ(text(got.records[i].numSequence), expected[i].second) << i;
    }
}

TEST(PathLabels, CountedByPathChanges)
{
    // Paths of two points each, numbered 0, 1, 2, ...: the n-th path's label.
    PathList list;
    for (int path = 0; path < 1405; ++path) {
        list.append(path, 0, path);
        list.append(path, 1, path);
    }
    const Filled got = pointRecords(list);
    ASSERT_EQ(got.result, 2 * 1405);
    const struct {
        int path; // 1-based, as counted by a user
        const char* label;
    } cases[] = {{1, " A"},  {26, " Z"}, {27, " a"},   {52, " z"},  {53, "AA"},
                 {78, "AZ"}, {79, "Aa"}, {1353, "ZA"}, {1405, "aA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(text(got.records[2 * (c.path - 1)].numSequence), c.label) << "path " << c.path;
        EXPECT_EQ(text(got.records[2 * (c.path - 1) + 1].numSequence), c.label) << "path " << c.path;
    }
}

TEST(PathLabels, FarCountersWrapTheFirstLetter)
{
    EXPECT_EQ(pathLabel(52 * 52)[0], u'z');   // u = 52
    EXPECT_EQ(pathLabel(52 * 186)[0], u'\0'); // (70 + 186) mod 256
    EXPECT_EQ(pathLabel(52 * 186 + 51)[1], u'z');
}

TEST(PointOutput, OnePointPathsGetAPenUpCopy)
{
    PathList list;
    list.append(30, 40, 3); // alone
    list.append(0, 0, 5);
    list.append(10, 0, 5);
    list.append(5, 5, 7); // alone, last
    const Filled got = pointRecords(list);
    ASSERT_EQ(got.result, 6);
    expectCommandsAndLabels(got, {{"PD", " A"}, {"PU", " A"}, {"PD", " B"}, {"PD", " B"}, {"PD", " C"}, {"PU", " C"}});
    EXPECT_EQ(got.records[1].X, got.records[0].X);
    EXPECT_EQ(got.records[1].Y, got.records[0].Y);
    EXPECT_EQ(got.records[0].X, 30.0f);
    EXPECT_EQ(got.records[0].Y, 40.0f);
}

TEST(PointOutput, OnlyPathPointIsCountedOnce)
{
    PathList list;
    list.append(30, 40, 3);
    const Filled got = pointRecords(list);
    ASSERT_EQ(got.result, 2); // path 3 alone: pen down, then pen up, at (0, 0)
    expectCommandsAndLabels(got, {{"PD", " A"}, {"PU", " A"}});
    for (const PointPLT& r : got.records) {
        EXPECT_EQ(r.X, 0.0f);
        EXPECT_EQ(r.Y, 0.0f);
    }
    EXPECT_EQ(got.box.maxX - got.box.minX, 0);

    PathList zero;
    zero.append(30, 40, 0); // the copy of path 0 cannot be told apart: one record
    const Filled one = pointRecords(zero);
    ASSERT_EQ(one.result, 1);
    EXPECT_EQ(text(one.records[0].Cde), "PD");
}

TEST(PathLabels, ANumberSeenBeforeStillGetsANewLabel)
{
    PathList list;
    for (const std::int32_t path : {1, 1, 2, 2, 1, 1})
        list.append(static_cast<double>(list.empty() ? 0 : list.last()->x + 1), 0, path);
    expectCommandsAndLabels(pointRecords(list),
                            {{"PD", " A"}, {"PD", " A"}, {"PD", " B"}, {"PD", " B"}, {"PD", " C"}, {"PD", " C"}});
}

TEST(PointOutput, RepeatsDroppedWithinAPathOnly)
{
    PathList list;
    list.append(0, 0, 1);
    list.append(1, 1, 1);
    list.append(1 + 5e-7, 1, 1); // same place: dropped
    list.append(1, 1 + 2e-6, 1); // far enough: kept
    list.append(1, 1 + 2e-6, 2); // same place, next path: kept
    list.append(9, -3, 2);
    list.append(9 + 1e-7, -3, 2); // dropped, but in the box
    const Filled got = pointRecords(list);
    ASSERT_EQ(got.result, 5);
    EXPECT_EQ(got.box.minY, -3);
    EXPECT_EQ(got.box.maxX, 9 + 1e-7);
    EXPECT_EQ(text(got.records[3].numSequence), " B");
}

TEST(PointOutput, PenUpPointsOfTheOrderingKeepTheirPath)
{
    // A negative pathId is a pen-up point; alone in its number, it is doubled
    // like any one-point path, and its copy carries the positive number.
    PathList list;
    list.append(0, 0, 4);
    list.append(1, 0, 4);
    list.append(5, 5, -6);
    list.append(6, 5, 6);
    list.append(7, 6, 6);
    const Filled got = pointRecords(list);
    ASSERT_EQ(got.result, 6);
    expectCommandsAndLabels(got, {{"PD", " A"}, {"PD", " A"}, {"PU", " B"}, {"PD", " B"}, {"PD", " B"}, {"PD", " B"}});
    EXPECT_EQ(got.records[3].X, 5.0f);
}

TEST(SeqOutput, PathNumbersCountChanges)
{
    PathList list;
    list.append(0, 0, 9);
    list.append(1, 0, 9);
    list.append(2, 2, 3);
    list.append(3, 2, 9); // path 9 again, after a change: a new number
    SafeArray table = test::emptyTable(sizeof(SeqPoint));
    Bounds box;
    ASSERT_EQ(writeSeqRecords(list, &table, box), 4);
    const auto* r = static_cast<const SeqPoint*>(table.pvData);
    const std::uint16_t numbers[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].pathNumber, numbers[i]) << i;
        EXPECT_EQ(r[i].command, 0) << i;
    }
    EXPECT_EQ(r[3].X, 3.0f);
    SafeArrayDestroyData(&table);
}

} // namespace
} // namespace ferrovec
