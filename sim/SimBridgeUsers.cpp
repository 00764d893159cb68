/*
 * Keeps the simulated bridge's set of known usernames and answers registration requests the way
 * link-button pairing works. A registration needs a string devicetype. It is refused with error 6
 * when it proposes a username and keeping proposed names is off. It is refused with error 101
 * unless the link-button timer is running, and pressLinkButton starts that timer. When auto-press
 * is armed, a refused registration schedules a single one-shot press after the set delay. An
 * accepted registration adds its username to m_users, which users() lists.
 */
#include "sim/SimBridge.h"

#include <QRandomGenerator>

namespace {

// The link window stays open 30 s after a press, and linkButtonPressed is true only while this
// timer is active.
constexpr int linkButtonMilliseconds = 30 * 1000;

// A fresh username as today's bridges make them: 40 random letters and digits.
QString generatedUsername() {
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString username;
    for (int i = 0; i < 40; ++i)
        username += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    return username;
}

} // namespace

void SimBridge::addUser(const QString& username) {
    m_users.insert(username);
}

QStringList SimBridge::users() const {
    return QStringList(m_users.begin(), m_users.end());
}

void SimBridge::pressLinkButton() {
    m_linkButton.start(linkButtonMilliseconds);
}

bool SimBridge::linkButtonPressed() const {
    return m_linkButton.isActive();
}

void SimBridge::setKeepsProposedUsername(bool keeps) {
    m_keepsProposedUsername = keeps;
}

void SimBridge::setHandedOutUsername(const QString& username) {
    m_handedOutUsername = username;
}

void SimBridge::setAutoPressLinkAfter(double seconds) {
    m_autoPressLinkAfter = seconds;
    // Arming lets exactly one refused registration schedule a press; calling this again re-arms it
    // for the next refused registration.
    m_autoPressArmed = true;
}

SimBridge::Reply SimBridge::registration(const SimRequest& request) {
    const QJsonObject body = request.body.toObject();
    if (!body.value(QStringLiteral("devicetype")).isString())
        return json(
            QJsonArray{errorEntry(5, QStringLiteral("/"), QStringLiteral("invalid/missing parameters in body"))});
    const QJsonValue proposed = body.value(QStringLiteral("username"));
    // Only presence is checked here, so a proposed username of any JSON type is refused while
    // keeping is off. For example, {"devicetype":"a","username":""} gets error 6.
    if (!proposed.isUndefined() && !m_keepsProposedUsername)
        return json(QJsonArray{
            errorEntry(6, QStringLiteral("/username"), QStringLiteral("parameter, username, not available"))});
    if (!linkButtonPressed()) {
        // A negative delay turns auto-press off. The flag is cleared before scheduling so that
        // further refused registrations queue no more presses. The registration that triggers the
        // press is itself still refused, so the client must retry.
        if (m_autoPressLinkAfter >= 0 && m_autoPressArmed) {
            m_autoPressArmed = false;
            QTimer::singleShot(static_cast<int>(m_autoPressLinkAfter * 1000), this, &SimBridge::pressLinkButton);
        }
        return json(QJsonArray{errorEntry(101, QString(), QStringLiteral("link button not pressed"))});
    }
    // The name is chosen in this order: a non-empty proposed string (reachable only when keeping
    // is on), then the configured handed-out name, then a fresh 40-character one. A proposed
    // non-string gives an empty toString and falls through.
    const QString username = !proposed.toString().isEmpty()   ? proposed.toString()
                             : !m_handedOutUsername.isEmpty() ? m_handedOutUsername
                                                              : generatedUsername();
    m_users.insert(username);
    return json(
        QJsonArray{QJsonObject{{QStringLiteral("success"), QJsonObject{{QStringLiteral("username"), username}}}}});
}
