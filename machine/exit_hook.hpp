// Work that must run when the program ends (closing an open controller
// connection): hooks run once, at exit, in the reverse order of adding.
#pragma once

#include <functional>

namespace plumex {

// An id to remove the hook with once its owner goes away.
int addExitHook(std::function<void()> hook);
void removeExitHook(int id);

} // namespace plumex
