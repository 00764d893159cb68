/*
 * For the object's lifetime, both service URL environment variables point at one loopback web
 * service, and their earlier values, or their absence, come back on destruction. The constructor
 * seeds JSON replies for the notifications, mentions and credentials paths. Each setter replaces
 * one path's reply, and the two time formatters write a QDateTime in UTC the way each service
 * does.
 */
#include "FakeSocialServices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

const char* const graphVariable = "LUMETTA_SOCIAL_GRAPH_URL";
const char* const microblogVariable = "LUMETTA_MICROBLOG_URL";

QByteArray compact(const QJsonDocument& document) {
    return document.toJson(QJsonDocument::Compact);
}

// Returns nullopt for an unset variable, so restore() can tell "unset" apart from "set to an empty
// value".
std::optional<QByteArray> current(const char* variable) {
    if (!qEnvironmentVariableIsSet(variable))
        return std::nullopt;
    return qgetenv(variable);
}

// When nothing was set before, the variable is removed rather than written back empty.
void restore(const char* variable, const std::optional<QByteArray>& previous) {
    if (previous)
        qputenv(variable, *previous);
    else
        qunsetenv(variable);
}

} // namespace

// The earlier values are captured in the initializer list, before the body overwrites the
// variables.
FakeSocialServices::FakeSocialServices()
    : m_previousGraph(current(graphVariable)), m_previousMicroblog(current(microblogVariable)) {
    const QByteArray base = web.baseURL().toString().toUtf8();
    qputenv(graphVariable, base);
    qputenv(microblogVariable, base);
    // The default notifications reply is an empty data array with no summary object.
    web.setReply(notificationsPath(), 200, compact(QJsonDocument(QJsonObject{{"data", QJsonArray()}})));
    setMentions(QJsonArray());
    setScreenName(QStringLiteral("lumetta_user"));
}

FakeSocialServices::~FakeSocialServices() {
    restore(graphVariable, m_previousGraph);
    restore(microblogVariable, m_previousMicroblog);
}

void FakeSocialServices::setNotificationsUpdatedAt(const QDateTime& time) {
    // Both counts are fixed at one; only the updated time follows the argument.
    const QJsonObject summary{{"total_count", 1}, {"unseen_count", 1}, {"updated_time", graphTime(time)}};
    web.setReply(notificationsPath(), 200,
                 compact(QJsonDocument(QJsonObject{{"data", QJsonArray()}, {"summary", summary}})));
}

void FakeSocialServices::setNewestMentionAt(const QDateTime& time) {
    // A single mention with id "1", addressed to the default screen name set in the constructor.
    setMentions(
        QJsonArray{QJsonObject{{"id_str", "1"}, {"text", "@lumetta_user hello"}, {"created_at", microblogTime(time)}}});
}

void FakeSocialServices::setMentions(const QJsonArray& mentions) {
    web.setReply(mentionsPath(), 200, compact(QJsonDocument(mentions)));
}

void FakeSocialServices::setScreenName(const QString& screenName) {
    web.setReply(verifyCredentialsPath(), 200, compact(QJsonDocument(QJsonObject{{"screen_name", screenName}})));
}

QString FakeSocialServices::graphTime(const QDateTime& time) {
    // 10:11:12 UTC on 4 May 2024 becomes 2024-05-04T10:11:12+0000. The "+0000" is literal text,
    // and it is correct only because the time is converted to UTC first.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'+0000'"));
}

QString FakeSocialServices::microblogTime(const QDateTime& time) {
    // The C locale keeps the day and month names English, whatever the machine's locale is.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd MMM dd HH:mm:ss '+0000' yyyy"));
}
