#include "platform/CloudMirror.h"

#include <QtTest>

namespace {

QStringList logged;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged.append(text);
}

} // namespace

// No cloud store on Linux: starting the mirror copies nothing, says so once, and is counted.
class CloudMirrorTest : public QObject {
    Q_OBJECT
private slots:
    void startsAreCountedAndExplainedOnce() {
        CloudMirror::resetForTests();
        QCOMPARE(CloudMirror::startCount(), 0);
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        CloudMirror::start();
        CloudMirror::start();
        qInstallMessageHandler(previous);
        QCOMPARE(CloudMirror::startCount(), 2);
        QCOMPARE(logged, QStringList{"No cloud key-value store on this system; settings are not mirrored"});
    }
};

QTEST_MAIN(CloudMirrorTest)
#include "tst_cloudmirror.moc"
