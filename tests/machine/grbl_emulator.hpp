// A GRBL controller on a pseudo-terminal pair, for the tests: the link opens
// port(), the emulator answers on the master side.
//
// It answers 0x18 with the banner and "?" with the status report set, counts
// the bytes of every line in a modelled 128-byte receive buffer (checked on
// every byte) and answers each line with "ok" or the reply set for it.
// unplug() closes the master, as pulling out the cable does. sync() waits
// until the emulator has taken in every byte the link wrote before the call.
//
// Paced, it models a controller that is busy: bytes arrive at the baud
// rate, and its planner takes one complete line out of the receive buffer
// per line time and only then answers it, so the buffer really fills.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plumex::test {

class GrblEmulator {
public:
    static constexpr const char* kBanner = "Grbl 1.1f ['$' for help]";

    GrblEmulator();
    ~GrblEmulator();

    const std::string& port() const { return port_; }

    // Raw bytes to the link.
    void send(std::string_view text);
    void setStatus(std::string report);
    // Answer for one received line (without its line end), in place of "ok".
    void setReply(std::string line, std::string reply);
    void unplug();
    // Sends a marker behind whatever the link has written so far (through the
    // emulator's own hold on the port, so it works whether or not the link is
    // open) and waits until the emulator has read up to it. The marker is not
    // recorded. False when it did not come through in time.
    bool sync(std::chrono::milliseconds timeout = std::chrono::milliseconds(120000));
    // Leaves lines unanswered; the test sends each "ok" itself.
    void setSilent(bool silent);
    // Takes a soft reset without answering its banner; the test sends it.
    void setQuietReset(bool quiet);
    // Answers lines at the planner's pace instead of at once; call before
    // the link connects.
    void setPace(std::chrono::microseconds perLine, int baud = 115200);

    struct Fill {
        int most = 0;        // the most bytes the receive buffer held
        double meanHeld = 0; // bytes held when the planner took a line, on average
        int linesTaken = 0;
        std::chrono::duration<double> idle{}; // the planner ready and no complete line there
    };
    Fill fill() const;

    std::string received() const; // every byte the link wrote
    std::vector<std::string> lines() const;
    int count(char byte) const;
    bool overflowed() const;

    // Generous by default: it normally ends at once, and a loaded machine
    // may take long to get there.
    bool waitFor(const std::function<bool()>& pred,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(120000));

private:
    void run();
    void plan();
    std::string answerFor(const std::string& line) const; // mutex_ held
    void handle(char c);
    void reply(std::string_view text);

    std::string port_;
    int master_ = -1;
    int slave_ = -1;
    int stopFd_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string received_;
    std::vector<std::string> lines_;
    std::string partial_;
    int held_ = 0; // bytes in the modelled receive buffer
    bool overflowed_ = false;
    static constexpr char kSyncMarker = '\0'; // a byte the link never writes
    int sentSyncs_ = 0;
    int syncs_ = 0; // markers of sync() read so far
    std::string status_ = "<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>";
    std::map<std::string, std::string> replies_;
    std::mutex writeMutex_;

    struct Held {
        std::string line;
        int bytes;
        std::chrono::steady_clock::time_point arrives;
    };
    bool silent_ = false;
    bool quietReset_ = false;
    std::chrono::microseconds pace_{0};
    std::chrono::nanoseconds byteTime_{0};
    std::chrono::steady_clock::time_point wireFree_{};
    int partialBytes_ = 0;
    std::deque<Held> planned_;
    Fill fill_;
    double heldSum_ = 0;
    bool stopPlanner_ = false;
    std::condition_variable lineReady_;
    std::thread planner_;
};

} // namespace plumex::test
