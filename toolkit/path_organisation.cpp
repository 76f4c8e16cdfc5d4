#include "toolkit/path_organisation.hpp"

namespace ferrovec {

// No reader that needs ordering is in the library yet: the paths stay in
// the order their reader gave.
void OrganizePaths(PathList&) {}

} // namespace ferrovec
