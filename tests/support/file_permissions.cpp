/*
 * Switches off file permission overrides of the calling thread for as long as an object lives. The
 * constructor reads the capabilities, remembers which overrides were in effect and clears them,
 * and the destructor reads them afresh and puts back just those.
 */
#include "tests/support/file_permissions.hpp"

#include <unistd.h>

#include <linux/capability.h>
#include <sys/syscall.h>

namespace plumex::test {

namespace {

// The rights that let a process read, write or change any file.
constexpr std::uint32_t kFileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool getCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionsApply::PermissionsApply()
{
    __user_cap_data_struct data[2]{};
    if (!getCaps(data))
        return;
    // All three overrides have numbers below 32, so they lie in the first of the two words that
    // version 3 uses.
    saved_ = data[0].effective & kFileOverrides;
    if (saved_ == 0) {
        active_ = true; // nothing to lower: permissions apply already
        return;
    }
    // Only the effective set is cleared; the permitted set keeps the rights, which lets the
    // destructor raise them again.
    data[0].effective &= ~kFileOverrides;
    lowered_ = setCaps(data);
    active_ = lowered_;
}

PermissionsApply::~PermissionsApply()
{
    if (!lowered_)
        return;
    __user_cap_data_struct data[2]{};
    if (getCaps(data)) {
        data[0].effective |= saved_;
        setCaps(data);
    }
}

} // namespace plumex::test
