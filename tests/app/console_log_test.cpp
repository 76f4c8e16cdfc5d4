// The console log: the stamping writer's line rules against the exact file
// text, its fall-back, its locking, and the set-up of the real descriptors
// (in a child process, so the test's own streams stay as they are).
#include "app/console_log.hpp"

#include "tests/app/app_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

namespace plumex::test {
namespace {

// A log stream into a temporary file whose stamps are "<n>| ": one number per
// call, so a test sees which call began which line.
struct FileLog {
    TempDir dir;
    std::string path = dir.path("log.txt");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int calls = 0;
    std::shared_ptr<ConsoleSilence> silence = std::make_shared<ConsoleSilence>();
    LogStream log{[this](std::string_view t) { writeAll(fd, t); }, [](std::string_view) {}, silence,
                  [this] { return std::to_string(++calls) + "| "; }};
    ~FileLog() { ::close(fd); }
    std::string text() const { return readFile(path); }
};

TEST(ConsoleLog, PrefixIsTheLocalTimeIn22Characters)
{
    const std::string p = get_timestamp_prefix();
    EXPECT_EQ(p.size(), 22u);
    EXPECT_TRUE(std::regex_match(p, std::regex(R"(\d{4}-\d\d-\d\d [0-2]\d:[0-5]\d:[0-6]\d : )"))) << p;
}

TEST(ConsoleLog, WriteSequencesGiveExactlyThisText)
{
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        const char* file;
        bool endsLine;
    };
    const Case cases[] = {
        {"first write starts with a prefix", {"a\n"}, "1| a\n", true},
        {"two pieces make one line", {"a", "b\n"}, "1| ab\n", true},
        {"open line after a middle break", {"a\nb", "c"}, "1| a\n1| bc", false},
        {"two breaks at a line start", {"\n\n"}, "1| \n1| \n", true},
        {"two lines in one call", {"a\nb\n"}, "1| a\n1| b\n", true},
        {"empty line inside a call", {"a\n\nc"}, "1| a\n1| \n1| c", false},
        {"empty text at a line start", {"", "x\n"}, "1| x\n", true},
        {"empty text inside a line", {"a", "", "b\n"}, "1| ab\n", true},
        {"a message in pieces", {"Value", " ", "42", "\n"}, "1| Value 42\n", true},
        {"line break alone at a line start", {"\n"}, "1| \n", true},
        {"line break alone ends the open line", {"a", "\n"}, "1| a\n", true},
        {"next call stamps the next line", {"a\n", "b\n"}, "1| a\n2| b\n", true},
        {"carriage return passes unchanged", {"a\r\nb\r\n"}, "1| a\r\n1| b\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileLog f;
        for (const std::string& w : c.writes)
            f.log.write(w);
        EXPECT_EQ(f.text(), c.file);
        EXPECT_EQ(f.log.lastWriteEndedWithNewline(), c.endsLine);
    }
}

TEST(ConsoleLog, StreamsStampTheirLinesIndependently)
{
    FileLog out;
    FileLog err;
    out.log.write("open ");
    err.log.write("error\n");
    out.log.write("line\n");
    err.log.write("again\n");
    EXPECT_EQ(out.text(), "1| open line\n");
    EXPECT_EQ(err.text(), "1| error\n2| again\n");
}

// The stamped write fails: the text goes unstamped to the previous
// destination with the notice, and the next write tries the log again.
TEST(ConsoleLog, FailedWriteFallsBackAndTriesAgainNextTime)
{
    std::string log;
    std::string previous;
    bool full = true;
    auto silence = std::make_shared<ConsoleSilence>();
    LogStream s(
        [&](std::string_view t) {
            if (full)
                throw std::system_error(ENOSPC, std::generic_category(), "write");
            log += t;
        },
        [&](std::string_view t) { previous += t; }, silence, [] { return std::string("P "); });
    s.write("lost line\n");
    EXPECT_EQ(log, "");
    EXPECT_EQ(previous.rfind("lost line\n\nFAILED WRITING WITH TIMESTAMP: std::system_error: write: ", 0), 0u)
        << previous;
    EXPECT_EQ(previous.back(), '\n');
    EXPECT_TRUE(s.lastWriteEndedWithNewline()) << "the flag tells about the failed text";
    full = false;
    s.write("back\n");
    EXPECT_EQ(log, "P back\n");
    EXPECT_FALSE(silence->silenced);
}

TEST(ConsoleLog, FailedFallBackSilencesBothStreams)
{
    auto silence = std::make_shared<ConsoleSilence>();
    auto failing = [](std::string_view) { throw std::runtime_error("gone"); };
    std::string other;
    LogStream broken(failing, failing, silence);
    LogStream fine([&](std::string_view t) { other += t; }, [](std::string_view) {}, silence);
    fine.write("before\n");
    EXPECT_NO_THROW(broken.write("x\n"));
    EXPECT_TRUE(silence->silenced);
    fine.write("after\n");
    EXPECT_NE(other.find("before"), std::string::npos);
    EXPECT_EQ(other.find("after"), std::string::npos);
}

TEST(ConsoleLog, FourThreadsNeverMixTwoCalls)
{
    TempDir dir;
    const std::string path = dir.path("threads.log");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    auto silence = std::make_shared<ConsoleSilence>();
    LogStream s([fd](std::string_view t) { writeAll(fd, t); }, [](std::string_view) {}, silence);
    constexpr int kLines = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&s, t] {
            for (int i = 0; i < kLines; ++i)
                s.write("thread " + std::to_string(t) + " line " + std::to_string(i) + "\nsecond part\n");
        });
    }
    for (auto& t : threads)
        t.join();
    ::close(fd);
    std::istringstream lines(readFile(path));
    const std::regex first(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : thread [0-3] line \d+)");
    const std::regex second(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : second part)");
    std::string a;
    std::string b;
    int pairs = 0;
    while (std::getline(lines, a)) {
        ASSERT_TRUE(std::getline(lines, b));
        ASSERT_TRUE(std::regex_match(a, first)) << a;
        ASSERT_TRUE(std::regex_match(b, second)) << b;
        ASSERT_EQ(a.substr(0, 22), b.substr(0, 22)) << "one call, one time";
        ++pairs;
    }
    EXPECT_EQ(pairs, 4 * kLines);
}

