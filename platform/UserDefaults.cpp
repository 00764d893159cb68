#include "platform/UserDefaults.h"

#include "platform/LeadingInteger.h"
#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/PropertyList.h"
#include "platform/StoredFile.h"
#include "platform/TextForm.h"
#include "platform/XmlPlist.h"

#include <QStandardPaths>
#include <map>
#include <memory>

namespace {

const QString standardDomain = QStringLiteral("Lumetta");

std::map<QString, std::unique_ptr<UserDefaults>>& loadedDomains() {
    static std::map<QString, std::unique_ptr<UserDefaults>> domains;
    return domains;
}

// Text read as a Boolean the way the platform reads one: a leading Y/T, or a non-zero integer.
bool textCountsAsTrue(const QString& text) {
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
    for (auto& [domain, defaults] : loadedDomains())
        defaults->load();
}

QString UserDefaults::filePath() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumetta/") +
           m_domain + QStringLiteral(".plist");
}

void UserDefaults::load() {
    m_values.clear();
    m_writable = true;
    const QString path = filePath();
    const StoredFile::Contents stored = StoredFile::read(path, largestFile);
    if (stored.state == StoredFile::Contents::State::Absent)
        return;
    QString reason = stored.reason;
    std::optional<PlistValue> root;
    if (stored.state == StoredFile::Contents::State::Read)
        root = PropertyList::parse(stored.bytes, &reason);
    if (root && !root->is(PlistValue::Type::Dictionary)) {
        root.reset();
        reason = QStringLiteral("its root is not a dictionary");
    } else if (root && !PropertyList::toVariant(*root)) {
        root.reset();
        reason = QStringLiteral("it holds a reference or a date outside the years 1 to 9999");
    } else if (root && !XmlPlist::write(*root, &reason, largestFile)) {
        root.reset(); // it would not come back from the next write as it is, nor be read again
    }
    if (root) {
        for (const auto& [key, value] : root->entries()) {
            if (!m_values.contains(key)) // a key given twice: the first counts, as for every reader of the tree
                m_values.insert(key, value);
        }
        return;
    }
    const QString aside = PrivateFile::keepAside(path);
    if (aside.isNull()) {
        m_writable = false;
        logLine(QStringLiteral("Settings file %1 cannot be read (%2) or moved aside; its settings are not saved")
                    .arg(path, reason));
    } else {
        logLine(QStringLiteral("Settings file %1 cannot be read (%2); kept it as %3 and started afresh")
                    .arg(path, reason, aside));
    }
}

const PlistValue* UserDefaults::find(const QString& key) const {
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? nullptr : &*found;
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    const PlistValue* value = find(key);
    return value ? PropertyList::toVariant(*value).value_or(QVariant()) : QVariant();
}

QString UserDefaults::stringForKey(const QString& key) const {
    const PlistValue* value = find(key);
    if (!value)
        return QString();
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
        return value->toReal() != 0;
    case PlistValue::Type::String:
        return textCountsAsTrue(value->toString());
    default:
        return false;
    }
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QString reason = QStringLiteral("its value has no property-list form");
    const std::optional<PlistValue> node = PropertyList::fromVariant(value);
    if (!node || !XmlPlist::write(*node, &reason)) {
        logLine(QStringLiteral("Setting %1 not stored: %2").arg(key, reason));
        return;
    }
    m_values.insert(key, *node);
    synchronize();
}

void UserDefaults::setBool(bool value, const QString& key) {
    setObject(value, key);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    if (m_values.remove(key) > 0)
        synchronize();
}

bool UserDefaults::synchronize() {
    if (!m_writable)
        return false;
    PlistValue::Dictionary entries;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        entries.emplace_back(it.key(), it.value());
    const std::optional<QByteArray> xml = XmlPlist::write(PlistValue(std::move(entries)));
    return xml && PrivateFile::writeAtomically(filePath(), *xml);
}
