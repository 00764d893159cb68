#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace Bench {

// lumetta-bridge-sim running in a process of its own on loopback, quiet, for as long as this
// object lives.
class SimProcess {
public:
    // Waits until the simulated bridge listens; hostWithPort() is empty when it did not start.
    explicit SimProcess(const QStringList& arguments);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    QString hostWithPort() const { return m_hostWithPort; }

private:
    QProcess m_process;
    QString m_hostWithPort;
};

} // namespace Bench
