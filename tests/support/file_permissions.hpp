// Tests of read-only files and folders run as root too: root's power to
// ignore file permissions is switched off for the calling thread while an
// object of this class lives.
#pragma once

#include <cstdint>

namespace plumex::test {

class PermissionsApply {
public:
    PermissionsApply();
    ~PermissionsApply();
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    // False when the thread's rights could not be lowered: permissions may
    // then be ignored, and a test should say it could not run.
    bool active() const { return active_; }

private:
    std::uint32_t saved_ = 0;
    bool lowered_ = false;
    bool active_ = false;
};

} // namespace plumex::test
