/*
 * Runs one serial connection: start opens the port and launches a thread that reads chunks, cuts
 * them into lines and puts those on the caller's queue. The flag doReceive_ is shared by start,
 * stop and the reading loop, and whoever switches it off with an exchange settles how the thread
 * ends. Writes and the closing of the port take turns on one mutex.
 */
#include "machine/gerbil_interface.hpp"

#include <algorithm>
#include <system_error>

namespace plumex {

Interface::Interface(std::string name, std::string path, std::string baud)
    : name_(std::move(name)), path_(std::move(path)), baud_(std::move(baud)), logger_(Logger::get("gerbil.interface"))
{
}

Interface::~Interface()
{
    stop();
    // Still joinable when stop skipped the join, as after a read failure. A thread cannot join
    // itself, hence the detach.
    if (serialThread_.joinable()) {
        if (serialThread_.get_id() == std::this_thread::get_id())
            serialThread_.detach(); // it touches nothing of ours after this
        else
            serialThread_.join();
    }
}

bool Interface::start(LineQueue& queue)
{
    // Only the address is kept, so the queue must outlive the reading thread.
    queue_ = &queue;
    logger_.info(name_ + ": connecting to " + path_ + " with baudrate " + baud_);
    bool ok = serialport_.open(path_, baud_);
    if (ok) {
        serialport_.discardInput();
        serialport_.discardOutput();
        // Set before the thread exists, because receiving leaves its loop at once when it finds
        // the flag false.
        doReceive_ = true;
        try {
            serialThread_ = std::thread([this] { receiving(); });
        } catch (const std::system_error&) {
            doReceive_ = false;
            serialport_.close();
            ok = false;
        }
    }
    if (!ok)
        logger_.info("Error 1 Serial " + path_ + " not open");
    return ok;
}

void Interface::stop()
{
    // Just one caller sees true here, so the wake and the join happen once even when several
    // threads stop together.
    if (doReceive_.exchange(false)) {
        serialport_.wake();
        if (serialThread_.joinable() && serialThread_.get_id() != std::this_thread::get_id())
            serialThread_.join();
    }
    // Waits for a write under way, so the port is not closed in the middle of it.
    std::lock_guard turn(writeTurn_);
    serialport_.discardInput();
    serialport_.discardOutput();
    serialport_.close();
}

std::size_t Interface::write(std::string_view data)
{
    if (data.empty())
        return 0;
    const bool ascii =
        std::none_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    bool written = false;
    if (ascii) {
        std::lock_guard turn(writeTurn_);
        written = serialport_.writeAll(data, kWriteDeadline);
    }
    // Logged after the turn is given up: a reaction to the record may stop
    // this interface at once.
    if (!written) {
        logger_.info("Error 2 Not possible to write to UART");
        return 0;
    }
    return data.size();
}

void Interface::receiving()
{
    try {
        while (doReceive_) {
            std::string chunk;
            const auto status = serialport_.read(chunk, kReadTimeout);
            if (status == SerialPort::ReadStatus::woken)
                break;
            // Thrown so that a failed read and an exception from handleData share the single
            // report below.
            if (status == SerialPort::ReadStatus::failed)
                throw std::system_error(std::make_error_code(std::errc::io_error));
            if (!chunk.empty())
                handleData(chunk);
        }
    } catch (...) {
        // Reported once, unless a stop is already under way.
        if (doReceive_.exchange(false)) {
            // A log callback may throw, and an exception leaving the thread's function would end
            // the process.
            try {
                logger_.info("Error 3 Unable to read UART");
            } catch (...) {
            }
        }
    }
}

void Interface::handleData(std::string_view data)
{
    LineCutter::Result cut = cutter_.feed(data);
    if (cut.junk)
        logger_.info(name_ + ": Received a non-ascii byte. Probably junk. Dropping it.");
    if (cut.overlong)
        logger_.info(name_ + ": Received a line longer than " + std::to_string(LineCutter::kMaxLine)
                     + " bytes. Dropping it.");
    queue_->putAll(std::move(cut.lines));
}

} // namespace plumex
