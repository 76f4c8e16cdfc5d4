// The grblHAL simulator of ../shared/peers/, built by its own script (one
// build at a time) and run behind a pseudo-terminal, for the tests that meet
// a real GRBL-family firmware.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plumex::test {

// The simulator's program, built (or found built) by the peers' script;
// empty with the reason when that fails.
std::string buildSimulator(std::string& why);

// The simulator with its standard input and output on the master side of a
// pseudo-terminal; the link opens the slave side as its serial port.
class SimulatorOnPty {
public:
    // `timeFactor`: how many times faster than real time it runs.
    SimulatorOnPty(const std::string& program, std::string& why, const std::string& timeFactor = "1");
    ~SimulatorOnPty();
    SimulatorOnPty(const SimulatorOnPty&) = delete;
    SimulatorOnPty& operator=(const SimulatorOnPty&) = delete;

    // Empty while the simulator runs; else how it ended.
    std::string ended();
    const std::string& port() const { return port_; }
    // Bytes to the firmware beside the link's, as the machine's own buttons
    // give them ("~" is the cycle start that ends a program pause).
    void press(std::string_view bytes);

private:
    std::filesystem::path eeprom_;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string port_;
    std::string ended_;
};

// The simulator behind a pseudo-terminal, or none with the reason.
std::unique_ptr<SimulatorOnPty> startSimulator(std::string& why, const std::string& timeFactor = "1");

} // namespace plumex::test
