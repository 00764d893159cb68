#pragma once

#include <array>
#include <linux/capability.h>

// While one exists, file permissions bind the calling thread even when it runs as root: the
// capabilities that pass over them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) leave its
// effective set, and come back at the end. Anybody else is bound by them anyway. Capabilities are
// a thread's own, so this holds for what runs on the test's thread.
class FilePermissionsBind {
public:
    FilePermissionsBind();
    ~FilePermissionsBind();
    FilePermissionsBind(const FilePermissionsBind&) = delete;
    FilePermissionsBind& operator=(const FilePermissionsBind&) = delete;

    // False where root's capabilities could not be dropped.
    bool hold() const { return m_hold; }

private:
    bool m_hold = false;
    bool m_dropped = false;
    std::array<__user_cap_data_struct, 2> m_saved{}; // the two 32-bit halves of each set
};
