/*
 * Dispatches each request to a reply by method and path. Three fixed paths are matched first: the
 * description document, the discovery answer at "/" and registration at POST /api. Everything else
 * must be /api/<user>/<resource...> for a known user. Within that, the full state, lamp state,
 * lamp attributes, schedule creation and config changes have handlers, and any other method and
 * resource gets error 4. fullState and descriptionDocument build the read-only answers from the
 * current lamps, schedules and config.
 */
#include "sim/SimBridge.h"

#include <QUrl>

SimBridge::Reply SimBridge::route(const SimRequest& request) {
    const QString& method = request.method;
    if (method == u"GET" && request.path == u"/description.xml")
        return descriptionDocument();
    if (method == u"GET" && request.path == u"/")
        return json(m_nupnpEntries ? *m_nupnpEntries : defaultNupnpEntries());
    if (method == u"POST" && (request.path == u"/api" || request.path == u"/api/"))
        return registration(request);

    // /api/<user>/<resource...>
    QStringList parts = request.path.split(u'/', Qt::SkipEmptyParts);
    // Paths outside /api, and /api itself with a method other than POST, get a plain-text 404
    // instead of a JSON error.
    if (parts.value(0) != u"api" || parts.size() < 2)
        return Reply{404, "text/plain", "not found"};
    // The user part is percent-decoded before lookup, so "a%20b" matches the user "a b".
    const QString username = QUrl::fromPercentEncoding(parts.value(1).toUtf8());
    const QStringList resource = parts.mid(2);
    // Error entries use only the resource part as their address: for "/api/u/lights/3/state" it is
    // "/lights/3/state", and with no resource it is "/".
    const QString address = u'/' + resource.join(u'/');
    // An unknown user gets error 1 whatever the method or resource.
    if (!m_users.contains(username))
        return json(QJsonArray{errorEntry(1, address, QStringLiteral("unauthorized user"))});

    bool isNumber = false;
    // A lamp path needs a numeric second part; "/lights/abc" does not count as one and falls
    // through to error 4.
    const int number = resource.value(1).toInt(&isNumber);
    const bool lamp = resource.value(0) == u"lights" && isNumber;
    // GET with no resource returns the full state; GET of a single resource such as /lights has no
    // handler and gets error 4.
    if (method == u"GET" && resource.isEmpty())
        return fullState();
    if (method == u"PUT" && lamp && resource.size() == 3 && resource.value(2) == u"state")
        return lightStateChange(number, request.body);
    if (method == u"PUT" && lamp && resource.size() == 2)
        return lightChange(number, request.body);
    if (method == u"POST" && resource == QStringList{QStringLiteral("schedules")})
        return scheduleCreation(request.body);
    if (method == u"PUT" && resource == QStringList{QStringLiteral("config")})
        return configChange(request.body);
    return json(QJsonArray{
        errorEntry(4, address, QStringLiteral("method, %1, not available for resource, %2").arg(method, address))});
}

SimBridge::Reply SimBridge::fullState() const {
    QJsonObject lights;
    // Lamp numbers become string keys, and QJsonObject sorts them as text, so "10" comes before
    // "2" in the output. Groups are always an empty object.
    for (auto it = m_lights.begin(); it != m_lights.end(); ++it)
        lights.insert(QString::number(it.key()), it.value());
    return json(QJsonObject{{QStringLiteral("config"), config()},
                            {QStringLiteral("lights"), lights},
                            {QStringLiteral("schedules"), m_schedules},
                            {QStringLiteral("groups"), QJsonObject()}});
}

void SimBridge::setNupnpEntries(const QJsonArray& entries) {
    // Once set, even to an empty array, these entries replace the default list for every later
    // discovery request.
    m_nupnpEntries = entries;
}

void SimBridge::setBridgeName(const QString& name) {
    m_bridgeName = name;
}

SimBridge::Reply SimBridge::descriptionDocument() const {
    const QByteArray base = "http://" + hostWithPort().toLatin1() + "/";
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                "<root xmlns=\"urn:schemas-upnp-org:device-1-0\">\n"
                                "<specVersion><major>1</major><minor>0</minor></specVersion>\n"
                                "<URLBase>" +
                                base +
                                "</URLBase>\n"
                                "<device>\n"
                                "<deviceType>urn:schemas-upnp-org:device:Basic:1</deviceType>\n"
                                "<friendlyName>Philips hue (127.0.0.1)</friendlyName>\n"
                                "<manufacturer>Royal Philips Electronics</manufacturer>\n"
                                "<manufacturerURL>http://www.philips.com</manufacturerURL>\n"
                                "<modelDescription>Philips hue Personal Wireless Lighting</modelDescription>\n"
                                "<modelName>Philips hue bridge 2015</modelName>\n"
                                "<modelNumber>BSB002</modelNumber>\n"
                                "<modelURL>http://www.meethue.com</modelURL>\n"
                                "<serialNumber>0017884a5b6c</serialNumber>\n"
                                "<UDN>uuid:2f402f80-da50-11e1-9b23-0017884a5b6c</UDN>\n"
                                "<presentationURL>index.html</presentationURL>\n"
                                "</device>\n"
                                "</root>\n";
    return Reply{200, "text/xml", document};
}

// This bridge as the web discovery service lists it, its address with the port this bridge
// listens on. "port" is the service's HTTPS port, which clients speaking HTTP ignore.
QJsonArray SimBridge::defaultNupnpEntries() const {
    return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("001788fffe4a5b6c")},
                                  {QStringLiteral("internalipaddress"), hostWithPort()},
                                  {QStringLiteral("port"), 443}}};
}
