#include "sim/SimBridge.h"

#include <QRandomGenerator>

namespace {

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
    users_.insert(username);
}

QStringList SimBridge::users() const {
    return QStringList(users_.begin(), users_.end());
}

void SimBridge::pressLinkButton() {
    linkButton_.start(linkButtonMilliseconds);
}

bool SimBridge::linkButtonPressed() const {
    return linkButton_.isActive();
}

void SimBridge::setGeneratesUsernames(bool generates) {
    generatesUsernames_ = generates;
}

void SimBridge::setAutoPressLinkAfter(double seconds) {
    autoPressLinkAfter_ = seconds;
    autoPressArmed_ = true;
}

SimBridge::Reply SimBridge::registration(const SimRequest& request) {
    const QJsonObject body = request.body.toObject();
    if (!body.value(QStringLiteral("devicetype")).isString())
        return json(
            QJsonArray{errorEntry(5, QStringLiteral("/"), QStringLiteral("invalid/missing parameters in body"))});
    if (!linkButtonPressed()) {
        if (autoPressLinkAfter_ >= 0 && autoPressArmed_) {
            autoPressArmed_ = false;
            QTimer::singleShot(static_cast<int>(autoPressLinkAfter_ * 1000), this, &SimBridge::pressLinkButton);
        }
        return json(QJsonArray{errorEntry(101, QString(), QStringLiteral("link button not pressed"))});
    }
    const QString proposed = body.value(QStringLiteral("username")).toString();
    const QString username = generatesUsernames_ || proposed.isEmpty() ? generatedUsername() : proposed;
    users_.insert(username);
    return json(
        QJsonArray{QJsonObject{{QStringLiteral("success"), QJsonObject{{QStringLiteral("username"), username}}}}});
}
