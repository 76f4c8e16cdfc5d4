// Text-outline cases that every build of the library must pass alike, run
// through its exports with fonts that Debian packages install (Liberation
// Sans from fonts-liberation). Framework-free, as the shared reading cases.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"
#include "tests/toolkit/shared_cases.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrovec::test {

template <class Record>
struct TextResult {
    std::int32_t result = 0;
    std::uint32_t cElements = 0;
    bool tableTouched = false; // the descriptor holds a data block afterwards
    std::vector<Record> records;
};
using TextOutcome = TextResult<PointPLT>;
using SeqTextOutcome = TextResult<SeqPoint>;

// Texte and Txt2Seq on an empty descriptor, as a caller makes it.
TextOutcome textPoints(const FerrovecLibrary& lib, const char* text, const char* face, float spacing = 1.0f,
                       std::int32_t style = 0);
SeqTextOutcome textSeq(const FerrovecLibrary& lib, const char* text, const char* face, float spacing = 1.0f,
                       std::int32_t style = 0);

// The records of one path (a run of one label).
struct TextPath {
    std::vector<PointPLT> records;
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;
    double area() const; // signed, positive counter-clockwise
};
std::vector<TextPath> pathsOf(const std::vector<PointPLT>& records);

std::vector<CaseOutcome> runTextCases(const FerrovecLibrary& lib);

// Result codes and record bytes of both exports for a set of texts, fonts,
// spacings and styles: what both widths must give alike, byte for byte.
std::string sampleTextRecords(const FerrovecLibrary& lib);

} // namespace ferrovec::test
