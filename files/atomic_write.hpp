// Replaces a file only once its new content is completely on disk.
#pragma once

#include <filesystem>
#include <string_view>

namespace plumex {

// Writes `bytes` to a temporary file in the target's folder, flushes it and
// renames it over the target. A target that exists but may not be written is
// refused; a symbolic link is followed, so the file it names is replaced.
// In a folder where no temporary file can be made, a target that may be
// written is rewritten in place instead (and flushed).
// Returns false (target untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace plumex
