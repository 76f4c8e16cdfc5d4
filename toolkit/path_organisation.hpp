// The path organisation pass that the reading entry points run on the list
// of every reader but the coordinate-file reader, before the output step.
#pragma once

#include "toolkit/path_list.hpp"

namespace ferrovec {

// Puts the paths of `list` into cutting order; may replace the first node.
void OrganizePaths(PathList& list);

} // namespace ferrovec
