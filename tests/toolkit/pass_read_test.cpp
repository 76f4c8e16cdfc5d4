// A read's nodes come from one pass, curves take theirs a run at a time,
// and the written nodes are left to the pass: the records must be those of
// the same steps on ordinary nodes, byte for byte, over random drawings of
// growing size (their runs of curve nodes meet the ends of the pass blocks)
// full of meeting ends, repeated points, one-point paths and entities that
// give nothing.
#include "tests/toolkit/dxf_text.hpp"
#include "tests/toolkit/ferrovec_library.hpp"
#include "toolkit/dxf_reader.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_organisation.hpp"
#include "toolkit/point_output.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ferrovec {
namespace {

using namespace test::dxf;

// A drawing of `count` entities on a coarse grid, so that ends meet and
// points repeat.
std::string randomDrawing(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> grid(0, 12);
    std::uniform_int_distribution<int> quarter(0, 7);
    const auto at = [&] { return 2.5 * grid(random); };
    const auto angle = [&] { return 45.0 * quarter(random); };
    const auto bulge = [&] { return std::vector<double>{0, 0, 1, -1, 0.5, -0.25, 2}[grid(random) % 7]; };
    const auto vertices = [&](int n) {
        std::vector<Vertex> out(static_cast<std::size_t>(n));
        for (Vertex& v : out)
            v = {at(), at(), bulge()};
        return out;
    };
    std::string entities;
    for (int i = 0; i < count; ++i) {
        switch (kind(random)) {
        case 0:
        case 1:
            entities += line(at(), at(), at(), at());
            break;
        case 2:
            entities += line(at(), at(), at(), at()) + line(5, 5, 5, 5.00001); // a short line is one point
            break;
        case 3:
            entities += arc(at(), at(), 1.25 * (1 + grid(random) % 3), angle(), angle());
            break;
        case 4:
            entities += circle(at(), at(), 1.25 * (1 + grid(random) % 3));
            break;
        case 5:
            entities += group(0, "CIRCLE") + group(8, "0") + group(10, at()) + group(20, at()); // no radius
            break;
        case 6:
            entities += point(at(), at());
            break;
        case 7:
            entities += lwpolyline(vertices(1 + grid(random) % 5), grid(random) % 2 == 0);
            break;
        case 8:
            entities += polyline(vertices(2 + grid(random) % 3), grid(random) % 2 == 0);
            break;
        default:
            entities += insert("PART", at(), at(), 0.5 * (1 + grid(random) % 3), angle());
            break;
        }
    }
    const std::string part = arc(0, 0, 2.5, 0, 180) + line(-2.5, 0, 2.5, 0) + point(0, 1);
    return drawing(entities, "", block("PART", 0, 0, part));
}

struct Records {
    std::int32_t result = 0;
    std::vector<unsigned char> bytes; // the table's records
    float xMax = 0;
    float yMax = 0;
};

// The export as the application calls it.
Records exported(FerrovecReadFn* read, std::uint32_t recordSize, const std::string& fileName)
{
    SafeArray table = test::emptyTable(recordSize);
    SafeArray* ref = &table;
    const char* name = fileName.c_str();
    char* noComment = nullptr;
    float xMin = 0, yMin = 0;
    Records out;
    out.result = read(&ref, &name, &xMin, &out.xMax, &yMin, &out.yMax, &noComment);
    const auto* data = static_cast<const unsigned char*>(table.pvData);
    if (data != nullptr)
        out.bytes.assign(data, data + std::size_t{table.cElements} * recordSize);
    SafeArrayDestroyData(&table);
    return out;
}

// The same steps with no pass open: every node an ordinary one.
Records ordinary(std::int32_t (*write)(PathList&, SafeArray*, Bounds&), std::uint32_t recordSize,
                 const std::string& fileName)
{
    Records out;
    PathList list;
    if (ReadDxf(fileName.c_str(), list, nullptr) != 1 || list.empty()) {
        out.result = FERROVEC_E_NOTHING;
        return out;
    }
    OrganizePaths(list);
    SafeArray table = test::emptyTable(recordSize);
    Bounds box;
    out.result = write(list, &table, box);
    out.xMax = static_cast<float>(box.maxX - box.minX);
    out.yMax = static_cast<float>(box.maxY - box.minY);
    const auto* data = static_cast<const unsigned char*>(table.pvData);
    if (data != nullptr)
        out.bytes.assign(data, data + std::size_t{table.cElements} * recordSize);
    SafeArrayDestroyData(&table);
    return out;
}

void expectSame(const Records& pass, const Records& plain, const std::string& what)
{
    EXPECT_EQ(pass.result, plain.result) << what;
    EXPECT_TRUE(pass.bytes == plain.bytes) << what << ": records differ";
    EXPECT_EQ(std::memcmp(&pass.xMax, &plain.xMax, sizeof(float)), 0) << what;
    EXPECT_EQ(std::memcmp(&pass.yMax, &plain.yMax, sizeof(float)), 0) << what;
}

TEST(ReadInOnePass, GivesTheRecordsOfOrdinaryNodesByteForByte)
{
    test::ScratchDir dir;
    const std::string name = dir.path("random.dxf");
    std::mt19937 random(20261218);
    for (int count = 1; count <= 3000; count = count * 3 / 2 + 1) {
        test::putFile(name, randomDrawing(random, count));
        const std::string what = std::to_string(count) + " entities";
        expectSame(exported(&LireFichier, sizeof(PointPLT), name), ordinary(&writePointRecords, sizeof(PointPLT), name),
                   what + ", 16-byte records");
        expectSame(exported(&File2Seq, sizeof(SeqPoint), name), ordinary(&writeSeqRecords, sizeof(SeqPoint), name),
                   what + ", 12-byte records");
    }
}

} // namespace
} // namespace ferrovec
