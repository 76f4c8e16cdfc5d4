// The engine's streaming half: the job buffer, character counting against
// the controller's receive buffer, the acknowledgements, incremental mode,
// the simulator target and the job control around them.
//
// The stream lock guards the whole job state. Lines are written, and
// "on_write" raised, while it is held, so that the pending list and the
// bytes on the wire always follow the same order; the other events of the
// job control are raised once it is released.
#include "machine/gerbil.hpp"
#include "machine/line_cutter.hpp"
#include "machine/stream_notices.hpp"
#include "shaping/line_breaks.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace plumex {

namespace {

constexpr const char* kNotConnected = "Not possible to stream when not connected";

} // namespace

void Gerbil::emitAll(LaterEvents& events)
{
    // A callback may call methods that take the stream lock, which is not recursive, so callers
    // must have released it. The values are moved out, hence the clear afterwards.
    for (auto& [name, values] : events)
        emit(name, std::move(values));
    events.clear();
}

JobState Gerbil::jobState() const
{
    std::lock_guard lock(streamLock);
    return job_;
}

std::string Gerbil::target() const
{
    std::lock_guard lock(streamLock);
    return target_;
}

void Gerbil::set_target(std::string target)
{
    // Read at the next _stream call. With a name other than "firmware" or "simulator", _stream
    // does nothing.
    std::lock_guard lock(streamLock);
    target_ = std::move(target);
}

// --- loading ---------------------------------------------------------------

void Gerbil::_load_lines_into_buffer(const std::string& text)
{
    // Appends to what is already loaded. The text after the last line feed counts as a line too:
    // "a\nb\n" gives "a", "b" and an empty line, and an empty text gives one empty line.
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        job_.buffer.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        ++job_.buffer_size;
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
}

void Gerbil::write(const std::string& text)
{
    std::lock_guard lock(streamLock);
    _load_lines_into_buffer(text);
}

void Gerbil::write(const std::vector<std::string>& lines)
{
    // Joined and split again, so an element that holds a line feed becomes several lines, and an
    // empty vector still loads one empty line.
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    write(text);
}

bool Gerbil::load_file(const std::string& path)
{
    {
        // The lock ends with this block because job_new takes it again.
        std::lock_guard lock(streamLock);
        if (!job_.job_finished) {
            logger_.warning(name_ + ": Job must be finished before you can load a file");
            return false;
        }
    }
    // Clears the old job before the file is opened, so a file that cannot be read leaves an empty
    // buffer.
    job_new();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad())
        return false;
    std::lock_guard lock(streamLock);
    _load_lines_into_buffer(unifyLineBreaks(whole.str()));
    return true;
}

// --- taking and writing lines ----------------------------------------------

void Gerbil::_set_next_line()
{
    // _current_line_nr is the index of the next line to take, and so the number, counted from 1,
    // of the line last taken. With two lines, the first call takes index 0 and leaves 1, the
    // second leaves 2, and the third only sets the end flag.
    if (job_._current_line_nr >= 0 && job_._current_line_nr < job_.buffer_size) {
        job_._current_line =
            std::string(trimLineWhitespace(job_.buffer[static_cast<std::size_t>(job_._current_line_nr)]));
        job_._current_line_sent = false;
        ++job_._current_line_nr;
    } else {
        job_._streaming_src_end_reached = true;
    }
}

bool Gerbil::_rx_buf_can_receive_current_line() const
{
    // The added 1 is the line feed. With 100 of 128 bytes pending, 28 are free: a line of 27
    // characters fits, one of 28 waits.
    const int free = job_._rx_buffer_size - job_.pendingBytes();
    return free >= static_cast<int>(job_._current_line.size()) + 1;
}

bool Gerbil::refuseOverlongLine()
{
    // Compares with the whole buffer, not with what is free: at 128 bytes, 127 characters still
    // pass and 128 are refused.
    const int length = static_cast<int>(job_._current_line.size());
    if (length + 1 <= job_._rx_buffer_size)
        return false;
    // It would never fit: stop here rather than wait for room that cannot
    // come, and drop the rest of the program behind it.
    logger_.error(name_ + ": Line " + std::to_string(job_._current_line_nr) + " has " + std::to_string(length)
                  + " characters, more than the controller can take (" + std::to_string(job_._rx_buffer_size - 1)
                  + "). " + std::string(kStreamStopped));
    // Marked as sent and with the position at the end, so that a later _stream call neither
    // retries this line nor takes one behind it.
    job_._current_line_sent = true;
    job_._current_line_nr = std::max(job_._current_line_nr, job_.buffer_size);
    job_._streaming_src_end_reached = true;
    // With lines still unanswered the job is not over yet; _handle_ok finishes it when the last of
    // them is acknowledged.
    if (job_._rx_buffer_fill.empty()) {
        job_.job_finished = true;
        job_.streaming_complete = true;
    }
    return true;
}

