#pragma once

#include <QList>

#include <sys/resource.h>

// While one exists, the process has no file descriptor left: every open fails with EMFILE. The limit
// is lowered first, so that filling it takes a few hundred descriptors at most; both come back at
// the end. Nothing in between should need a descriptor of its own, a log line included.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp();
    ~DescriptorsUsedUp();
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    // False where the limit could not be lowered or filled.
    bool hold() const { return m_hold; }

private:
    bool m_hold = false;
    rlimit m_saved{};
    QList<int> m_taken;
};
