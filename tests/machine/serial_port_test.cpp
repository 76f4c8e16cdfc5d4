/*
 * Exercises SerialPort on pseudo-terminals and plain files: what it agrees to open, how it sets up
 * the line, and how reads and writes end. The port opens the slave side by its path while the test
 * plays the device on the master side. Reads tell data, time-out, wake-up and failure apart, and
 * failure is what both a hang-up and a closed port give.
 */
#include "machine/serial_port.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sys/ioctl.h>

namespace plumex {
namespace {

TEST(BaudText, WholeNumbersOfKnownRatesOnly)
{
    EXPECT_EQ(baudRateFromText("115200"), B115200);
    EXPECT_EQ(baudRateFromText(" 9600 "), B9600);
    // Spaces around the number are accepted, but signs, fractions and exponents are not, and
    // "12345" is a whole number that names no known rate.
    for (const char* bad : {"", "abc", "11520a", "115200.0", "-115200", "+115200", "12345", "1e5"})
        EXPECT_FALSE(baudRateFromText(bad)) << bad;
}

// Owns both ends of a pseudo-terminal and closes them at the end of the test. When openpty fails
// the path stays empty, which a test can assert on.
struct Pty {
    int master = -1, slave = -1;
    std::string path;
    Pty()
    {
        char name[256];
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
};

TEST(SerialPortOpen, OnlyATerminalDeviceThatExists)
{
    // The process id keeps runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("plumex_serial_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto regular = dir / "port.txt";
    std::ofstream(regular) << "keep";
    const auto missing = dir / "ttyMissing";

    SerialPort port;
    EXPECT_FALSE(port.open(regular.string(), "115200"));
    EXPECT_FALSE(port.open(missing.string(), "115200"));
    EXPECT_FALSE(port.open("/dev/null", "115200")); // a character device, not a terminal
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(std::filesystem::exists(missing)); // never created
    std::ifstream in(regular);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep");
    std::filesystem::remove_all(dir);
}

TEST(SerialPortOpen, RawEightNoneOneAtTheRateAndExclusive)
{
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    SerialPort port;
    // A bad rate fails even on a good terminal, and the port can still be opened afterwards.
    EXPECT_FALSE(port.open(pty.path, "fast"));
    ASSERT_TRUE(port.open(pty.path, "115200"));
    // The settings belong to the terminal and not to a descriptor, so the test's own slave
    // descriptor shows what the port has set.
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slave, &tio), 0);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B115200));
    int exclusive = 0;
    ASSERT_EQ(::ioctl(pty.slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    // The test's slave descriptor keeps the terminal open, so exclusive mode ends here only if
    // close() lifts it.
    port.close();
    ASSERT_EQ(::ioctl(pty.slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST(SerialPortIo, ReadsWhatArrivesTimesOutAndWakes)
{
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path, "115200"));
    std::string got;
    EXPECT_EQ(port.read(got, std::chrono::milliseconds(10)), SerialPort::ReadStatus::timeout);
    ASSERT_EQ(::write(pty.master, "ok\r\nok\r\n", 8), 8);
    // Reads end as soon as there is something: generous time-outs cost nothing.
    EXPECT_EQ(port.read(got, std::chrono::milliseconds(30000)), SerialPort::ReadStatus::data);
    EXPECT_EQ(got, "ok\r\nok\r\n");
    EXPECT_TRUE(port.writeAll("G0 X1\n", std::chrono::milliseconds(30000)));
    char buf[16] = {};
    EXPECT_EQ(::read(pty.master, buf, sizeof buf), 6);
    // The wake comes before the read, so it has to be remembered until then; otherwise the read
    // would run into its time-out.
    port.wake();
    EXPECT_EQ(port.read(got, std::chrono::milliseconds(5000)), SerialPort::ReadStatus::woken);
}

TEST(SerialPortIo, HangUpIsAFailure)
{
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path, "115200"));
    ::close(pty.master);
    // Keeps the destructor from closing this number again, when it might already belong to another
    // open file.
    pty.master = -1;
    std::string got;
    EXPECT_EQ(port.read(got, std::chrono::milliseconds(30000)), SerialPort::ReadStatus::failed);
    EXPECT_FALSE(port.writeAll("?", std::chrono::milliseconds(100)));
    port.close();
    EXPECT_EQ(port.read(got, std::chrono::milliseconds(10)), SerialPort::ReadStatus::failed);
    EXPECT_FALSE(port.writeAll("?", std::chrono::milliseconds(10)));
}

} // namespace
} // namespace plumex
