// The table of offset cases that both widths run alike: a case is a table
// of PointPLT records (outline first, islands after it), a tolerance, a
// distance and an overlap. The native test makes the cases and judges them
// against GEOS; the 32-bit check reads the same cases from a file and runs
// them through its library, so that the two results can be compared byte
// for byte. Framework-free.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"

#include <string>
#include <vector>

namespace ferrovec::test {

struct OffsetTableCase {
    std::vector<PointPLT> records;
    float tolerance = 0.01f;
    float distance = 1.0f;
    std::uint32_t overlap = 100;
};

struct OffsetTableResult {
    std::int32_t decal = 0;        // DecalSequence's result
    std::vector<PointPLT> records; // and its records
    std::int32_t seqOffset = 0;    // SeqOffset's on the same points
    std::vector<SeqPoint> seqs;
};

// The cases as bytes and back.
std::string offsetTableText(const std::vector<OffsetTableCase>& cases);
std::vector<OffsetTableCase> offsetTableCases(const std::string& bytes);

// Runs every case through DecalSequence and SeqOffset.
std::vector<OffsetTableResult> runOffsetTable(const FerrovecLibrary& lib, const std::vector<OffsetTableCase>& cases);

// The results as bytes, equal in both widths.
std::string offsetResultsText(const std::vector<OffsetTableResult>& results);

} // namespace ferrovec::test