void Gerbil::_send_current_line()
{
    // Reached when a job is run again after an error reply, since runLocked leaves _error set. The
    // end flag also stops the loop in _fill_rx_buffer_until_full, which would otherwise try the
    // same line forever.
    if (job_._error) {
        logger_.error(std::string(kFirmwareHalting));
        job_._streaming_src_end_reached = true;
        job_.streaming_complete = true;
        return;
    }
    job_.streaming_complete = false;
    // The count must equal the bytes written below, line feed included, or the free room would be
    // misjudged from here on.
    job_.pushPending(static_cast<int>(job_._current_line.size()) + 1, job_._current_line, job_._current_line_nr);
    _iface_write(job_._current_line + "\n");
    job_._current_line_sent = true;
}

void Gerbil::_fill_rx_buffer_until_full()
{
    for (;;) {
        // A line that was taken but did not fit keeps this flag false, so the next "ok" tries it
        // again instead of skipping it.
        if (job_._current_line_sent)
            _set_next_line();
        if (job_._streaming_src_end_reached || refuseOverlongLine() || !_rx_buf_can_receive_current_line())
            return;
        _send_current_line();
    }
}

void Gerbil::_stream(LaterEvents& later)
{
    if (job_._streaming_src_end_reached || !job_._streaming_enabled)
        return;
    if (target_ == "firmware") {
        if (!job_._incremental_streaming) {
            _fill_rx_buffer_until_full();
            return;
        }
        // One line per call; a taken line that still waits goes first.
        if (job_._current_line_sent)
            _set_next_line();
        // The end shows only when a further line is asked for, so the "ok" to the last line is
        // what finishes the job here.
        if (job_._streaming_src_end_reached)
            job_.job_finished = true;
        else if (!refuseOverlongLine())
            _send_current_line();
    } else if (target_ == "simulator") {
        std::vector<std::string> lines;
        // The last line is left out inside the loop and added after it. With lines A and B: taking
        // A leaves position 1, below 2, so A is collected; taking B leaves 2, so it is not; the
        // next call sets the end flag, and B is pushed below.
        while (!job_._streaming_src_end_reached) {
            _set_next_line();
            if (job_._current_line_nr < job_.buffer_size)
                lines.push_back(job_._current_line);
        }
        _set_next_line();
        lines.push_back(job_._current_line);
        // The collected lines are not for the controller: none waits to be
        // written to it.
        job_._current_line_sent = true;
        // Set here because no "ok" will arrive for lines that were never written.
        job_.job_finished = true;
        later.push_back({"on_simulation_finished", {std::move(lines)}});
    }
}

// --- acknowledgements --------------------------------------------------------

void Gerbil::_handle_ok()
{
    LaterEvents later;
    {
        std::lock_guard lock(streamLock);
        if (job_.streaming_complete) {
            // No stream runs: the "ok" may still answer a command.
            if (job_.commandFirst())
                job_.popPending();
            return;
        }
        // Answers come in the order of the lines, so this "ok" belongs to the oldest pending
        // entry, be it a command or a program line.
        job_.popPending();
        // Both are needed: an empty pending list alone may just mean that the next line has not
        // been written yet.
        if (job_._streaming_src_end_reached && job_._rx_buffer_fill.empty()) {
            job_.job_finished = true;
            job_.streaming_complete = true;
        }
        // After a switch to incremental mode, nothing new is written until everything sent earlier
        // is answered; only then does it go line by line. No event has been collected yet, so
        // returning loses none.
        if (job_._wait_empty_buffer && !job_._rx_buffer_fill.empty())
            return;
        job_._wait_empty_buffer = false;
        _stream(later);
    }
    emitAll(later);
}

void Gerbil::writeCommand(const std::string& data)
{
    // Held across counting and writing, so that no streamed line slips between the two. The
    // interface mutex is taken inside the stream lock; the opposite order elsewhere could
    // deadlock.
    std::lock_guard lock(streamLock);
    bool open;
    {
        std::lock_guard ifaceLock(ifaceMutex_);
        open = iface_ != nullptr;
    }
    if (open) {
        // Every line feed ends a line the controller answers.
        std::size_t start = 0;
        // For "$$\n" one entry of 3 bytes is counted. Text behind the last line feed is written
        // but not counted, as it does not complete a line.
        for (std::size_t lf = data.find('\n'); lf != std::string::npos; lf = data.find('\n', start)) {
            job_.pushPending(static_cast<int>(lf - start) + 1, data.substr(start, lf - start), JobState::kCommandLine);
            start = lf + 1;
        }
    }
    _iface_write(data);
}

// --- job control ---------------------------------------------------------------

void Gerbil::stream(const std::string& text)
{
    if (!is_connected()) {
        emit(kNotConnected);
        return;
    }
    LaterEvents later;
    {
        std::lock_guard lock(streamLock);
        if (refusedBeforeBanner())
            return;
        // Lines go behind those already loaded, and the run continues from the current position,
        // so earlier lines not yet taken are written first.
        _load_lines_into_buffer(text);
        runLocked(std::nullopt, later);
    }
    emitAll(later);
}

