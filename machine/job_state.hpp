// The engine's job buffer and the accounting of the controller's receive
// buffer, all guarded by the engine's stream lock.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace plumex {

struct JobState {
    std::vector<std::string> buffer; // the lines of the program to stream
    int buffer_size = 0;
    int _current_line_nr = 0; // lines taken so far (index of the next one)
    std::string _current_line;
    bool _current_line_sent = true;

    int _rx_buffer_size = 128;                     // the controller's receive buffer, bytes
    std::deque<int> _rx_buffer_fill;               // length + 1 of every unacknowledged line
    std::deque<std::string> _rx_buffer_backlog;    // their texts
    std::deque<int> _rx_buffer_backlog_line_number; // their line numbers, from 1

    bool _wait_empty_buffer = false;
    bool streaming_complete = true;
    bool job_finished = true;
    bool _streaming_src_end_reached = true;
    bool _streaming_enabled = true;
    bool _error = false;
    bool _incremental_streaming = false;

    std::vector<std::string> buffer_stash;
    int buffer_size_stash = 0;
    int _current_line_nr_stash = 0;

    // Bytes sent and not yet acknowledged.
    int pendingBytes() const
    {
        int sum = 0;
        for (const int n : _rx_buffer_fill)
            sum += n;
        return sum;
    }
};

} // namespace plumex
