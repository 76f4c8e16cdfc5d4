#include "tests/files/import_fixtures.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plumex::test {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "plumex-import-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        dir_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchFolder::put(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path target = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
    return target.string();
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MsgBoxRecorder::MsgBoxRecorder()
{
    previous_ = setMsgBoxHandler([this](std::string_view title, std::string_view text, int style) {
        calls.push_back({std::string(title), std::string(text), style});
        return MsgBoxAnswer{std::string("ok")};
    });
}

MsgBoxRecorder::~MsgBoxRecorder()
{
    setMsgBoxHandler(std::move(previous_));
}

} // namespace plumex::test
