/*
 * Checks the binary property list codec against libplist in both directions, and checks how
 * BinaryPlist::read handles malformed bytes, lone UTF-16 surrogates and one object referred to
 * many times. The first two tests start from the same sample value. One writes with BinaryPlist
 * and reads with libplist, and the other does the reverse, so a mistake that only one side makes
 * shows up. Each _data function fills a table, and the slot of the same name runs it one row at a
 * time through QFETCH.
 */
#include "platform/BinaryPlist.h"
#include "platform/BinaryPlistWriter.h"
#include "support/Libplist.h"

#include <QTest>
#include <vector>

namespace {

// A value with every kind the codec knows, texts shared and not, and counts past 15.
PlistValue sample() {
    // Element i is i * 1000003 - 7, so element 0 is -7 and element 39 is 39000110;
    // weReadWhatLibplistWrites checks that last value.
    PlistValue::Array many;
    for (qint64 i = 0; i < 40; ++i)
        many.emplace_back(i * 1000003 - 7);
    PlistValue dict;
    dict.insert("true", true);
    dict.insert("false", false);
    dict.insert("negative", qint64(-5));
    // 1 << 40 is 1099511627776, a value that does not fit in 32 bits.
    dict.insert("large", qint64(1) << 40);
    dict.insert("real", 0.25);
    // The date has a fractional part and is later compared with exact equality, so any rounding on
    // the way through fails the test.
    dict.insert("date", PlistValue::Date{800000000.5});
    // The explicit length of 2 keeps the leading zero byte; the C-string constructor alone would
    // stop at it.
    dict.insert("data", QByteArray("\x00\xff", 2));
    dict.insert("ascii", QStringLiteral("Lamp"));
    dict.insert("unicode", QStringLiteral("Küche ☀"));
    dict.insert("long text", QString(300, u'x'));
    dict.insert("uid", PlistValue::Uid{70000});
    dict.insert("many", std::move(many));
    // This holds the same text as "ascii", giving the value one text used twice.
    dict.insert("again", QStringLiteral("Lamp"));
    return dict;
}

} // namespace

class TestBinaryPlist : public QObject {
    Q_OBJECT

private slots:
    // libplist serves as the independent reader and writer of the same form.
    void libplistReadsWhatWeWrite() {
        const QByteArray ours = BinaryPlist::write(sample());
        PlistPtr parsed = Libplist::parse(ours);
        QVERIFY(parsed);
        // toValue returns an empty optional when conversion fails; the QVERIFY ends the test
        // before that optional is dereferenced.
        const std::optional<PlistValue> back = Libplist::toValue(parsed.get());
        QVERIFY(back);
        QCOMPARE(back->member(u"unicode")->toString(), "Küche ☀");
        QCOMPARE(back->member(u"negative")->toInteger(), -5);
        QCOMPARE(back->member(u"uid")->toUid(), 70000u);
        QCOMPARE(back->member(u"many")->items().size(), 40u);
        QCOMPARE(back->member(u"long text")->toString().size(), 300);
    }

    void weReadWhatLibplistWrites() {
        // fromValue builds libplist's own tree from the sample, and toBinary serialises it, so
        // BinaryPlist::read sees bytes our writer never made.
        PlistPtr reference = Libplist::fromValue(sample());
        const std::optional<PlistValue> back = BinaryPlist::read(Libplist::toBinary(reference.get()));
        QVERIFY(back);
        QCOMPARE(back->member(u"date")->toDate(), 800000000.5);
        QCOMPARE(back->member(u"data")->toData(), QByteArray("\x00\xff", 2));
        QCOMPARE(back->member(u"large")->toInteger(), qint64(1) << 40);
        QCOMPARE(back->member(u"real")->toReal(), 0.25);
        QVERIFY(back->member(u"true")->toBool());
        // 39 * 1000003 - 7 = 39000110, the last of the 40 elements.
        QCOMPARE(back->member(u"many")->items().at(39).toInteger(), 39 * 1000003 - 7);
        QCOMPARE(back->member(u"again")->toString(), "Lamp");
    }

