/*
 * Runs a connection to a Grbl controller: opening it, resetting, polling the status, sending
 * commands and closing it. Bytes sent directly go through writeStraight, which counts writes in
 * flight so that disconnect can wait for them before it stops the interface. Incoming data reaches
 * a reader thread through queue_, and a second thread polls with "?". Callbacks may call
 * disconnect from one of these threads, which cannot join itself, so handles and interfaces that
 * must outlive the call are parked and reaped later. Separate mutexes guard the interface, the
 * thread handles, the status and the stream job.
 */
#include "machine/gerbil.hpp"

#include "machine/console.hpp"
#include "machine/exit_hook.hpp"
#include "machine/line_cutter.hpp"

#include <algorithm>
#include <chrono>

namespace plumex {

namespace {

// The engines whose interface writes are under way on this thread (a write
// whose failure record makes the callback disconnect on the same thread).
thread_local std::vector<const Gerbil*> tlWriting;

// A count and not a flag, because writes can nest: a callback during one write may start another
// on the same thread.
int ownWrites(const Gerbil* engine) { return static_cast<int>(std::count(tlWriting.begin(), tlWriting.end(), engine)); }

bool isCurrentThread(std::thread::id id) { return id == std::this_thread::get_id(); }

} // namespace

Gerbil::Gerbil(EventCallback callback, std::string name)
    : name_(std::move(name)), callback_(std::move(callback)), logger_(Logger::get("gerbil"))
{
    logger_.setLevel(5);
    logger_.setPropagate(false);
    // The hook holds a bare `this`, so the destructor has to take it out again.
    exitHook_ = addExitHook([this] { disconnect(); });
}

Gerbil::~Gerbil()
{
    removeExitHook(exitHook_);
    disconnect();
    // Threads left behind: a reader that ended by itself, or one told to stop
    // by a disconnect that ran on it.
    ifaceReadDo_ = false;
    std::thread reader;
    // Needs no explicit join: when this local goes out of scope, jthread requests the stop and
    // joins, while the members are still alive.
    std::jthread poller;
    {
        std::lock_guard lock(threadsMutex_);
        reader = std::move(threadReadIface_);
        poller = std::move(threadPolling_);
    }
    if (reader.joinable()) {
        queue_.put("dummy_msg_for_joining_thread");
        // A thread cannot join itself, so when the destructor runs on the reader its handle is
        // detached.
        if (isCurrentThread(reader.get_id()))
            reader.detach();
        else
            reader.join();
    }
    reap();
    if (loghandler_)
        logger_.removeHandler(loghandler_);
}

void Gerbil::setup_logging(std::shared_ptr<CallbackLogHandler> handler)
{
    if (!handler)
        handler = std::make_shared<CallbackLogHandler>();
    loghandler_ = handler;
    logger_.addHandler(handler);
    handler->setCallback(callback_);
}

void Gerbil::emit(const std::string& event, EventValues values)
{
    if (callback_)
        callback_(event, values);
}

std::optional<std::string> Gerbil::cmode() const
{
    std::lock_guard lock(statusMutex_);
    return status_.cmode;
}

std::vector<double> Gerbil::cmpos() const
{
    std::lock_guard lock(statusMutex_);
    return status_.cmpos;
}

std::vector<double> Gerbil::wcoor() const
{
    std::lock_guard lock(statusMutex_);
    return status_.wcoor;
}

bool Gerbil::is_standstill() const
{
    std::lock_guard lock(statusMutex_);
    return status_.isStandstill;
}

int Gerbil::standstillCount() const
{
    std::lock_guard lock(statusMutex_);
    return status_.standstillCount;
}

std::optional<std::string> Gerbil::ifacePath() const
{
    std::lock_guard lock(statusMutex_);
    return ifacepath_;
}

// A blank path returns before anything changes. With an interface already open, the call logs
// that, then still makes sure a reader exists and soft-resets the open connection.
void Gerbil::cnect(const std::optional<std::string>& path, const std::string& baudrate)
{
    if (!path || trimLineWhitespace(*path).empty())
        return;
    {
        std::lock_guard lock(statusMutex_);
        ifacepath_ = *path;
    }
    reap();
    std::shared_ptr<Interface> existing;
    {
        std::lock_guard lock(ifaceMutex_);
        existing = iface_;
    }
    if (existing) {
        logger_.info(name_ + ": Cannot start another interface. There is already an interface " + existing->name()
                     + " on " + existing->path() + ".");
    } else {
        // The reader of the last connection was told to stop: let it end, and
        // let nothing that connection left in the queue act on this one.
        std::thread old;
        {
            std::lock_guard lock(threadsMutex_);
            if (threadReadIface_.joinable() && !isCurrentThread(threadReadIface_.get_id()))
                old = std::move(threadReadIface_);
        }
        if (old.joinable()) {
            ifaceReadDo_ = false;
            queue_.put("dummy_msg_for_joining_thread");
            old.join();
        }
        queue_.clear();
        auto iface = std::make_shared<Interface>("iface_" + name_, *path, baudrate);
        // When the start fails, iface_ stays empty and connected_ is left as it was.
        if (!iface->start(queue_))
            return;
        std::lock_guard lock(ifaceMutex_);
        iface_ = std::move(iface);
    }
    ifaceReadDo_ = true;
    std::thread ended;
    {
        std::lock_guard lock(threadsMutex_);
        // A reader that has ended still has a joinable handle. It must be joined first, as
        // assigning a new thread to a joinable std::thread terminates the program.
        if (threadReadIface_.joinable() && !readerRunning_ && !isCurrentThread(threadReadIface_.get_id()))
            ended = std::move(threadReadIface_);
    }
    if (ended.joinable())
        ended.join();
    {
        std::lock_guard lock(threadsMutex_);
        if (!threadReadIface_.joinable()) {
            readerRunning_ = true;
            threadReadIface_ = std::thread([this] { _onread(); });
        }
    }
    // Works before connected_ is set, since writeStraight looks at iface_ and not at that flag.
    softreset();
    connected_ = true;
}

void Gerbil::disconnect()
{
    // The exchange lets one caller through; a second call during the shutdown, also one from a
    // callback, returns at once without waiting.
    if (!connected_ || disconnecting_.exchange(true))
        return;
    // Has to come while connected_ is still true, because poll_stop does nothing otherwise.
    poll_stop();
    std::shared_ptr<Interface> iface;
    {
        std::unique_lock lock(ifaceMutex_);
        // With iface_ emptied under the lock, no new write can begin on this interface.
        iface = std::move(iface_);
        const int own = ownWrites(this);
        // Writes of this thread lie further up its own stack and cannot finish while it waits, so
        // they are left out: with two in flight and one of them its own, the wait ends at a count
        // of 1.
        writesDone_.wait(lock, [&] { return writesInFlight_ == own; });
    }
    if (iface)
        iface->stop();
    // The flag goes down before the message is queued, so that a reader woken by it finds the stop
    // already requested.
    ifaceReadDo_ = false;
    queue_.put("dummy_msg_for_joining_thread");
    std::thread reader;
    {
        std::lock_guard lock(threadsMutex_);
        if (threadReadIface_.joinable() && !isCurrentThread(threadReadIface_.get_id()))
            reader = std::move(threadReadIface_);
        // Parked instead of destroyed here, as this call may be running on the interface's own
        // reading thread.
        if (iface)
            retiredIfaces_.push_back(std::move(iface));
    }
    if (reader.joinable())
        reader.join();
    connected_ = false;
    disconnecting_ = false;
    reap();
}

// Finishes what earlier calls had to leave behind. Entries belonging to the current thread stay
// parked for a later call; the rest are moved out under the lock and joined after it is released,
// so a thread that still needs threadsMutex_ can end.
void Gerbil::reap()
{
    std::vector<std::jthread> threads;
    std::vector<std::shared_ptr<Interface>> ifaces;
    {
        std::lock_guard lock(threadsMutex_);
        for (auto it = retiredThreads_.begin(); it != retiredThreads_.end();) {
            if (isCurrentThread(it->get_id())) {
                ++it;
            } else {
                threads.push_back(std::move(*it));
                it = retiredThreads_.erase(it);
            }
        }
        for (auto it = retiredIfaces_.begin(); it != retiredIfaces_.end();) {
            if ((*it)->onReadingThread()) {
                ++it;
            } else {
                ifaces.push_back(std::move(*it));
                it = retiredIfaces_.erase(it);
            }
        }
    }
    for (auto& t : threads)
        t.join();
    ifaces.clear();
}

void Gerbil::poll_start()
{
    if (!connected_)
        return;
    {
        std::lock_guard lock(statusMutex_);
        status_.lastCmode.reset();
    }
    bool running;
    {
        std::lock_guard lock(threadsMutex_);
        running = threadPolling_.joinable();
        if (!running)
            threadPolling_ = std::jthread([this](std::stop_token stop) { _poll_state(stop); });
    }
    if (running)
        logger_.debug(name_ + ": Polling thread already running...");
}

void Gerbil::poll_stop()
{
    if (!connected_)
        return;
    std::jthread poller;
    {
        std::lock_guard lock(threadsMutex_);
        poller = std::move(threadPolling_);
    }
    if (!poller.joinable())
        return;
    // Also wakes the poller from its wait, which takes the stop token, so the join need not sit
    // out the interval.
    poller.request_stop();
    if (isCurrentThread(poller.get_id())) {
        // The loop ends when this call returns into it; joined later.
        std::lock_guard lock(threadsMutex_);
        retiredThreads_.push_back(std::move(poller));
    } else {
        poller.join();
    }
}

void Gerbil::_poll_state(std::stop_token stop)
{
    // An exception leaving a thread function would terminate the program.
    try {
        while (!stop.stop_requested()) {
            _get_state();
            const double seconds = poll_interval.load();
            std::unique_lock lock(pollMutex_);
            // The predicate stays false, so the wait ends by timeout or stop request and not by a
            // stray wake-up. A negative interval counts as zero.
            pollWake_.wait_for(lock, stop, std::chrono::duration<double>(seconds >= 0 ? seconds : 0.0),
                               [] { return false; });
        }
    } catch (const std::exception& e) {
        consoleLine(name_ + ": status polling ended: " + e.what());
    } catch (...) {
        consoleLine(name_ + ": status polling ended");
    }
}

void Gerbil::_get_state() { writeStraight("?"); }

// Returns 0 without an interface. Pointer copy and count change under one lock, so disconnect has
// either taken the interface already or sees this write and waits for it.
std::size_t Gerbil::writeStraight(std::string_view data)
{
    std::shared_ptr<Interface> iface;
    {
        std::lock_guard lock(ifaceMutex_);
        if (!iface_)
            return 0;
        iface = iface_;
        ++writesInFlight_;
    }
    // A destructor does the bookkeeping so that the count also drops when the write throws;
    // otherwise disconnect would wait forever.
    struct Done {
        Gerbil* self;
        ~Done()
        {
            tlWriting.pop_back();
            {
                std::lock_guard lock(self->ifaceMutex_);
                --self->writesInFlight_;
            }
            self->writesDone_.notify_all();
        }
    };
    tlWriting.push_back(this);
    Done done{this};
    return iface->write(data);
}

void Gerbil::_iface_write(const std::string& data)
{
    // The callback hears of the data before it goes out, even if the write then finds no
    // interface.
    emit("on_write", {data});
    writeStraight(data);
}

void Gerbil::softreset()
{
    consoleLine("write x18");
    {
        // The controller drops what it holds: no line of the program goes
        // after the reset, and no stream runs until its banner.
        std::lock_guard lock(streamLock);
        // Done before the reset byte is written, so that a banner arriving at once finds the flag
        // already set.
        job_.dropUntaken();
        job_.awaitingBanner = true;
    }
    if (writeStraight("\x18") == 0) {
        // Nothing went out: no banner will answer.
        std::lock_guard lock(streamLock);
        job_.awaitingBanner = false;
    }
}

void Gerbil::abort()
{
    const bool connected = connected_;
    consoleLine(std::string("is connected= ") + (connected ? "True" : "False"));
    if (!connected) {
        logger_.error("Grbl is not connected. Can not make a soft reset.");
        return;
    }
    softreset();
}

void Gerbil::writeIfConnected(const std::string& refusal, const std::string& data)
{
    if (!connected_) {
        logger_.error("Grbl is not connected. " + refusal);
        return;
    }
    // The newline picks the route: "$H\n" goes out as a command, "!" directly.
    if (data.ends_with('\n'))
        writeCommand(data);
    else
        _iface_write(data); // a real-time byte: the controller neither buffers nor answers it
}

void Gerbil::hold() { writeIfConnected("Can not put in hold.", "!"); }

void Gerbil::resume() { writeIfConnected("Can not resume.", "~"); }

void Gerbil::killalarm() { writeIfConnected("Can not kill alarm.", "$X\n"); }

void Gerbil::homing() { writeIfConnected("Can not make a Homing.", "$H\n"); }

void Gerbil::request_settings() { writeCommand("$$\n"); }

void Gerbil::get_gcode_parser_state() { writeCommand("$G\n"); }

void Gerbil::get_hash_state()
{
    // A mode not yet known is an empty optional, which compares unequal to "Hold" and lets the
    // request pass.
    if (cmode() == "Hold") {
        logger_.info(name_ + ": $# command not supported in Hold mode.");
        return;
    }
    // While this flag is set, further calls send nothing.
    if (!hashStateSent_) {
        writeCommand("$#\n");
        hashStateSent_ = true;
    }
}

// Takes the line without its newline, which is added at the end. Refusals are logged at most; the
// caller gets no result to test.
void Gerbil::send_immediately(const std::string& line)
{
    int pending;
    {
        std::lock_guard lock(streamLock);
        // Only a running program holds commands back: the answers of
        // earlier commands are told apart by their own pending entries.
        pending = job_.programBytes();
    }
    if (pending > 0) {
        logger_.error("Firmware buffer has " + std::to_string(pending) + " unprocessed bytes in it. Will not send "
                      + line);
        return;
    }
    if (!connected_) {
        logger_.error("Grbl is not connected. Will not send " + line + ".");
        return;
    }
    // Read once, so that both checks below judge the same mode.
    const auto mode = cmode();
    if (mode == "Alarm") {
        logger_.error("Grbl is in ALARM state. Will not send " + line + ".");
        return;
    }
    if (mode == "Hold") {
        logger_.error("Grbl is in HOLD state. Will not send " + line + ".");
        return;
    }
    // Dropped without a log entry, wherever in the line it stands; get_hash_state sends this
    // request.
    if (line.find("$#") != std::string::npos)
        return;
    writeCommand(line + "\n");
}

} // namespace plumex
