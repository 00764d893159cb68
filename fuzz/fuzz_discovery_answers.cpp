// Bridge discovery's two kinds of answer. The first byte picks one: even, the web discovery
// service's JSON (the rest of the input); odd, an SSDP answer datagram, whose description
// address the discoverer then checks (on the loopback-only network of the fuzz targets).
#include "FuzzSupport.h"
#include "bridge/RZHueDiscover.h"
#include "bridge/RZHueNUPNP.h"

#include <QHostAddress>

namespace {

class Recorder : public RZHueDiscoverDelegate {
public:
    void foundHueAt(const QString& host, const std::shared_ptr<QString>&) override { m_host = host; }
    QString m_host;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray answer = Fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const auto record = RZHueNUPNP::init();
        Fuzz::deliver(record, answer);
        record->description();
        return 0;
    }
    const auto discoverer = RZHueDiscover::initWithDelegate(std::make_shared<Recorder>());
    discoverer->udpSocketDidReceiveData(nullptr, answer, QHostAddress(QHostAddress::LocalHost), 1900);
    Fuzz::waitForRequests();
    return 0;
}