// Runs `body` in a child process inside `folder` with its standard error in
// `errFile`; returns the child's exit status.
int inChild(const std::string& folder, const std::string& errFile, void (*body)())
{
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(err, 2);
        if (chdir(folder.c_str()) != 0)
            _exit(3);
        body();
        std::cout.flush();
        std::cerr.flush();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void logTwoLines()
{
    if (setup_std_files() != LogSetup::Logging)
        _exit(4);
    std::cout << "Ready, value " << 42 << std::endl;
    std::cerr << "a warning" << '\n';
    std::cout << "open ";
    ::write(1, "raw\n", 4); // a library writing straight to the descriptor
    std::cout << "line\n";
}

TEST(ConsoleLogSetUp, RedirectsBothStreamsAndAppendsOnEveryRun)
{
    TempDir dir;
    const std::string before = dir.path("before.txt");
    ASSERT_EQ(inChild(dir.path(""), before, logTwoLines), 0);
    ASSERT_EQ(inChild(dir.path(""), before, logTwoLines), 0);
    const std::regex out(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : Ready, value 42\n)"
                         R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : open raw\nline\n){2})");
    EXPECT_TRUE(std::regex_match(readFile(dir.path("stdout.log")), out)) << readFile(dir.path("stdout.log"));
    const std::regex err(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : a warning\n){2})");
    EXPECT_TRUE(std::regex_match(readFile(dir.path("stderr.log")), err)) << readFile(dir.path("stderr.log"));
    EXPECT_EQ(readFile(before), "") << "nothing reached the previous standard error";
}

void logOrSayWhy()
{
    const LogSetup result = setup_std_files();
    std::cout << "still here\n";
    std::cerr << "on the normal stream\n";
    _exit(result == LogSetup::Unchanged ? 0 : 5);
}

// Log files that are not plain files are never opened: the program keeps its
// normal streams and says so once.
TEST(ConsoleLogSetUp, RefusesLinksDirectoriesAndPipes)
{
    struct Case {
        const char* name;
        void (*prepare)(const TempDir&);
    };
    const Case cases[] = {
        {"stdout.log a symbolic link",
         [](const TempDir& d) {
             writeFile(d.path("target.txt"), "keep\n");
             ASSERT_EQ(symlink(d.path("target.txt").c_str(), d.path("stdout.log").c_str()), 0);
         }},
        {"stderr.log a directory", [](const TempDir& d) { ASSERT_EQ(mkdir(d.path("stderr.log").c_str(), 0755), 0); }},
        {"stdout.log a named pipe", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.path("stdout.log").c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        const std::string err = dir.path("err.txt");
        ASSERT_EQ(inChild(dir.path(""), err, logOrSayWhy), 0);
        const std::string said = readFile(err);
        EXPECT_EQ(said.rfind("Console log not set up (", 0), 0u) << said;
        EXPECT_NE(said.find("\non the normal stream\n"), std::string::npos) << said;
        if (std::string(c.name).find("link") != std::string::npos) {
            EXPECT_EQ(readFile(dir.path("target.txt")), "keep\n");
        }
    }
}

} // namespace
} // namespace plumex::test
