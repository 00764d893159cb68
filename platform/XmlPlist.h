#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <limits>
#include <optional>

// Our own codec for the XML form of property lists (the settings files, hand-written archives).
// Every value it reads, it writes back exactly; what it cannot carry exactly it refuses, with a
// reason, instead of writing something else.
namespace XmlPlist {

// Nothing, with `reason` set, for anything but one well-formed property list: damaged XML,
// characters XML does not allow (U+0000 among them), unknown elements, numbers beyond 64 bits,
// dates that are no calendar date, nesting deeper than PlistValue::deepestNesting, and markup no
// property list holds that would cost more than one pass (see XmlMarkupBounds.h).
// A dictionary whose only key is "CF$UID" is a reference, as keyed archives spell one.
std::optional<PlistValue> read(const QByteArray& bytes, QString* reason = nullptr);

// Nothing, with `reason` set, when a text holds a character XML does not allow, a date lies
// outside the years 1 to 9999, or the document would be longer than `longest` bytes (it stops there).
std::optional<QByteArray> write(const PlistValue& root, QString* reason = nullptr,
                                qsizetype longest = std::numeric_limits<qsizetype>::max());

// The reference a dictionary spells in the XML form: its only key is "CF$UID", holding an
// integer from 0 up. Such a dictionary has no other XML form, so write() refuses one.
std::optional<quint64> referenceSpelledBy(const PlistValue& dictionary);

} // namespace XmlPlist
