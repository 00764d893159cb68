/*
 * Writes log lines unquoted to Qt's info channel, and masks secrets in them.
 */
#include "platform/Log.h"

#include <QDebug>

void logLine(const QString& text) {
    qInfo().noquote() << text;
}

QString withoutSecret(QString text, const QString& secret) {
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("<hidden>"));
    return text;
}
