#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Property-list dates: seconds (any fraction) from 2001-01-01 00:00:00 UTC. Dates are held as
// the double itself, so one read from a file is written back exactly; conversions to a calendar
// date refuse what lies outside the years 1 to 9999 or is no number at all.
namespace PlistDate {

std::optional<QDateTime> toDateTime(double seconds);
double fromDateTime(const QDateTime& date);

// The XML form's text, "2026-03-04T05:06:07Z", with a fraction of a second only when there is one
// (".25"), as many digits as bring the value back exactly; nothing when the years are out of range
// or the fraction cannot be written so that it adds back exactly.
std::optional<QString> toIsoText(double seconds);
std::optional<double> fromIsoText(QStringView text);

} // namespace PlistDate
