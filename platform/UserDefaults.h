#pragma once

#include "platform/KeptFile.h"
#include "platform/PlistValue.h"

#include <QMap>
#include <QString>
#include <QVariant>

// Typed settings, one property-list file per domain in $XDG_CONFIG_HOME/Lumetta/<domain>.plist.
// Every change is written through at once. A file that cannot be read (a folder, a named pipe, a
// device, a socket or a link to nothing at the path, a file over largestFile bytes, without read
// permission or behind too many links, one that is no property list of a dictionary), or whose
// values would not come back exactly once written again, is renamed aside and the domain starts
// empty, so nothing a person kept there is overwritten (see KeptFile). Values are kept as read, so
// untouched ones are written back unchanged.
class UserDefaults {
public:
    static constexpr qint64 largestFile = 16 * 1024 * 1024;

    static UserDefaults& standardUserDefaults();
    static UserDefaults& suiteNamed(const QString& suiteName);

    // Values: QString, bool, qint64, double, QByteArray, QDateTime, QVariantList, QVariantMap.
    // An invalid QVariant means absent.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const; // Boolean -> "1"/"0", number -> its text; null when absent
    bool boolForKey(const QString& key) const;      // absent -> false
    // An invalid QVariant removes. A value the file cannot carry (a text with a control character,
    // say) is not stored, and the one before stays: false, with the reason in words in `refusal`.
    bool setObject(const QVariant& value, const QString& key, QString* refusal = nullptr);
    void setBool(bool value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes the domain file now, atomically; false on failure, with the reason in words in `failure`.
    bool synchronize(QString* failure = nullptr);
    QString filePath() const;
    // What keeps every write off the domain file, when its load left one.
    const std::optional<KeptFile::Blocked>& blocked() const { return m_blocked; }

    static void resetForTests(); // forget loaded values (tests change XDG_CONFIG_HOME)

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    explicit UserDefaults(QString domain);
    static UserDefaults& domainNamed(const QString& domain);
    void load();
    bool take(const QByteArray& bytes, QString* reason);
    const PlistValue* find(const QString& key) const;

    QString m_domain;
    QMap<QString, PlistValue> m_values;
    std::optional<KeptFile::Blocked> m_blocked;
};
