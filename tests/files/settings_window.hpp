// A stand-in main window for the settings-file tests: the fake form, the
// core's data and the file state, and a private installation root.
#pragma once

#include "files/file_state.hpp"
#include "tests/support/fake_fields.hpp"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace plumex::test {

struct SettingsWindow {
    FakeFields form;
    CoreWindow core{form};
    FileState files;
    FilesWindow w{core, files, {}};
};

// A fresh installation root laid out as the program finds it, removed at the
// end of the test.
class TestRoot {
public:
    TestRoot()
    {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path()
            / ("plumex-root-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "bin");
        for (std::string_view sub : kDataFolders)
            std::filesystem::create_directories(dir_ / sub);
    }
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;
    ~TestRoot()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    std::filesystem::path put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};

// LF line ends of a test text become the files' CR LF.
inline std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace plumex::test
