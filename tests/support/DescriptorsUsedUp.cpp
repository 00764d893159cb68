/*
 * Lowers the soft descriptor limit to at most 256, then opens /dev/null until open fails, keeping
 * every descriptor it gets. The destructor closes them all and puts the saved limit back.
 */
#include "DescriptorsUsedUp.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

DescriptorsUsedUp::DescriptorsUsedUp() {
    if (::getrlimit(RLIMIT_NOFILE, &m_saved) != 0)
        return;
    rlimit lowered = m_saved;
    // std::min makes sure the soft limit is only ever lowered, never raised.
    lowered.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, 256);
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
        return;
    for (;;) {
        const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            // hold is true only when the failure was EMFILE. Any other error leaves it false.
            m_hold = errno == EMFILE;
            return;
        }
        m_taken.append(descriptor);
    }
}

DescriptorsUsedUp::~DescriptorsUsedUp() {
    for (const int descriptor : m_taken)
        ::close(descriptor);
    ::setrlimit(RLIMIT_NOFILE, &m_saved);
}
