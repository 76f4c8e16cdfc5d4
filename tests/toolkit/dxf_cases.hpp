// The drawing-file cases that every build of the library must pass alike,
// run through LireFichier and File2Seq. Framework-free, like the other
// shared cases.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

#include <cstdint>

namespace ferrovec::test {

// 64-bit FNV-1a over records' bytes: equal in both widths, or the widths
// differ somewhere; and its text.
std::uint64_t fingerprint(const void* data, std::size_t size);
std::string hex(std::uint64_t v);

// Drawings built here and the example drawings under `dataDir`/dxf.
std::vector<CaseOutcome> runDrawingCases(const FerrovecLibrary& lib, const std::string& dataDir);

} // namespace ferrovec::test
