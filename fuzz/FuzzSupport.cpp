/*
 * Sets up the process that every fuzz target runs in and provides helpers they share.
 * LLVMFuzzerInitialize points settings and data into a temporary folder and aims discovery at a
 * refused loopback port. It also routes every other host to a proxy on that port, silences logging
 * and speeds up the platform clock. deliver feeds a body straight into a connection's delegate
 * callbacks without any network, while waitForRequests pumps the event loop until the real
 * requests end.
 */
#include "FuzzSupport.h"

#include "bridge/RZJSONConnection.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Nothing listens on the discard port of loopback: requests sent there are refused at once.
const char* const refusedLoopback = "127.0.0.1:9";

// A request for any host but loopback goes to a proxy where nothing listens. (Qt never proxies
// loopback; scripts/fuzz gives each target a loopback of its own.)
class OffMachineRefused : public QNetworkProxyFactory {
public:
    // Every query returns the same proxy, whatever host it asks about.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9)};
    }
};

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only fatal messages are printed, and the run then aborts so the fuzzer records it; every
    // other message is dropped.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// In memory where the machine offers it: the settings layer syncs every file it writes.
QTemporaryDir& folder() {
    // As a function-local static, the folder is made on first use and removed when the process
    // exits.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/lumetta-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/lumetta-fuzz-XXXXXX"));
    return dir;
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // These variables are set before the application object below exists, so nothing created later
    // sees the defaults.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder().filePath(QStringLiteral("data"))));
    qputenv("LUMETTA_DISCOVERY_URL", QByteArray("http://") + refusedLoopback + "/");
    qputenv("LUMETTA_SSDP_TARGET", refusedLoopback);
    qInstallMessageHandler(quiet);
    // The object is static so it outlives this call; QCoreApplication keeps argc by reference, and
    // the pointer libFuzzer passes stays valid.
    static QCoreApplication application(*argc, *argv);
    QNetworkProxyFactory::setApplicationProxyFactory(new OffMachineRefused);
    Clock::setSpeedFactor(1000);
    return 0;
}

namespace Fuzz {

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

bool sameValue(const PlistValue& a, const PlistValue& b) {
    using Type = PlistValue::Type;
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Type::Boolean:
        return a.toBool() == b.toBool();
    case Type::Integer:
        return a.toInteger() == b.toInteger();
    case Type::Real:
    case Type::Date: {
        const double x = a.is(Type::Real) ? a.toReal() : a.toDate();
        const double y = b.is(Type::Real) ? b.toReal() : b.toDate();
        // Comparing bits makes NaN equal NaN and tells 0.0 from -0.0, which == would not. Real and
        // Date share this branch only after their types have already matched.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Type::Data:
        return a.toData() == b.toData();
    case Type::String:
        return a.toString() == b.toString();
    case Type::Uid:
        return a.toUid() == b.toUid();
    case Type::Array:
        // Arrays must match in length and element by element, recursing through sameValue.
        return std::equal(a.items().cbegin(), a.items().cend(), b.items().cbegin(), b.items().cend(), sameValue);
    case Type::Dictionary:
        // Entries are compared in their stored order, so the same keys in a different order count
        // as different.
        return std::equal(
            a.entries().cbegin(), a.entries().cend(), b.entries().cbegin(), b.entries().cend(),
            [](const auto& x, const auto& y) { return x.first == y.first && sameValue(x.second, y.second); });
    }
    // Reached only for a type outside the listed cases.
    return false;
}

void deliver(const std::shared_ptr<RZJSONSerializable>& root, const QByteArray& body) {
    // The connection is never started, so it never joins the active list and sends nothing; the
    // URL only fills in the request.
    const auto connection =
        RZJSONConnection::initWithRequest(URLRequest{QUrl(QStringLiteral("http://127.0.0.1:9/")), "GET", {}});
    connection->setJsonRootObject(root);
    connection->connectionDidReceiveData(body);
    // Status 200 makes the root object treat the body as an ordinary successful reply.
    connection->connectionDidFinishLoading(200);
}

void waitForRequests() {
    // A bound of 20000 ms: a loopback request still running after it becomes a finding instead of
    // hanging the run.
    const QDeadlineTimer deadline(20000);
    while (!RZJSONConnection::activeConnections().isEmpty()) {
        if (deadline.hasExpired())
            fail("a request on loopback never ended");
        // Each pass waits at most 20 ms for events, so the deadline is checked regularly.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // After the last connection leaves, one more pass runs queued calls such as batch endings.
    // Then the deferred deletes free the released URLConnection objects, so nothing lingers into
    // the next input.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString home() {
    return folder().path();
}

} // namespace Fuzz
