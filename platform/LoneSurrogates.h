#pragma once

#include <QByteArray>
#include <QString>

// Text from outside may hold half of a UTF-16 surrogate pair on its own (JSON's "\ud800", a
// property list written elsewhere), which no UTF-8 or UTF-16 file can carry: other readers refuse
// a file that holds one. Each such half becomes U+FFFD; everything else stays as it is.
QString withoutLoneSurrogates(const QString& text);

// JSON spells a half as an escape ("\ud800"): in the document's text each half alone becomes
// "\ufffd", before any reader takes it in. A pair stays, and so does an escaped backslash before "u".
QByteArray jsonWithoutLoneSurrogates(const QByteArray& json);

// XML carries no surrogates, yet other writers spell some: as character references
// ("&#xD83D;&#xDCA1;", "&#55296;") or as three UTF-8 bytes each. A pair comes back as its
// character and a half alone as U+FFFD; CDATA sections and comments stay as they are.
QByteArray xmlWithoutLoneSurrogates(const QByteArray& xml);
