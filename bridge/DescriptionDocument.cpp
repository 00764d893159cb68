#include "bridge/DescriptionDocument.h"

#include <QXmlStreamReader>

namespace {
const QString bridgeModelPrefix = QStringLiteral("Philips hue bridge");
constexpr int httpPort = 80;
} // namespace

bool describesHueBridge(const QString& document) {
    QXmlStreamReader reader(document);
    // The root device's model name comes first; a document that breaks off before it is no bridge's.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("modelName"))
            return reader.readElementText().startsWith(bridgeModelPrefix);
    }
    return false;
}

QString bridgeHostOf(const QUrl& url) {
    if (url.port() < 0 || url.port() == httpPort)
        return url.host();
    QUrl address; // host and port alone, IPv6 hosts in brackets
    address.setHost(url.host());
    address.setPort(url.port());
    return address.authority();
}
