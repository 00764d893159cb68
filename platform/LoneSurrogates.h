#pragma once

#include <QJsonValue>
#include <QString>

// Text from outside may hold half of a UTF-16 surrogate pair on its own (JSON's "\ud800", a
// property list written elsewhere), which no UTF-8 or UTF-16 file can carry: other readers refuse
// a file that holds one. Each such half becomes U+FFFD; everything else stays as it is.
QString withoutLoneSurrogates(const QString& text);

// The same for every key and text inside a JSON value.
QJsonValue withoutLoneSurrogates(const QJsonValue& value);
