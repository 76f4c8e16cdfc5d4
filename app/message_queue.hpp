// The application's queues of texts between threads (the controller's
// messages for the message pane, the commands for the command thread): the
// machine link's thread-safe queue.
#pragma once

#include "machine/line_queue.hpp"

namespace plumex {

using MessageQueue = LineQueue;

} // namespace plumex