void Gerbil::job_run(std::optional<int> line_number)
{
    LaterEvents later;
    {
        std::lock_guard lock(streamLock);
        if (refusedBeforeBanner())
            return;
        runLocked(line_number, later);
    }
    emitAll(later);
}

bool Gerbil::refusedBeforeBanner()
{
    if (!job_.awaitingBanner)
        return false;
    // Refused rather than kept: a banner that never comes must not send
    // these lines at some later start of the controller.
    logger_.error(name_ + ": " + std::string(kStreamRefused)
                  + " the controller has not started again since its reset. Try again.");
    return true;
}

void Gerbil::runLocked(std::optional<int> line_number, LaterEvents& later)
{
    if (job_.buffer_size == 0) {
        logger_.warning(name_ + ": Cannot run job. Nothing in the buffer!");
        return;
    }
    // 0 means "go on from where the job stands", not "rewind"; set_current_line_number(0) does
    // that. A number outside the buffer is ignored, and the run starts from the old position.
    if (line_number && *line_number != 0)
        setLineNumber(*line_number, later);
    // _stream returns at once while the end flag is set, so it must be cleared before the call
    // below.
    job_._streaming_src_end_reached = false;
    job_.streaming_complete = false;
    job_._streaming_enabled = true;
    job_.job_finished = false;
    _stream(later);
}

void Gerbil::job_halt()
{
    std::lock_guard lock(streamLock);
    // Only stops further lines. Those already written stay with the controller and their answers
    // are still counted; job_run switches streaming on again.
    job_._streaming_enabled = false;
}

void Gerbil::job_new()
{
    {
        std::lock_guard lock(streamLock);
        job_.buffer.clear();
        job_.buffer_size = 0;
        job_._current_line_nr = 0;
        job_.endStream();
    }
    emit("on_line_number_change", {0LL});
    emit("on_bufsize_change", {0LL});
}

int Gerbil::current_line_number() const
{
    std::lock_guard lock(streamLock);
    return job_._current_line_nr;
}

void Gerbil::setLineNumber(int value, LaterEvents& later)
{
    // Positions count from 0; a negative one is refused like one past the end.
    if (value < 0 || value >= job_.buffer_size)
        return;
    job_._current_line_nr = value;
    later.push_back({"on_line_number_change", {static_cast<long long>(value)}});
}

void Gerbil::set_current_line_number(int value)
{
    LaterEvents later;
    {
        std::lock_guard lock(streamLock);
        setLineNumber(value, later);
    }
    emitAll(later);
}

bool Gerbil::incremental_streaming() const
{
    std::lock_guard lock(streamLock);
    return job_._incremental_streaming;
}

void Gerbil::set_incremental_streaming(bool on)
{
    {
        std::lock_guard lock(streamLock);
        // Switching off does not cancel a wait that has begun: the pending lines are still
        // answered first.
        job_._incremental_streaming = on;
        if (on)
            job_._wait_empty_buffer = true;
    }
    logger_.debug(name_ + ": Incremental streaming set to " + (on ? "True" : "False"));
}

void Gerbil::do_buffer_stash()
{
    {
        std::lock_guard lock(streamLock);
        // There is one stash, so a second call overwrites the first. The copy must be made before
        // job_new empties the buffer.
        job_.buffer_stash = job_.buffer;
        job_.buffer_size_stash = job_.buffer_size;
        job_._current_line_nr_stash = job_._current_line_nr;
    }
    job_new();
}

void Gerbil::do_buffer_unstash()
{
    LaterEvents later;
    {
        std::lock_guard lock(streamLock);
        job_.buffer = job_.buffer_stash;
        // The size comes before the position, which setLineNumber checks against it. A stashed
        // position at the end of the buffer is refused, leaving the present one and raising no
        // line number event. The stash itself is kept.
        job_.buffer_size = job_.buffer_size_stash;
        setLineNumber(job_._current_line_nr_stash, later);
        later.push_back({"on_bufsize_change", {static_cast<long long>(job_.buffer_size)}});
    }
    emitAll(later);
}

void Gerbil::_preprocessor_callback(const std::string& event, const EventValues& data)
{
    if (event != "on_preprocessor_var_undefined") {
        emit(event, data);
        return;
    }
    // Stays empty when the event carries no value, or one that is neither text nor an integer; the
    // job is halted all the same.
    std::string name;
    if (!data.empty()) {
        if (const auto* text = std::get_if<std::string>(&data.front()))
            name = *text;
        else if (const auto* number = std::get_if<long long>(&data.front()))
            name = std::to_string(*number);
    }
    logger_.critical("HALTED JOB BECAUSE UNDEFINED VAR " + name);
    {
        std::lock_guard lock(streamLock);
        // The end flag keeps the next "ok" from writing more, and the block releases the lock that
        // job_halt takes itself.
        job_._streaming_src_end_reached = true;
    }
    job_halt();
}

} // namespace plumex
