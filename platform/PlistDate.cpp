/*
 * Converts property-list dates, held as doubles of seconds from 2001-01-01 UTC, to and from
 * QDateTime and the XML form's ISO text. Calendar arithmetic goes through Julian day numbers
 * counted from the reference day. inRange bounds every conversion to a calendar date to the years
 * 1 to 9999. toIsoText splits the seconds into whole seconds and a fraction. fromIsoText adds the
 * parsed fraction back onto the whole seconds, so text written here reads back as the same double.
 */
#include "platform/PlistDate.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <charconv>
#include <cmath>

namespace PlistDate {

namespace {

constexpr qint64 secondsPerDay = 86400;

qint64 referenceJulianDay() {
    return QDate(2001, 1, 1).toJulianDay();
}

// The years 1 to 9999, as seconds from the reference date: [earliest, latest).
double earliest() {
    // Negative, since year 1 lies before the reference; latest is exclusive.
    return double((QDate(1, 1, 1).toJulianDay() - referenceJulianDay()) * secondsPerDay);
}
double latest() {
    return double((QDate(10000, 1, 1).toJulianDay() - referenceJulianDay()) * secondsPerDay);
}

bool inRange(double seconds) {
    // Rejects NaN and both infinities before the range test.
    return std::isfinite(seconds) && seconds >= earliest() && seconds < latest();
}

} // namespace

std::optional<QDateTime> toDateTime(double seconds) {
    if (!inRange(seconds))
        return std::nullopt;
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Rounded to whole milliseconds: 0.0004 seconds gives the reference itself.
    return reference.addMSecs(std::llround(seconds * 1000.0));
}

double fromDateTime(const QDateTime& date) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Only milliseconds survive the trip through QDateTime.
    return double(reference.msecsTo(date)) / 1000.0;
}

std::optional<QString> toIsoText(double seconds) {
    if (!inRange(seconds))
        return std::nullopt;
    // Written as whole seconds plus a fraction, and read back the same way; a fraction that does not
    // add back to exactly `seconds` (a hair before a whole second) has no text.
    const double whole = std::floor(seconds);
    const double fraction = seconds - whole;
    // For example, -1e-20 floors to -1, and its fraction rounds to exactly 1.0.
    if (whole + fraction != seconds || fraction >= 1)
        return std::nullopt;
    const qint64 total = qint64(whole);
    // Floor division, so negative seconds fall into the day before: a total of -1 gives days -1
    // and ofDay 86399, that is 2000-12-31T23:59:59.
    const qint64 days = total / secondsPerDay - (total % secondsPerDay < 0 ? 1 : 0);
    const qint64 ofDay = total - days * secondsPerDay;
    const QDate date = QDate::fromJulianDay(referenceJulianDay() + days);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
                       .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
    if (fraction > 0) {
        char digits[400]; // room for the smallest double written out in full
        // The shortest fixed text that reads back as the same double, e.g. "0.25" for a quarter
        // second.
        const auto written = std::to_chars(digits, digits + sizeof digits, fraction, std::chars_format::fixed);
        if (written.ec != std::errc())
            return std::nullopt;
        text += QLatin1String(digits + 1, written.ptr); // without the leading "0"
    }
    return text + u'Z';
}

std::optional<double> fromIsoText(QStringView text) {
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(\\.[0-9]+)?Z$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto field = [&match](int index) { return match.capturedView(index).toInt(); };
    const QDate date(field(1), field(2), field(3));
    const int hour = field(4), minute = field(5), second = field(6);
    // QDate rejects dates such as the 13th month or 30 February, and a leap second of 60 is
    // refused.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    double seconds =
        double((date.toJulianDay() - referenceJulianDay()) * secondsPerDay + hour * 3600 + minute * 60 + second);
    if (match.hasCaptured(7)) {
        // The leading '0' turns ".25" into "0.25" for from_chars.
        const QByteArray fraction = '0' + match.capturedView(7).toLatin1();
        double value = 0;
        std::from_chars(fraction.constData(), fraction.constData() + fraction.size(), value);
        seconds += value;
    }
    return seconds;
}

} // namespace PlistDate
