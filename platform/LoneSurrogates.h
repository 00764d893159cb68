#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Text from outside may hold half of a UTF-16 surrogate pair on its own (JSON's "\ud800", a
// property list written elsewhere), which no UTF-8 or UTF-16 file can carry: other readers refuse
// a file that holds one. Each such half becomes U+FFFD; everything else stays as it is.
QString withoutLoneSurrogates(const QString& text);

// The same for every key and text inside a JSON value.
QJsonValue withoutLoneSurrogates(const QJsonValue& value);

// XML carries no surrogates, yet other writers spell some: as character references
// ("&#xD83D;&#xDCA1;", "&#55296;") or as three UTF-8 bytes each. A pair comes back as its
// character and a half alone as U+FFFD; CDATA sections and comments stay as they are.
QByteArray xmlWithoutLoneSurrogates(const QByteArray& xml);
