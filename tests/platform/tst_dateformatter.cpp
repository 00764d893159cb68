/*
 * Tests DateFormatter: formatting a QDateTime with a pattern in a named time zone, and parsing
 * text strictly against a pattern. Both slots first set the default locale to German, so rows that
 * expect English day and month names show that those names do not follow the locale.
 */
#include "platform/DateFormatter.h"

#include <QTest>

class TestDateFormatter : public QObject {
    Q_OBJECT
private slots:
    void formatsInTheGivenZone_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");

        // One instant in UTC that every formatting row renders.
        const QDateTime evening(QDate(2026, 12, 15), QTime(21, 5, 9), Qt::UTC);
        QTest::newRow("log time in UTC") << "yyyy-MM-dd HH:mm:ss ZZZ"
                                         << "UTC" << evening << "2026-12-15 21:05:09 +0000";
        // Tokyo is nine hours ahead, so 21:05 in UTC becomes 06:05 on the following day.
        QTest::newRow("local offset rolls the day") << "yyyy-MM-dd HH:mm:ss ZZZ"
                                                    << "Asia/Tokyo" << evening << "2026-12-16 06:05:09 +0900";
        QTest::newRow("English names whatever the locale") << "EEE MMM dd HH:mm:ss ZZZ yyyy"
                                                           << "UTC" << evening << "Tue Dec 15 21:05:09 +0000 2026";
        // The quoted T is copied literally, and z writes the zone's name.
        QTest::newRow("quoted letters and zone name") << "yyyy-MM-dd'T'HH:mm:ssz"
                                                      << "UTC" << evening << "2026-12-15T21:05:09UTC";
        // An invalid QDateTime formats as a null string.
        QTest::newRow("invalid date") << "yyyy"
                                      << "UTC" << QDateTime() << QString();
    }
    void formatsInTheGivenZone() {
        QFETCH(QString, pattern);
        QFETCH(QString, zone);
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        // setDefault lasts for the rest of the process, so it is set again in every row and in
        // both slots.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(DateFormatter(pattern, zone).stringFromDate(date), expected);
    }

    // The whole text in the pattern, strictly: anything more, less or out of range is no date.
    void parsesTheWholeText_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");

        const QDateTime evening(QDate(2026, 12, 15), QTime(21, 5, 9), Qt::UTC);
        const QString microblog = QStringLiteral("EEE MMM dd HH:mm:ss ZZZ yyyy");
        const QString graph = QStringLiteral("yyyy-MM-dd'T'HH:mm:ssz");
        QTest::newRow("English names") << microblog << "Tue Dec 15 21:05:09 +0000 2026" << evening;
        // 06:05 at +0900 is the same instant as 21:05 in UTC the day before, so the offset must be
        // applied when parsing.
        QTest::newRow("offset applied") << microblog << "Wed Dec 16 06:05:09 +0900 2026" << evening;
        QTest::newRow("numeric offset for a zone name") << graph << "2026-12-15T21:05:09+0000" << evening;
        QTest::newRow("zone name") << graph << "2026-12-15T21:05:09UTC" << evening;
        // A single trailing space is enough to make the whole text fail to parse.
        QTest::newRow("text after the date") << graph << "2026-12-15T21:05:09+0000 " << QDateTime();
        QTest::newRow("zone missing") << graph << "2026-12-15T21:05:09" << QDateTime();
        QTest::newRow("hour out of range") << graph << "2026-12-15T24:05:09+0000" << QDateTime();
        // dd requires two digits, so a one-digit day is rejected.
        QTest::newRow("one-digit day") << microblog << "Tue Dec 5 21:05:09 +0000 2026" << QDateTime();
        QTest::newRow("empty") << graph << "" << QDateTime();
    }
    void parsesTheWholeText() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The formatter is made without a zone, and the expected instants are in UTC.
        QCOMPARE(DateFormatter(pattern).dateFromString(text), date);
    }
};

QTEST_MAIN(TestDateFormatter)
#include "tst_dateformatter.moc"
