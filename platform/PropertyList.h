#pragma once

#include <QByteArray>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <plist/plist.h>

// Owning handle for a libplist node tree.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

namespace PropertyList {

// Converts QString, bool, integers, double, QByteArray, QDateTime, QVariantList and QVariantMap.
// Any other type, anywhere in the tree, gives a null handle.
PlistPtr fromVariant(const QVariant& value);

// The reverse; nullopt for node types that have no QVariant counterpart (UIDs).
std::optional<QVariant> toVariant(plist_t node);

// Parses XML or binary form; a null handle when the bytes are no property list.
PlistPtr parse(const QByteArray& bytes);

// Calls `visit` with each key and value of a dictionary node, in order, until it returns false.
void forEachEntry(plist_t dict, const std::function<bool(const QString& key, plist_t value)>& visit);

QByteArray toXml(plist_t node);
QByteArray toBinary(plist_t node);

// Property-list dates count seconds from 2001-01-01 UTC.
QDateTime dateFromReferenceSeconds(double seconds);
double referenceSecondsFromDate(const QDateTime& date);

} // namespace PropertyList
