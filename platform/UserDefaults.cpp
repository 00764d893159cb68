#include "platform/UserDefaults.h"

#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/PropertyList.h"
#include "platform/TextForm.h"

#include <QFile>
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
    qsizetype end = (first == u'+' || first == u'-') ? 1 : 0;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    return trimmed.left(end).toLongLong() != 0;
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
    QFile file(filePath());
    if (!file.exists())
        return;
    std::optional<QVariant> values;
    if (file.open(QIODevice::ReadOnly)) {
        PlistPtr root = PropertyList::parse(file.readAll());
        if (root && plist_get_node_type(root.get()) == PLIST_DICT)
            values = PropertyList::toVariant(root.get());
        file.close();
    }
    if (values) {
        m_values = values->toMap();
        return;
    }
    const QString aside = PrivateFile::keepAside(file.fileName());
    if (aside.isNull()) {
        m_writable = false;
        logLine(QStringLiteral("Settings file %1 cannot be read or moved aside; its settings are not saved")
                    .arg(file.fileName()));
    } else {
        logLine(QStringLiteral("Settings file %1 cannot be read; kept it as %2 and started afresh")
                    .arg(file.fileName(), aside));
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return m_values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return textForm(std::optional<qint64>(value.toLongLong()));
    case QMetaType::Double:
        return textForm(std::optional<double>(value.toDouble()));
    default:
        return QString();
    }
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString:
        return textCountsAsTrue(value.toString());
    default:
        return false;
    }
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // Stored in the form it reads back from the file, so reads never depend on what was set.
    PlistPtr node = PropertyList::fromVariant(value);
    if (!node) {
        logLine(QStringLiteral("Setting %1 not stored: its value has no property-list form").arg(key));
        return;
    }
    m_values.insert(key, *PropertyList::toVariant(node.get()));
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
    PlistPtr root = PropertyList::fromVariant(m_values);
    return root && PrivateFile::writeAtomically(filePath(), PropertyList::toXml(root.get()));
}
