// What the import and binding tests share: a scratch folder, a stand-in main
// window for the file functions, and a recorder in place of the message box.
#pragma once

#include "files/file_state.hpp"
#include "files/msg_box.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/toolkit/ferrovec_library.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace plumex::test {

// A fresh folder under the temporary directory, removed with its files.
class ScratchFolder : public ferrovec::test::ScratchDir {
public:
    std::string path() const { return ScratchDir::path(""); }
    std::string file(const std::string& name) const { return ScratchDir::path(name); }
    // Writes the bytes to `name` (sub-folders are made) and gives its path.
    std::string put(const std::string& name, const std::string& bytes) const;
};

// Pairs of numbers that lie within `tolerance` of each other.
MATCHER_P(Near, tolerance, "") { return std::abs(std::get<0>(arg) - std::get<1>(arg)) <= tolerance; }

struct MsgBoxCall {
    std::string title;
    std::string text;
    int style = -1;
    friend bool operator==(const MsgBoxCall&, const MsgBoxCall&) = default;
};

// Records every MsgBox call while it lives; no box is shown.
class MsgBoxRecorder {
public:
    MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
    ~MsgBoxRecorder();
    std::vector<MsgBoxCall> calls;

private:
    MsgBoxHandler previous_;
};

// The main window as the file functions see it, installed in `root`.
struct ImportWindow {
    explicit ImportWindow(std::string root = PLUMEX_ROOT_DIR) { files.applicationPath = std::move(root); }
    FakeFields form;
    CoreWindow core{form};
    FileState files;
    FilesWindow window{core, files, {}};
};

} // namespace plumex::test
