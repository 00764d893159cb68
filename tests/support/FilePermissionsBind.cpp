/*
 * The constructor saves the thread's capability sets with raw capget, clears three file-permission
 * capabilities from the effective set with capset, and remembers whether that worked. The
 * destructor writes the saved sets back only when the drop succeeded.
 */
#include "FilePermissionsBind.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Halves = std::array<__user_cap_data_struct, 2>;

// Version 3 uses two data structs, one per 32-bit half of each set; pid 0 means the calling
// thread.
__user_cap_header_struct header() {
    return __user_cap_header_struct{_LINUX_CAPABILITY_VERSION_3, 0};
}

bool get(Halves& halves) {
    auto head = header();
    return ::syscall(SYS_capget, &head, halves.data()) == 0;
}

bool set(Halves& halves) {
    auto head = header();
    return ::syscall(SYS_capset, &head, halves.data()) == 0;
}

} // namespace

FilePermissionsBind::FilePermissionsBind() {
    // A process that is not root is already bound by file permissions, so hold() is true without
    // touching capabilities.
    if (::geteuid() != 0) {
        m_hold = true;
        return;
    }
    if (!get(m_saved))
        return;
    Halves halves = m_saved;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        halves[size_t(capability / 32)].effective &= ~(1u << (capability % 32));
    m_dropped = set(halves);
    // When capset fails, nothing changed: hold() is false and the destructor restores nothing.
    m_hold = m_dropped;
}

FilePermissionsBind::~FilePermissionsBind() {
    if (!m_dropped)
        return;
    set(m_saved);
}
