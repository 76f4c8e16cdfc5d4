// Ends a worker thread: asks it to stop and waits for it; a thread already
// ended is left alone.
#pragma once

#include <thread>

namespace plumex {

inline void stopAndJoin(std::jthread& thread)
{
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
}

} // namespace plumex
