/*
 * Reads members from bridge JSON objects by type and writes optional numbers back; absent text is
 * a null string and an absent boolean reads as false, while number lists keep their length.
 */
#include "bridge/JSONFields.h"

#include <QJsonArray>

QString textField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

std::optional<double> numberField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

bool booleanField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

std::optional<QList<double>> numbersField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    QList<double> numbers;
    for (const QJsonValue& element : value.toArray())
        numbers << element.toDouble();
    return numbers;
}

QJsonValue jsonNumber(const std::optional<double>& number) {
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue jsonNumbers(const std::optional<QList<double>>& numbers) {
    // An absent list gives Undefined; an empty list gives [].
    if (!numbers)
        return QJsonValue(QJsonValue::Undefined);
    QJsonArray list;
    for (double n : *numbers)
        list.append(n);
    return list;
}
