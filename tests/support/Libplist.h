#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <plist/plist.h>

// libplist as a second reader and writer of both property-list forms, independent of our codecs.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

namespace Libplist {

PlistPtr parse(const QByteArray& bytes); // either form; null when libplist reads none
QByteArray toXml(plist_t node);
QByteArray toBinary(plist_t node);

// Our value tree and libplist's, both ways; nothing for nodes we have no form for.
std::optional<PlistValue> toValue(plist_t node);
PlistPtr fromValue(const PlistValue& value);

// Each key and value of a dictionary node, in order, until `visit` returns false.
void forEachEntry(plist_t dict, const std::function<bool(const QString& key, plist_t value)>& visit);

} // namespace Libplist
