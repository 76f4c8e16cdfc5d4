/*
 * Writes test files, making their folders first, and swaps the message box handler for a recorder
 * that puts the previous one back when destroyed.
 */
#include "tests/files/import_fixtures.hpp"

#include <filesystem>

namespace plumex::test {

std::string ScratchFolder::put(const std::string& name, const std::string& bytes) const
{
    const std::string target = file(name);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    ferrovec::test::putFile(target, bytes);
    return target;
}

MsgBoxRecorder::MsgBoxRecorder()
{
    // The handler holds this, so the recorder must stay where it was built.
    previous_ = setMsgBoxHandler([this](std::string_view title, std::string_view text, int style) {
        calls.push_back({std::string(title), std::string(text), style});
        return MsgBoxAnswer{std::string("ok")};
    });
}

MsgBoxRecorder::~MsgBoxRecorder() { setMsgBoxHandler(std::move(previous_)); }

} // namespace plumex::test