    void malformedInputsReadAsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Every corrupted row starts from a correctly written sample, so each differs from
        // readable input by one change only.
        const QByteArray valid = BinaryPlist::write(sample());
        QByteArray topOutside = valid;
        // One byte nine from the end is overwritten with 0x7f; read must reject the result.
        topOutside[valid.size() - 9] = char(0x7f);
        QByteArray hugeCount = valid;
        // One byte seventeen from the end is set to 0xff; read must reject this too.
        hugeCount[valid.size() - 17] = char(0xff);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("magic only") << QByteArray("bplist00");
        // Dropping only the final byte must already make the whole file unreadable.
        QTest::newRow("cut short") << valid.left(valid.size() - 1);
        QTest::newRow("top outside") << topOutside;
        QTest::newRow("count beyond the file") << hugeCount;
        // An array holding itself: object 0 = [ref 0].
        QTest::newRow("array holds itself")
            << QByteArray("bplist00\xa1\x00\x08\x00\x00\x00\x00\x00\x00\x01\x01"
                          "\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00"
                          "\x00\x00\x00\x00\x00\x00\x00\x0a",
                          8 + 2 + 1 + 32);
    }
    // Every row must yield an empty optional; a crash or endless loop on any of them fails the
    // run.
    void malformedInputsReadAsNothing() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!BinaryPlist::read(bytes));
    }

    // An archive written elsewhere, or by an earlier copy of ours, may hold half of a surrogate
    // pair; saved again it would be a file that other readers refuse.
    void loneSurrogatesReadAsReplacement_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // A high surrogate with no low half after it must come back as U+FFFD.
        QTest::newRow("first half alone") << QString(QChar(0xd800)) << QStringLiteral("\ufffd");
        QTest::newRow("second half amid text")
            << QStringLiteral("Hall ") + QChar(0xdc00) << QStringLiteral("Hall \ufffd");
        // A complete surrogate pair (U+1F4A1) must pass through unchanged, so only unpaired halves
        // are replaced.
        QTest::newRow("a whole pair stays") << QStringLiteral("Desk \U0001F4A1") << QStringLiteral("Desk \U0001F4A1");
    }
    void loneSurrogatesReadAsReplacement() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // Both directions use our own codec here, so the replacement has to happen when reading.
        const std::optional<PlistValue> back = BinaryPlist::read(BinaryPlist::write(PlistValue(written)));
        QVERIFY(back);
        QCOMPARE(back->toString(), read);
    }

    // A file may refer to one long text or data object a thousand times over. Each reference reads
    // as the one decoded, sharing its bytes: the values take no more memory than the file.
    void objectReferredToAgainAndAgainIsDecodedOnce_data() {
        QTest::addColumn<bool>("text");
        QTest::newRow("text") << true;
        QTest::newRow("data") << false;
    }
    void objectReferredToAgainAndAgainIsDecodedOnce() {
        QFETCH(bool, text);
        BinaryPlistWriter writer;
        // writer.text or writer.data stores one object of 65536 units and returns a Ref to it.
        const auto once = text ? writer.text(QString(65536, u'x')) : writer.data(QByteArray(65536, 'x'));
        // A thousand copies of the same Ref, so the array refers to a single object a thousand
        // times.
        const std::vector<BinaryPlistWriter::Ref> references(1000, once);
        const std::optional<PlistValue> back =
            BinaryPlist::read(writer.finish(writer.array(references.data(), references.size())));
        QVERIFY(back);
        QCOMPARE(back->items().size(), references.size());
        // The lambda returns the address of the first character or byte. Equal addresses mean the
        // items share one buffer rather than holding a thousand copies.
        const auto bytesOf = [text](const PlistValue& item) -> const void* {
            return text ? item.toString().constData() : static_cast<const void*>(item.toData().constData());
        };
        for (const PlistValue& item : back->items())
            QCOMPARE(bytesOf(item), bytesOf(back->items().front()));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestBinaryPlist)
#include "tst_binaryplist.moc"
