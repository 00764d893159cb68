/*
 * Tests MD5String on fixed inputs against 32-digit uppercase hex digests. The rows cover empty
 * input, leading zero digits, a non-ASCII character and a string with an embedded NUL.
 */
#include "bridge/MD5String.h"

#include <QTest>

class TestMD5String : public QObject {
    Q_OBJECT
private slots:
    void digests_data();
    void digests();
};

void TestMD5String::digests_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << ""
                           << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("abc") << "abc"
                         << "900150983CD24FB0D6963F7D28E17F72";
    // This digest begins with a 0, which must stay in the output so it is still 32 digits long.
    QTest::newRow("leading zero digits kept") << "a"
                                              << "0CC175B9C0F1B6A831C399E269772661";
    // Two UTF-8 bytes that decode to a single character.
    QTest::newRow("UTF-8 bytes") << QString::fromUtf8("\xC3\xA9") << "66DDCD97CFDEABB2F6FB8A999B4BC76F";
    // The string is 7 characters long, yet its expected digest equals the one for "abc", so
    // nothing after the NUL counts.
    QTest::newRow("ends at the first NUL") << QString::fromLatin1("abc\0def", 7) << "900150983CD24FB0D6963F7D28E17F72";
}

void TestMD5String::digests() {
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(MD5String(text), digest);
}

QTEST_GUILESS_MAIN(TestMD5String)
#include "tst_md5string.moc"
