#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Typed members of a bridge JSON object; a missing member or one of another type is absent.
QString textField(const QJsonObject& object, const char* key);
std::optional<double> numberField(const QJsonObject& object, const char* key);
bool booleanField(const QJsonObject& object, const char* key);
std::optional<QList<double>> numbersField(const QJsonObject& object, const char* key);

// The JSON form of an optional value; absent is Undefined, which removes a key.
QJsonValue jsonNumber(const std::optional<double>& number);
QJsonValue jsonNumbers(const std::optional<QList<double>>& numbers);
