// The bridge's full-state document and the replies to lamp requests: any body is taken in, the
// lamps it yields describe themselves and take replies, and the bridge object archives.
#include "FuzzSupport.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "platform/KeyedArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = Fuzz::bytes(data, size);
    const auto hue = RZHue::initWithHueHost(QStringLiteral("127.0.0.1:9"), QStringLiteral("USER"));
    Fuzz::deliver(hue, body);
    hue->description();
    for (const auto& light : hue->lights()) {
        light->setOn(!light->on());
        Fuzz::deliver(light, body); // the same body as a lamp request's reply
        light->description();
    }
    Fuzz::deliver(RZHueLight::init(), body);

    QString reason;
    const QByteArray archive = KeyedArchiver::archivedDataWithRootObject(KeyedArchiver::objectValue(hue));
    if (!KeyedUnarchiver::unarchiveObjectWithData(archive, RZHue::decodableClasses(), &reason))
        Fuzz::fail(qPrintable(QStringLiteral("a bridge object read from the bridge does not decode: ") + reason));
    return 0;
}
