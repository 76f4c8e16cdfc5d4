#include "files/atomic_write.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plumex {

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
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status) || ::access(target.c_str(), W_OK) != 0)
            return false;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;

    // Keep the old file's permissions; a new file gets the usual ones.
    mode_t mode = 0666;
    if (std::filesystem::exists(status)) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0)
            mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);

    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(pattern.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

} // namespace plumex
