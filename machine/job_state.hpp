// The engine's job buffer and the accounting of the controller's receive
// buffer, all guarded by the engine's stream lock.
#pragma once

#include <algorithm>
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

    int _rx_buffer_size = 128;                      // the controller's receive buffer, bytes
    std::deque<int> _rx_buffer_fill;                // length + 1 of every unacknowledged line
    std::deque<std::string> _rx_buffer_backlog;     // their texts
    std::deque<int> _rx_buffer_backlog_line_number; // their line numbers, from 1

    bool _wait_empty_buffer = false;
    bool streaming_complete = true;
    bool job_finished = true;
    bool _streaming_src_end_reached = true;
    bool _streaming_enabled = true;
    bool _error = false;
    bool _incremental_streaming = false;
    // A soft reset went out and the controller's banner has not come back:
    // what it is sent now would reach it after the reset, so no stream runs.
    bool awaitingBanner = false;

    std::vector<std::string> buffer_stash;
    int buffer_size_stash = 0;
    int _current_line_nr_stash = 0;

    // No stream runs, no error holds it, no taken line waits.
    void endStream()
    {
        streaming_complete = true;
        job_finished = true;
        _streaming_src_end_reached = true;
        _error = false;
        _current_line.clear();
        _current_line_sent = true;
    }

    // Drops the lines not taken yet, and the taken one still waiting for
    // room: none of them is written any more.
    void dropUntaken()
    {
        _current_line_nr = std::max(_current_line_nr, buffer_size);
        _current_line.clear();
        _current_line_sent = true;
        _streaming_src_end_reached = true;
    }

    // The number under which a command written outside the program (an
    // unlock, homing, a query, a single line) waits in the pending list.
    static constexpr int kCommandLine = 0;

    void pushPending(int bytes, std::string text, int lineNumber)
    {
        _rx_buffer_fill.push_back(bytes);
        _rx_buffer_backlog.push_back(std::move(text));
        _rx_buffer_backlog_line_number.push_back(lineNumber);
    }

    void popPending()
    {
        if (_rx_buffer_fill.empty())
            return;
        _rx_buffer_fill.pop_front();
        _rx_buffer_backlog.pop_front();
        _rx_buffer_backlog_line_number.pop_front();
    }

    // The oldest pending entry answers a command outside the program.
    bool commandFirst() const
    {
        return !_rx_buffer_backlog_line_number.empty() && _rx_buffer_backlog_line_number.front() == kCommandLine;
    }

    // Bytes of program lines sent and not yet acknowledged.
    int programBytes() const
    {
        int sum = 0;
        for (std::size_t i = 0; i < _rx_buffer_fill.size(); ++i)
            if (_rx_buffer_backlog_line_number[i] != kCommandLine)
                sum += _rx_buffer_fill[i];
        return sum;
    }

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
