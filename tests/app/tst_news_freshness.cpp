// When a news item counts as news: the times read from the two services' replies and the test
// of at most 119 whole seconds either way.
#include "app/NewsFreshness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Every case measures against this one instant; each time string below, in either service's form
// and zone, is written to equal it, so QCOMPARE, which compares instants, matches.
const QDateTime poll(QDate(2024, 5, 4), QTime(10, 11, 12), Qt::UTC);
}

class TestNewsFreshness : public QObject {
    Q_OBJECT

private slots:
    // The rows pin both edges of the window: 119.9 s counts as 119 whole seconds and is fresh,
    // while exactly 120 s is not, in the past and in the future alike.
    void freshness_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("at the poll") << poll << true;
        QTest::newRow("119.9 s old") << poll.addMSecs(-119900) << true;
        QTest::newRow("120 s old") << poll.addSecs(-120) << false;
        QTest::newRow("a day old") << poll.addDays(-1) << false;
        QTest::newRow("60 s in the future") << poll.addSecs(60) << true;
        QTest::newRow("119.9 s in the future") << poll.addMSecs(119900) << true;
        QTest::newRow("120 s in the future") << poll.addSecs(120) << false;
        // An invalid QDateTime, which the readers below return when they find no time, is never
        // fresh.
        QTest::newRow("no time") << QDateTime() << false;
    }
    void freshness() {
        QFETCH(QDateTime, time);
        QFETCH(bool, fresh);
        // The item's time comes first and the poll instant second.
        QCOMPARE(NewsFreshness::isFresh(time, poll), fresh);
    }

    // Each row is a reply array of mention records; the expected value is the newest mention's
    // time, or an invalid QDateTime when none can be read.
    void mentionTimes_data() {
        QTest::addColumn<QJsonArray>("mentions");
        QTest::addColumn<QDateTime>("time");
        const auto mention = [](const QJsonValue& createdAt) { return QJsonObject{{"created_at", createdAt}}; };
        QTest::newRow("the newest first")
            << QJsonArray{mention("Sat May 04 10:11:12 +0000 2024"), mention("Fri May 03 09:00:00 +0000 2024")} << poll;
        // 12:11:12 at +0200 is 10:11:12 UTC, so the offset is applied rather than dropped.
        QTest::newRow("another zone") << QJsonArray{mention("Sat May 04 12:11:12 +0200 2024")} << poll;
        QTest::newRow("no mentions") << QJsonArray() << QDateTime();
        QTest::newRow("no created_at") << QJsonArray{QJsonObject{{"text", "hi"}}} << QDateTime();
        QTest::newRow("not a record") << QJsonArray{"Sat May 04 10:11:12 +0000 2024"} << QDateTime();
        // Only a string in the form of the first row is read; a number, another layout, trailing
        // text or an hour of 25 all give no time.
        QTest::newRow("a number") << QJsonArray{mention(1714817472)} << QDateTime();
        QTest::newRow("another form") << QJsonArray{mention("2024-05-04T10:11:12+0000")} << QDateTime();
        QTest::newRow("text after the time") << QJsonArray{mention("Sat May 04 10:11:12 +0000 2024!")} << QDateTime();
        QTest::newRow("hour out of range") << QJsonArray{mention("Sat May 04 25:11:12 +0000 2024")} << QDateTime();
    }
    void mentionTimes() {
        QFETCH(QJsonArray, mentions);
        QFETCH(QDateTime, time);
        QCOMPARE(NewsFreshness::newestMentionTime(mentions), time);
    }

    // The reply body is given as raw bytes; the time is read from summary.updated_time, which
    // carries a numeric offset.
    void notificationTimes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("updated_time") << QByteArray(
                                             R"({"data":[],"summary":{"updated_time":"2024-05-04T10:11:12+0000"}})")
                                      << poll;
        QTest::newRow("another zone") << QByteArray(R"({"summary":{"updated_time":"2024-05-04T12:11:12+0200"}})")
                                      << poll;
        QTest::newRow("summary without updated_time")
            << QByteArray(R"({"summary":{"total_count":1,"unseen_count":1}})") << QDateTime();
        QTest::newRow("empty summary") << QByteArray(R"({"summary":{}})") << QDateTime();
        QTest::newRow("no summary") << QByteArray(R"({"data":[]})") << QDateTime();
        QTest::newRow("summary not an object")
            << QByteArray(R"({"summary":"2024-05-04T10:11:12+0000"})") << QDateTime();
        QTest::newRow("unreadable time") << QByteArray(R"({"summary":{"updated_time":"yesterday"}})") << QDateTime();
        // A time with no offset is refused rather than read in some default zone.
        QTest::newRow("time without zone")
            << QByteArray(R"({"summary":{"updated_time":"2024-05-04T10:11:12"}})") << QDateTime();
        // A body that is not a JSON object, an empty body included, gives no time and does not
        // fail.
        QTest::newRow("a list") << QByteArray("[1,2]") << QDateTime();
        QTest::newRow("not JSON") << QByteArray("<html>") << QDateTime();
        QTest::newRow("no body") << QByteArray() << QDateTime();
    }
    void notificationTimes() {
        QFETCH(QByteArray, body);
        QFETCH(QDateTime, time);
        QCOMPARE(NewsFreshness::notificationsUpdateTime(body), time);
    }
};

QTEST_MAIN(TestNewsFreshness)
#include "tst_news_freshness.moc"
