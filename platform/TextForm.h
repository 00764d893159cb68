#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

// Text forms of values as they appear in descriptions, URLs and logs. Anything absent
// prints as "(null)"; lists and maps use the old-style property-list layout:
//   (            {
//       1,           key = value;
//       2        }
//   )
QString textForm(const QJsonValue& value);
QString textForm(const std::optional<double>& number);
QString textForm(const std::optional<qint64>& number);
QString textForm(const QString& text);
QString textForm(const QUrl& url);

// "True" / "False", as descriptions show Booleans.
QString truthForm(bool value);
