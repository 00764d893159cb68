#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>

// When the newest item of a news source was made, and whether that is news now. Nothing is
// remembered between polls: an item counts at every poll that finds it fresh.
namespace NewsFreshness {

// At most 119 whole seconds (the difference truncated toward zero) before or after `now`, so that
// a clock running a little ahead of ours still counts. An invalid time is never fresh.
bool isFresh(const QDateTime& time, const QDateTime& now);

// The "created_at" of the first (newest) mention record; invalid when there is none or it is not
// a time in the microblog's form ("Sat May 04 10:11:12 +0000 2024").
QDateTime newestMentionTime(const QJsonArray& mentions);

// The "updated_time" of the "summary" of a notifications reply ("2024-05-04T10:11:12+0000");
// invalid for a body that is not a JSON object, without a summary or without a readable time.
QDateTime notificationsUpdateTime(const QByteArray& body);

} // namespace NewsFreshness
