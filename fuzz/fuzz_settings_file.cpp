// The settings reader, XML and binary, through a real settings file: whatever a file holds, the
// domain either takes it in or sets the file aside, and what it took in comes back unchanged
// from the file it writes.
#include "FuzzSupport.h"
#include "platform/KeptFile.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/XmlPlist.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Our own writer's output must read back as the very tree it was written from.
void checkXmlRoundTrip(const QByteArray& input) {
    const std::optional<PlistValue> value = PropertyList::parse(input);
    const std::optional<QByteArray> xml = value ? XmlPlist::write(*value) : std::nullopt;
    if (!xml)
        return;
    const std::optional<PlistValue> back = XmlPlist::read(*xml);
    if (!back || !Fuzz::sameValue(*value, *back))
        Fuzz::fail("a property list does not read back as it was written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    checkXmlRoundTrip(input);

    const QString folder = Fuzz::home() + QStringLiteral("/config/Lumetta");
    const QString path = folder + QStringLiteral("/Lumetta.plist");
    QDir().mkpath(folder);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fuzz::fail("cannot write the settings file");
    file.write(input);
    file.close();

    UserDefaults::resetForTests();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (const std::optional<PlistValue> root = PropertyList::parse(input);
        root && root->is(PlistValue::Type::Dictionary)) {
        for (const auto& entry : root->entries()) {
            defaults.objectForKey(entry.first);
            defaults.stringForKey(entry.first);
            defaults.boolForKey(entry.first);
        }
    }
    defaults.synchronize();
    const QByteArray written = contentsOf(path);

    UserDefaults::resetForTests();
    if (!QFile::exists(path))
        Fuzz::fail("the settings file written from a domain could not be read again");
    defaults.synchronize();
    if (contentsOf(path) != written)
        Fuzz::fail("the settings changed on their way through the file");

    for (const QString& aside : QDir(folder).entryList({QStringLiteral("*.unreadable*")}, QDir::Files))
        QFile::remove(folder + u'/' + aside);
    KeptFile::takeReports(); // what a launch would tell the user; here it would only pile up
    return 0;
}
