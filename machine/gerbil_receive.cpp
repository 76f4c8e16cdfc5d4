// The engine's receive side: the reading loop over the line queue and what
// each kind of received line does.
#include "machine/console.hpp"
#include "machine/gerbil.hpp"
#include "machine/received_line.hpp"

#include <exception>

namespace plumex {

void Gerbil::_onread()
{
    while (ifaceReadDo_) {
        const std::string line = queue_.take();
        if (!ifaceReadDo_)
            break; // woken by a disconnect: nothing more of this connection acts
        // A failing callback loses the handling of this line only.
        try {
            handleLine(line);
        } catch (const std::exception& e) {
            consoleLine(name_ + ": handling of a received line failed: " + e.what());
        } catch (...) {
            consoleLine(name_ + ": handling of a received line failed");
        }
    }
    readerRunning_ = false;
}

void Gerbil::handleLine(const std::string& line)
{
    switch (classifyReceivedLine(line)) {
    case ReceivedLine::statusReport:
        _update_state(line);
        break;
    case ReceivedLine::ok:
        _handle_ok();
        break;
    case ReceivedLine::receiveError:
        ifaceReadDo_ = false;
        break;
    case ReceivedLine::message:
        emit("on_msg", {line});
        break;
    case ReceivedLine::alarm:
        // The controller does not answer status queries in a soft-limit alarm.
        {
            std::lock_guard lock(statusMutex_);
            status_.cmode = "Alarm";
        }
        emit("on_alarm", {line});
        break;
    case ReceivedLine::error:
        handleError(line);
        break;
    case ReceivedLine::banner:
        emit("on_msg", {line});
        _on_bootup();
        break;
    case ReceivedLine::empty:
    case ReceivedLine::other:
        break;
    }
}

void Gerbil::_update_state(const std::string& line)
{
    StatusState::Outcome outcome;
    EventValues values;
    {
        std::lock_guard lock(statusMutex_);
        outcome = status_.apply(line);
        if (outcome.changed)
            values = {status_.cmode.value_or(""), status_.cmpos};
    }
    if (outcome.garbage)
        consoleLine(*outcome.garbage);
    if (outcome.changed)
        emit("on_stateupdate", std::move(values));
}

void Gerbil::handleError(const std::string& line)
{
    logger_.debug("ERROR");
    std::string command = "unknown";
    long long number = -1;
    {
        std::lock_guard lock(streamLock);
        job_._error = true;
        if (job_.commandFirst()) {
            // The answer to a command outside the program: no program line
            // to name, and that command waits no longer.
            job_.popPending();
        } else if (!job_._rx_buffer_backlog.empty()) {
            command = job_._rx_buffer_backlog.front();
            number = job_._rx_buffer_backlog_line_number.front();
        }
        // Nothing more is streamed until the controller starts again.
        job_.streaming_complete = true;
        job_._streaming_src_end_reached = true;
    }
    emit("on_error", {line, command, number});
}

void Gerbil::_on_bootup()
{
    _onboot_init();
    if (ifaceReadDo_) // not when the banner's own event has disconnected
        connected_ = true;
}

void Gerbil::_onboot_init()
{
    {
        std::lock_guard lock(streamLock);
        job_._rx_buffer_fill.clear();
        job_._rx_buffer_backlog.clear();
        job_._rx_buffer_backlog_line_number.clear();
        // A reset cancels the program: its untaken lines are dropped, so
        // that the next stream never resumes a cut where it stopped.
        job_.dropUntaken();
        job_.endStream();
        job_.awaitingBanner = false;
    }
    _clear_queue();
    std::lock_guard lock(statusMutex_);
    status_.isStandstill = false;
}

void Gerbil::_clear_queue() { queue_.tryTake(); }

} // namespace plumex
