#include "files/atomic_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace plumex {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Where no temporary file can be made beside the target (a folder that may
// not be written), a target that may be written is rewritten in place.
bool writeInPlace(const std::filesystem::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes)
{
    // A symbolic link keeps pointing at its file: the file it names is the
    // one replaced, not the link.
    std::error_code ec;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(requested, ec))) {
        const auto resolved = std::filesystem::canonical(requested, ec);
        if (!ec)
            target = resolved;
    }
    const auto status = std::filesystem::status(target, ec);
    const bool exists = std::filesystem::exists(status);
    if (exists) {
        if (!std::filesystem::is_regular_file(status) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return exists && (errno == EACCES || errno == EPERM) && writeInPlace(target, bytes);

    // Keep the old file's permissions; a new file gets the usual ones.
    mode_t mode = 0666;
    if (exists) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0)
            mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);

    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(pattern.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

} // namespace plumex
