/*
 * Keeps one settings object per domain name. Each is created on its first request, held in a
 * static map for the rest of the process, and loaded once from its property-list file through
 * KeptFile. A load parses the file and checks that its root is a dictionary whose values convert
 * and write back; only then are the entries copied in. A refused file leaves the values empty and
 * m_blocked set, and synchronize consults that before any write. Readers look a key up and convert
 * by its stored type. setObject and removeObjectForKey change the map, then write the whole domain
 * atomically.
 */
#include "platform/UserDefaults.h"

#include "platform/LeadingInteger.h"
#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/PropertyList.h"
#include "platform/TextForm.h"
#include "platform/XmlPlist.h"

#include <QStandardPaths>
#include <map>
#include <memory>

namespace {

const QString standardDomain = QStringLiteral("Lumetta");

std::map<QString, std::unique_ptr<UserDefaults>>& loadedDomains() {
    // The map owns every domain object and never erases one, so the references handed out stay
    // valid.
    static std::map<QString, std::unique_ptr<UserDefaults>> domains;
    return domains;
}

// Text read as a Boolean the way the platform reads one: a leading Y/T, or a non-zero integer.
bool textCountsAsTrue(const QString& text) {
    // Text that is empty or only spaces is false. The first letter is compared without case, so
    // "yes" and "True" count as true without any number being read.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.front().toUpper();
    if (first == u'Y' || first == u'T')
        return true;
    return leadingInteger(trimmed) != 0;
}

} // namespace

UserDefaults::UserDefaults(QString domain) : m_domain(std::move(domain)) {
    load();
}

UserDefaults& UserDefaults::domainNamed(const QString& domain) {
    auto& domains = loadedDomains();
    auto found = domains.find(domain);
    if (found == domains.end())
        found = domains.emplace(domain, std::unique_ptr<UserDefaults>(new UserDefaults(domain))).first;
    return *found->second;
}

UserDefaults& UserDefaults::standardUserDefaults() {
    return domainNamed(standardDomain);
}

UserDefaults& UserDefaults::suiteNamed(const QString& suiteName) {
    return domainNamed(suiteName);
}

void UserDefaults::resetForTests() {
    // Each domain is reloaded in place, so references held elsewhere stay valid and see the new
    // file.
    for (auto& [domain, defaults] : loadedDomains())
        defaults->load();
}

QString UserDefaults::filePath() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumetta/") +
           m_domain + QStringLiteral(".plist");
}

void UserDefaults::load() {
    // The values are cleared first, so a refused reload leaves the domain empty rather than
    // holding stale values.
    m_values.clear();
    // take returns false with a reason to refuse the bytes. KeptFile::load's result is kept in
    // m_blocked for synchronize to consult.
    m_blocked = KeptFile::load(QStringLiteral("settings"), filePath(), largestFile,
                               [this](const QByteArray& bytes, QString* reason) { return take(bytes, reason); });
}

bool UserDefaults::take(const QByteArray& bytes, QString* reason) {
    const std::optional<PlistValue> root = PropertyList::parse(bytes, reason);
    if (!root)
        return false;
    if (!root->is(PlistValue::Type::Dictionary)) {
        *reason = QStringLiteral("its root is not a dictionary");
        return false;
    }
    // The conversion only tests the tree and its result is discarded; the values stay as
    // PlistValue, so they are written back exactly as read.
    if (!PropertyList::toVariant(*root)) {
        *reason = QStringLiteral("it holds a reference or a date outside the years 1 to 9999");
        return false;
    }
    if (!XmlPlist::write(*root, reason, largestFile))
        return false; // it would not come back from the next write as it is, nor be read again
    for (const auto& [key, value] : root->entries()) {
        if (!m_values.contains(key)) // a key given twice: the first counts, as for every reader of the tree
            m_values.insert(key, value);
    }
    return true;
}

const PlistValue* UserDefaults::find(const QString& key) const {
    const auto found = m_values.constFind(key);
    // The pointer points into m_values and stays valid only until the map changes.
    return found == m_values.cend() ? nullptr : &*found;
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    const PlistValue* value = find(key);
    // A stored value that has no QVariant form reads as an invalid QVariant, the same as an absent
    // key.
    return value ? PropertyList::toVariant(*value).value_or(QVariant()) : QVariant();
}

QString UserDefaults::stringForKey(const QString& key) const {
    const PlistValue* value = find(key);
    if (!value)
        return QString();
    // For example, Integer 42 gives "42", Real 2.0 gives "2" and a true Boolean gives "1". Data,
    // dates, arrays and dictionaries give a null text.
    switch (value->type()) {
    case PlistValue::Type::String:
        return value->toString();
    case PlistValue::Type::Boolean:
        return value->toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case PlistValue::Type::Integer:
        return textForm(std::optional<qint64>(value->toInteger()));
    case PlistValue::Type::Real:
        return textForm(std::optional<double>(value->toReal()));
    default:
        return QString();
    }
}

bool UserDefaults::boolForKey(const QString& key) const {
    const PlistValue* value = find(key);
    if (!value)
        return false;
    switch (value->type()) {
    case PlistValue::Type::Boolean:
        return value->toBool();
    case PlistValue::Type::Integer:
        return value->toInteger() != 0;
    case PlistValue::Type::Real:
        // Any non-zero real counts as true, so 0.5 is true.
        return value->toReal() != 0;
    case PlistValue::Type::String:
        return textCountsAsTrue(value->toString());
    default:
        return false;
    }
}

bool UserDefaults::setObject(const QVariant& value, const QString& key, QString* refusal) {
    // This returns true even when the key was absent.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return true;
    }
    // This reason stands when fromVariant yields nothing; otherwise XmlPlist::write supplies its
    // own.
    QString reason = QStringLiteral("its value has no property-list form");
    const std::optional<PlistValue> node = PropertyList::fromVariant(value);
    // A trial write of the single value, with no size bound, checks that the file could carry it
    // before the map changes.
    if (!node || !XmlPlist::write(*node, &reason)) {
        logLine(QStringLiteral("Setting %1 not stored: %2").arg(key, reason));
        if (refusal)
            *refusal = reason;
        return false;
    }
    m_values.insert(key, *node);
    // The call returns true once the value is in the map, whatever synchronize then reports.
    synchronize();
    return true;
}

void UserDefaults::setBool(bool value, const QString& key) {
    setObject(value, key);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    // The file is written only when a key was actually removed.
    if (m_values.remove(key) > 0)
        synchronize();
}

bool UserDefaults::synchronize(QString* failure) {
    if (!KeptFile::mayWrite(m_blocked, failure))
        return false;
    PlistValue::Dictionary entries;
    // QMap iterates in ascending key order, so the file lists its keys sorted.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        entries.emplace_back(it.key(), it.value());
    const std::optional<QByteArray> xml = XmlPlist::write(PlistValue(std::move(entries)), failure);
    // The file is replaced only when the whole dictionary serialized.
    return xml && PrivateFile::writeAtomically(filePath(), *xml, failure);
}
