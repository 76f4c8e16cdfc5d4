// The controller engine: the one object through which the application talks
// to a GRBL controller. It connects through a serial interface, polls the
// controller's status, dispatches what the controller says, sends immediate
// commands and reports everything through one event callback; failures are
// log records on the logger "gerbil", delivered as "on_log" events.
//
// Threads while connected: the interface's reading thread (bytes to lines),
// the engine's reading thread (lines to events) and the polling thread (a
// status query every `poll_interval` seconds). `disconnect` may run on any
// thread, those included; every thread ends and is joined, at the latest
// when the engine goes away.
#pragma once

#include "machine/events.hpp"
#include "machine/gerbil_callbackloghandler.hpp"
#include "machine/gerbil_interface.hpp"
#include "machine/job_state.hpp"
#include "machine/line_queue.hpp"
#include "machine/log.hpp"
#include "machine/status_report.hpp"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace plumex {

class Gerbil {
public:
    static constexpr const char* version = "0.5.0";

    explicit Gerbil(EventCallback callback, std::string name = "mygrbl");
    Gerbil(const Gerbil&) = delete;
    Gerbil& operator=(const Gerbil&) = delete;
    // Disconnects, joins every thread and takes its log handler off the logger.
    ~Gerbil();

    // Attaches the handler (a new one when none is given) to the logger
    // "gerbil" and points it at this engine's callback.
    void setup_logging(std::shared_ptr<CallbackLogHandler> handler = nullptr);

    void cnect(const std::optional<std::string>& path = std::nullopt, const std::string& baudrate = "115200");
    void disconnect();
    bool is_connected() const { return connected_; }

    void poll_start();
    void poll_stop();
    // The pause after each status query, read anew at every pause.
    std::atomic<double> poll_interval{0.5};

    void softreset();
    void abort();
    void hold();
    void resume();
    void killalarm();
    void homing();
    void request_settings();
    void get_gcode_parser_state();
    void get_hash_state();
    void send_immediately(const std::string& line);

    // Streaming by character counting (gerbil_stream.cpp). Every line is
    // written only when it fits into what the controller's 128-byte receive
    // buffer has left, counting its length plus the line feed; each "ok"
    // frees the oldest count and writes what now fits.

    // Loads the lines and runs the job; refused with the event "Not possible
    // to stream when not connected" while not connected, and with an error
    // record between a soft reset and the controller's banner (a soft reset
    // also drops the lines of the job not written yet).
    void stream(const std::string& text);
    // Loads the lines (split at "\n") without running the job.
    void write(const std::string& text);
    void write(const std::vector<std::string>& lines);
    // A new job from a file, not run; false when nothing was loaded (a job
    // still runs, or the file cannot be read).
    bool load_file(const std::string& path);
    // Starts or continues the stream, from the given line when it is not 0.
    void job_run(std::optional<int> line_number = std::nullopt);
    void job_halt();
    void job_new();
    int current_line_number() const;
    void set_current_line_number(int value);
    bool incremental_streaming() const;
    void set_incremental_streaming(bool on);
    void do_buffer_stash();
    void do_buffer_unstash();
    // "firmware" writes to the controller, "simulator" collects the lines.
    std::string target() const;
    void set_target(std::string target);
    // The entry for the events of a G-code line preprocessor.
    void _preprocessor_callback(const std::string& event, const EventValues& data);
    // A copy of the job state, taken under the stream lock.
    JobState jobState() const;

    const std::string& name() const { return name_; }
    std::optional<std::string> cmode() const;
    std::vector<double> cmpos() const;
    std::vector<double> wcoor() const;
    bool is_standstill() const;
    int standstillCount() const;
    std::optional<std::string> ifacePath() const;

private:
    void emit(const std::string& event, EventValues values = {});
    // The write path of commands and streamed lines: "on_write", then the write.
    void _iface_write(const std::string& data);
    // The write path, or the error record "Grbl is not connected. <refusal>".
    void writeIfConnected(const std::string& refusal, const std::string& data);
    // A write to the interface without an event; 0 when there is none.
    std::size_t writeStraight(std::string_view data);
    void _get_state();
    void _poll_state(std::stop_token stop);

    void _onread();
    void handleLine(const std::string& line);
    void _update_state(const std::string& line);
    void handleError(const std::string& line);
    void _on_bootup();
    void _onboot_init();
    void _clear_queue();
    void _handle_ok();

    // Events raised once the stream lock is released.
    using LaterEvents = std::vector<std::pair<std::string, EventValues>>;
    void emitAll(LaterEvents& events);
    // These run under the stream lock.
    void _load_lines_into_buffer(const std::string& text);
    void _set_next_line();
    bool _rx_buf_can_receive_current_line() const;
    bool refuseOverlongLine();
    void _send_current_line();
    void _fill_rx_buffer_until_full();
    void _stream(LaterEvents& later);
    void setLineNumber(int value, LaterEvents& later);
    void runLocked(std::optional<int> line_number, LaterEvents& later);
    // True, with an error record, while a soft reset waits for its banner.
    bool refusedBeforeBanner();
    // A command line outside the program: counted in the pending list so
    // that its answer is not taken for a program line's.
    void writeCommand(const std::string& data);

    // Joins threads and releases interfaces that a disconnect on one of the
    // link's own threads had to leave behind (never the calling thread's).
    void reap();

    const std::string name_;
    EventCallback callback_;
    Logger& logger_;
    std::shared_ptr<CallbackLogHandler> loghandler_;
    int exitHook_ = -1;

    std::atomic<bool> connected_{false};
    std::atomic<bool> disconnecting_{false};

    mutable std::mutex statusMutex_;
    StatusState status_;
    std::optional<std::string> ifacepath_;
    std::atomic<bool> hashStateSent_{false};

    mutable std::mutex streamLock;
    JobState job_;
    std::string target_ = "firmware";

    LineQueue queue_;

    // The interface, and the writes under way through it: a disconnect waits
    // for those before it stops the interface, so nothing is written to a
    // stopped one.
    mutable std::mutex ifaceMutex_;
    std::condition_variable writesDone_;
    std::shared_ptr<Interface> iface_;
    int writesInFlight_ = 0;

    std::mutex threadsMutex_;
    std::atomic<bool> ifaceReadDo_{false};
    std::atomic<bool> readerRunning_{false};
    std::thread threadReadIface_;
    std::jthread threadPolling_;
    std::vector<std::jthread> retiredThreads_;
    std::vector<std::shared_ptr<Interface>> retiredIfaces_;

    std::mutex pollMutex_;
    std::condition_variable_any pollWake_;
};

} // namespace plumex
