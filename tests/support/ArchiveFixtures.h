#pragma once

#include <QByteArray>
#include <QStringList>

// Hand-written keyed archives for tests. `objectsXml` is the XML of the "$objects" array's
// elements, references spelled {"CF$UID": n} as in the XML form; the result is a binary archive
// with real UIDs whose root is `rootUid`.
QByteArray keyedArchiveFromXml(const QByteArray& objectsXml, quint64 rootUid = 1);
// The same archive in the XML form, references left as {"CF$UID": n}.
QByteArray keyedArchiveXml(const QByteArray& objectsXml, quint64 rootUid = 1);

// One line per "$objects" entry of a binary archive, for comparing layouts:
// `2 {hue:@4 name:@3 $class:@13}`, `3 "Preset 1"`, `9 [@2 @5]`, references as @n.
QStringList describeArchiveObjects(const QByteArray& archive);
