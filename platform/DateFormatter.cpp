/*
 * Wraps an ICU SimpleDateFormat built once from the pattern and time zone. If ICU rejects the
 * pattern, no formatter is kept; formatting then yields an empty string and parsing an invalid
 * date.
 */
#include "platform/DateFormatter.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

icu::UnicodeString toUnicode(const QString& text) {
    // QString and ICU both hold UTF-16, so the code units pass through with their count.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

} // namespace

DateFormatter::DateFormatter(const QString& pattern, const QString& timeZoneId) {
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX locale keeps digits, month names and calendar fixed whatever the user's settings.
    m_format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) {
        m_format.reset();
        return;
    }
    m_format->adoptTimeZone(icu::TimeZone::createTimeZone(toUnicode(timeZoneId)));
    m_format->setLenient(false);
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::stringFromDate(const QDateTime& date) const {
    if (!m_format || !date.isValid())
        return {};
    icu::UnicodeString text;
    m_format->format(UDate(date.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QDateTime DateFormatter::dateFromString(const QString& text) const {
    if (!m_format || text.isEmpty())
        return {};
    const icu::UnicodeString unicode = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate date = m_format->parse(unicode, position);
    // Parsing must consume the whole text. A trailing extra character leaves the index short, and
    // the date is rejected.
    if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
        return {};
    // UDate counts milliseconds since the epoch as a double.
    return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC);
}
