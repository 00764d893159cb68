#pragma once

#include <QDateTime>
#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// Formats and parses dates with a fixed Unicode date pattern ("yyyy-MM-dd HH:mm:ss ZZZ") in a
// fixed time zone, independent of the user's locale.
class DateFormatter {
public:
    explicit DateFormatter(const QString& pattern, const QString& timeZoneId = QStringLiteral("UTC"));
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString stringFromDate(const QDateTime& date) const;
    // The date the whole of `text` writes in the pattern, read strictly (no out-of-range fields);
    // an invalid date when it is not one.
    QDateTime dateFromString(const QString& text) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
