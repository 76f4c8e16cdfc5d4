// The offset pass with the crossing search and piece filters it had before
// they were made fast (reference_offset.cpp); the offsets of a curve are the
// library's own. The differential cases compare the two byte for byte.
#pragma once

#include "toolkit/path_store.hpp"

#include <cstdint>

namespace ferrovec::reference {

PathRecord* OffsetPass(PathStore& store, const PathRecord* first, double a, double tolerance, std::int32_t pathId);

} // namespace ferrovec::reference
