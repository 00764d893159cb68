/*
 * Reads the newest item's time out of each news reply and tests it against now. Each parser
 * returns an invalid QDateTime when any piece is missing, which isFresh turns into false.
 */
#include "app/NewsFreshness.h"

#include "platform/DateFormatter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace NewsFreshness {

namespace {
constexpr qint64 freshSeconds = 119;
}

bool isFresh(const QDateTime& time, const QDateTime& now) {
    if (!time.isValid() || !now.isValid())
        return false;
    // Whole seconds toward zero: 119.9 s counts, 120 s does not.
    const qint64 seconds = now.msecsTo(time) / 1000;
    // Example: 130 s before now gives -130, not fresh; 90 s after gives 90, fresh.
    return qAbs(seconds) <= freshSeconds;
}

QDateTime newestMentionTime(const QJsonArray& mentions) {
    if (mentions.isEmpty())
        return {};
    const QJsonValue createdAt = mentions.first().toObject().value(QStringLiteral("created_at"));
    // Made once and reused at every poll.
    static const DateFormatter format(QStringLiteral("EEE MMM dd HH:mm:ss ZZZ yyyy"));
    return format.dateFromString(createdAt.toString());
}

QDateTime notificationsUpdateTime(const QByteArray& body) {
    const QJsonObject summary = QJsonDocument::fromJson(body).object().value(QStringLiteral("summary")).toObject();
    if (summary.isEmpty())
        return {};
    // The "z" offset must be readable, or the time comes back invalid.
    static const DateFormatter format(QStringLiteral("yyyy-MM-dd'T'HH:mm:ssz"));
    return format.dateFromString(summary.value(QStringLiteral("updated_time")).toString());
}

} // namespace NewsFreshness
