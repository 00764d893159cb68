#pragma once

#include "platform/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// Property lists in either form, and their values as the QVariant types callers hand around.
namespace PropertyList {

// The binary form ("bplist00") or the XML form; nothing, with `reason` set, for anything else.
std::optional<PlistValue> parse(const QByteArray& bytes, QString* reason = nullptr);

// QString, bool, integers up to 63 bits, double, QByteArray, valid QDateTime, QVariantList,
// QStringList and QVariantMap; nothing for any other type anywhere in the tree.
std::optional<PlistValue> fromVariant(const QVariant& value);

// The reverse; nothing for references and for dates outside the years 1 to 9999.
std::optional<QVariant> toVariant(const PlistValue& value);

} // namespace PropertyList
