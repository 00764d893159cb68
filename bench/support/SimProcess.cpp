/*
 * Starts the simulated bridge as a child process on a port it picks itself and reads its address
 * from the stdout line that announces it; stderr is forwarded to ours.
 */
#include "support/SimProcess.h"

namespace Bench {

namespace {
constexpr int startMilliseconds = 10000;
const QByteArray listeningLine = "Simulated bridge at ";
} // namespace

SimProcess::SimProcess(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(LUMETTA_BRIDGE_SIM_PATH),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--quiet")} + arguments);
    // Ten seconds without output, or an exit, ends the wait with the address left empty.
    while (m_process.waitForReadyRead(startMilliseconds)) {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith(listeningLine)) {
                m_hostWithPort = QString::fromLatin1(line.mid(listeningLine.size()));
                return;
            }
        }
    }
}

SimProcess::~SimProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(startMilliseconds))
        m_process.kill();
}

} // namespace Bench
