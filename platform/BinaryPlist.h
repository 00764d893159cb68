#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <optional>

// Our own codec for the binary property-list form ("bplist00") of keyed archives. libplist's
// writer slows down with the square of the object count, and archives of many lamps hold a
// hundred thousand objects.
namespace BinaryPlist {

// Texts are written once each and shared; every other value is an object of its own.
QByteArray write(const PlistValue& root);

// Nothing for anything that is not a well-formed binary property list: bad offsets, references
// out of range, objects that contain themselves, or sharing that would multiply the tree beyond
// what the file could plainly hold.
std::optional<PlistValue> read(const QByteArray& bytes);

} // namespace BinaryPlist
