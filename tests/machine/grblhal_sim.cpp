#include "tests/machine/grblhal_sim.hpp"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace plumex::test {

// The simulator's program, built (or found built) by the peers' script;
// empty with the reason when that fails.
std::string buildSimulator(std::string& why)
{
    const std::string script = std::string(PLUMEX_PEERS_DIR) + "/build-grblhal-sim.sh";
    if (!std::filesystem::exists(script)) {
        why = "no simulator build script at " + script;
        return {};
    }
    // One build at a time: the simulator tests run in parallel, and the
    // script starts a missing build afresh in the same folder.
    const std::string folder = PLUMEX_SIM_BUILD_DIR;
    const std::string command = "flock '" + folder + ".lock' '" + script + "' '" + folder + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        why = "cannot run " + script;
        return {};
    }
    std::string output, last;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = ::pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    last = output.substr(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1);
    if (status != 0 || ::access(last.c_str(), X_OK) != 0) {
        why = "the grblHAL simulator could not be built: " + output;
        return {};
    }
    return last;
}

// The simulator runs in real time unless told otherwise. Its stepping and its firmware run on two
// threads; the faster it runs, the shorter the time the firmware thread may
// be kept from the processor before the stepping runs out of planned motion,
// which on a loaded machine cuts moves short (at fifty times real time, a
// few milliseconds). The moves of the link's tests are short, so little
// time is lost.
SimulatorOnPty::SimulatorOnPty(const std::string& program, std::string& why, const std::string& timeFactor)
{
    // A settings store of its own, also beside another simulator of the
    // same test program.
    static std::atomic<int> started{0};
    eeprom_ = std::filesystem::temp_directory_path()
        / ("plumex-grbl-eeprom-" + std::to_string(::getpid()) + "-" + std::to_string(started++) + ".dat");
    std::filesystem::remove(eeprom_);
    int master = -1;
    char name[256];
    if (::openpty(&master, &slave_, name, nullptr, nullptr) != 0) {
        why = "no pseudo-terminal";
        return;
    }
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with the test, even one killed at its time-out.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(master, 0);
        ::dup2(master, 1);
        ::close(master);
        ::close(slave_);
        ::execlp("stdbuf", "stdbuf", "-o0", program.c_str(), "-n", "-t", timeFactor.c_str(), "-s", "/dev/null", "-b",
                 "/dev/null", "-e", eeprom_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(master);
    if (pid_ < 0) {
        why = "cannot start the simulator";
        return;
    }
    port_ = name;
}

std::string SimulatorOnPty::ended()
{
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        ended_ = "the simulator ended (status " + std::to_string(status) + ")";
    }
    return ended_;
}

SimulatorOnPty::~SimulatorOnPty()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0)
        ::close(slave_);
    std::filesystem::remove(eeprom_);
}

void SimulatorOnPty::press(std::string_view bytes)
{
    if (slave_ >= 0 && ::write(slave_, bytes.data(), bytes.size()) < 0)
        ended_ = "cannot write to the simulator";
}

std::unique_ptr<SimulatorOnPty> startSimulator(std::string& why, const std::string& timeFactor)
{
    const std::string program = buildSimulator(why);
    if (program.empty())
        return nullptr;
    auto sim = std::make_unique<SimulatorOnPty>(program, why, timeFactor);
    if (sim->port().empty())
        return nullptr;
    return sim;
}

} // namespace plumex::test
