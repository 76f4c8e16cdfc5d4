// Paths from a caller's records: a new path at every change of the
// record's path key, one node per record, the paths numbered 1, 2, ... in
// record order.
#pragma once

#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_store.hpp"
#include "toolkit/table.hpp"

namespace ferrovec {

// 16-byte records: the key is the low byte of the label's second unit; "C"
// as the command's second unit marks a synchronisation point (flag 4).
// Gives the first path, or null for no record.
PathRecord* GroupPointPlt(const TableLock& records, PathStore& store);

// 12-byte records: the key is the path number; flag = command & 4.
PathRecord* GroupSeqPoints(const TableLock& records, PathStore& store);

using Grouping = PathRecord* (*)(const TableLock& records, PathStore& store);

// The paths of the table's records by `grouping`, its data locked only
// meanwhile: 0 and `first` set, or FERROVEC_E_LOCK when the data cannot be
// locked.
std::int32_t groupTable(SafeArray* table, Grouping grouping, PathStore& store, PathRecord*& first);

} // namespace ferrovec
