/*
 * Checks XmlPlist's reader and writer of the XML property-list form in several ways. It runs them
 * against libplist in both directions, writes values and reads them back bit for bit, and reads
 * spellings that other writers use. It also expects refusals for damaged documents, for markup a
 * property list does not need, and for values with no exact text, and each refusal's reason must
 * contain a given phrase. document wraps one value in the XML declaration and plist element;
 * readOne reads such a document or logs why not; sameBits compares doubles byte for byte.
 */
#include "platform/XmlPlist.h"
#include "support/Libplist.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Lets PlistValue sit in a QTest data column, as the value column of
// valuesWithoutExactFormAreRefused needs.
Q_DECLARE_METATYPE(PlistValue)

namespace {

QByteArray document(const QByteArray& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + value + "</plist>";
}

// Every kind the XML form holds, as libplist also reads and writes it.
PlistValue sample() {
    // The data holds a zero byte, the text holds characters outside ASCII and ones XML must
    // escape, one integer needs more than 32 bits, and one array is empty.
    PlistValue dict;
    dict.insert("true", true);
    dict.insert("negative", qint64(-5));
    dict.insert("large", qint64(1) << 40);
    dict.insert("real", 0.25);
    dict.insert("date", PlistValue::Date{800000000.0});
    dict.insert("data", QByteArray("\x00\xff", 2));
    dict.insert("text", QStringLiteral("Küche ☀ <&> \"1\""));
    dict.insert("empty", PlistValue::Array{});
    dict.insert("list", PlistValue::Array{PlistValue(QStringLiteral("a")), PlistValue(qint64(2))});
    return dict;
}

// The one value of a document, or a complaint.
PlistValue readOne(const QByteArray& value) {
    QString reason;
    const std::optional<PlistValue> read = XmlPlist::read(document(value), &reason);
    if (!read)
        qWarning() << reason;
    // A failed read yields the string "unreadable" instead of an empty optional, so the row's
    // comparison fails showing it beside the expected text, with the reason already logged.
    return read.value_or(PlistValue(QStringLiteral("unreadable")));
}

// Compares the eight bytes, not the values: == would call -0.0 equal to 0.0 and a NaN unequal to
// itself, so neither case could be checked.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestXmlPlist : public QObject {
    Q_OBJECT

private slots:
    // libplist serves as the independent reader and writer of the same form.
    void libplistReadsWhatWeWrite() {
        const std::optional<QByteArray> ours = XmlPlist::write(sample());
        QVERIFY(ours);
        // libplist does the reading here, so a mismatch in the checks below points at our writer.
        PlistPtr parsed = Libplist::parse(*ours);
        QVERIFY(parsed);
        const std::optional<PlistValue> back = Libplist::toValue(parsed.get());
        QVERIFY(back);
        QCOMPARE(back->member(u"text")->toString(), "Küche ☀ <&> \"1\"");
        QCOMPARE(back->member(u"negative")->toInteger(), -5);
        QCOMPARE(back->member(u"date")->toDate(), 800000000.0);
        QCOMPARE(back->member(u"data")->toData(), QByteArray("\x00\xff", 2));
        QCOMPARE(back->member(u"list")->items().size(), 2u);
        QVERIFY(back->member(u"empty")->items().empty());
    }

    void weReadWhatLibplistWrites() {
        // libplist writes the document this time, so our reader meets another writer's layout and
        // spelling.
        PlistPtr reference = Libplist::fromValue(sample());
        QString reason;
        const std::optional<PlistValue> back = XmlPlist::read(Libplist::toXml(reference.get()), &reason);
        QVERIFY2(back, qPrintable(reason));
        QCOMPARE(back->member(u"text")->toString(), "Küche ☀ <&> \"1\"");
        QCOMPARE(back->member(u"large")->toInteger(), qint64(1) << 40);
        QCOMPARE(back->member(u"real")->toReal(), 0.25);
        QCOMPARE(back->member(u"date")->toDate(), 800000000.0);
        QCOMPARE(back->member(u"data")->toData(), QByteArray("\x00\xff", 2));
        QVERIFY(back->member(u"true")->toBool());
        QCOMPARE(back->member(u"list")->items().at(1).toInteger(), 2);
    }

    // What we write comes back bit for bit.
    void valuesComeBackExactly_data() {
        QTest::addColumn<double>("real");
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("text");
        // Reals and dates at the edges of double precision, signed zero, NaN and infinity, with
        // texts holding control characters, a character outside the BMP, markup, the CDATA end
        // marker, padding spaces and nothing at all.
        QTest::newRow("plain") << 0.1 << 0.0 << "lamp";
        QTest::newRow("extremes") << 1.7976931348623157e308 << -63113904000.0 << "a\r\nb\tc";
        QTest::newRow("smallest subnormal") << 5e-324 << 252423993599.999 << "👍 & <x>";
        QTest::newRow("negative zero") << -0.0 << -0.5 << "]]> \"'";
        QTest::newRow("tiniest fractions") << 2.2250738585072014e-308 << 5e-324 << "x";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1e-6 << "";
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << 3155760000.25 << " spaced ";
    }
    void valuesComeBackExactly() {
        QFETCH(double, real);
        QFETCH(double, date);
        QFETCH(QString, text);
        PlistValue dict;
        dict.insert("real", real);
        dict.insert("date", PlistValue::Date{date});
        dict.insert("text", text);
        // The text also serves as a key, so key escaping is checked too; in the "not a number" row
        // the key is empty.
        dict.insert(text, qint64(std::numeric_limits<qint64>::min()));
        // A Uid can come back only if the writer spells it the way the reader takes a reference,
        // the CF$UID dictionary of the "reference" row in foreignSpellings.
        dict.insert("uid", PlistValue::Uid{7});
        const std::optional<QByteArray> xml = XmlPlist::write(dict);
        QVERIFY(xml);
        QString reason;
        const std::optional<PlistValue> back = XmlPlist::read(*xml, &reason);
        // On failure the message carries the reason and the written document.
        QVERIFY2(back, qPrintable(reason + '\n' + *xml));
        QVERIFY2(sameBits(back->member(u"real")->toReal(), real), xml->constData());
        QVERIFY2(sameBits(back->member(u"date")->toDate(), date), xml->constData());
        QCOMPARE(back->member(u"text")->toString(), text);
        QCOMPARE(back->member(text)->toInteger(), std::numeric_limits<qint64>::min());
        QCOMPARE(back->member(u"uid")->toUid(), 7u);
    }

    void foreignSpellings_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("text");
        QTest::newRow("CDATA and entities") << QByteArray("<string><![CDATA[a<b]]>&amp;&#x263A;</string>") << "a<b&☺";
        QTest::newRow("Base64 over lines") << QByteArray("<data>\n\tS8O8\n\tY2hl\n</data>") << "Küche";
        // A repeated key keeps its first value.
        QTest::newRow("key given twice") << QByteArray("<dict><key>k</key><string>first</string><key>k</key>"
                                                       "<string>last</string></dict>")
                                         << "first";
        // Spaces around the number and a leading plus are accepted.
        QTest::newRow("signed integer") << QByteArray("<integer> +42 </integer>") << "42";
        QTest::newRow("infinity") << QByteArray("<real>+infinity</real>") << "inf";
        QTest::newRow("reference") << QByteArray("<dict><key>CF$UID</key><integer>3</integer></dict>") << "@3";
        // A lone surrogate, given as a reference or as UTF-8 bytes, becomes U+FFFD instead of
        // failing the read; a high and low pair, given either way, joins into one character.
        QTest::newRow("lone surrogate reference") << QByteArray("<string>a&#xD800;b</string>") << "a\ufffdb";
        QTest::newRow("surrogate in UTF-8") << QByteArray("<string>a\xed\xa0\x80"
                                                          "b</string>")
                                            << "a\ufffdb";
        QTest::newRow("pair of surrogate references")
            << QByteArray("<dict><key>k</key><string>&#xD83D;&#56481;</string></dict>") << "\U0001F4A1";
        QTest::newRow("pair in UTF-8 halves")
            << QByteArray("<string>\xed\xa0\xbd\xed\xb2\xa1</string>") << "\U0001F4A1";
        // In the wrong order neither half pairs, so each becomes its own U+FFFD.
        QTest::newRow("halves the wrong way round")
            << QByteArray("<string>&#xDC00;&#xD800;</string>") << "\ufffd\ufffd";
        // Inside CDATA a reference is plain text and is not resolved.
        QTest::newRow("reference inside CDATA stays text")
            << QByteArray("<string><![CDATA[&#xD800;]]></string>") << "&#xD800;";
    }
    void foreignSpellings() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, text);
        const PlistValue value = readOne(xml);
        QString seen;
        // Each row's expected value is text, so the read value is turned into text by kind: data
        // as UTF-8, a dictionary by its "k" member, numbers through QString::number, a Uid after
        // an "@", and anything else through toString.
        switch (value.type()) {
        case PlistValue::Type::Data:
            seen = QString::fromUtf8(value.toData());
            break;
        case PlistValue::Type::Dictionary:
            seen = value.member(u"k")->toString();
            break;
        case PlistValue::Type::Integer:
            seen = QString::number(value.toInteger());
            break;
        case PlistValue::Type::Real:
            seen = QString::number(value.toReal());
            break;
        case PlistValue::Type::Uid:
            seen = '@' + QString::number(value.toUid());
            break;
        default:
            seen = value.toString();
        }
        QCOMPARE(seen, text);
    }

    void damagedDocumentsReadAsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The explicit length 20 keeps the NUL, which would otherwise end the literal.
        QTest::newRow("NUL byte") << document(QByteArray("<string>a\0b</string>", 20)) << "Unexpected";
        QTest::newRow("NUL reference") << document("<string>a&#0;b</string>") << "Invalid character";
        QTest::newRow("no plist element") << QByteArray("<dict/>") << "<plist> belongs";
        QTest::newRow("unknown element") << document("<set/>") << "unknown element <set>";
        QTest::newRow("value without key") << document("<dict><string>x</string></dict>") << "key belongs";
        QTest::newRow("key without value") << document("<dict><key>x</key></dict>") << "without its value";
        QTest::newRow("two values") << document("<true/><false/>") << "more than one value";
        QTest::newRow("text between values") << document("<array>x<true/></array>") << "text outside";
        // With an empty phrase, contains holds for any reason, so only that some reason was given
        // is checked.
        QTest::newRow("element inside a string") << document("<string>a<b/></string>") << "";
        QTest::newRow("integer beyond 64 bits")
            << document("<integer>9223372036854775808</integer>") << "no 64-bit number";
        QTest::newRow("real beyond a double") << document("<real>1e999</real>") << "no number";
        QTest::newRow("month 13") << document("<date>2100-13-01T00:00:00Z</date>") << "no calendar date";
        QTest::newRow("date without zone") << document("<date>2100-01-01T00:00:00</date>") << "no calendar date";
        QTest::newRow("bad Base64") << document("<data>a$b=</data>") << "no Base64";
        QTest::newRow("Boolean with content") << document("<true>yes</true>") << "Boolean";
        // One level past the limit; nesting512DeepIsRead reads one level fewer.
        QTest::newRow("nested 513 deep") << document(QByteArray("<array>").repeated(513) +
                                                     QByteArray("</array>").repeated(513))
                                         << "nested more than 512 deep";
        // 60000 levels must give the same reason as 513 and no other failure.
        QTest::newRow("nested 60000 deep")
            << document(QByteArray("<array>").repeated(60000) + QByteArray("</array>").repeated(60000))
            << "nested more than 512 deep";
    }
    void damagedDocumentsReadAsNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!XmlPlist::read(bytes, &why));
        // The reason must be filled in and contain the row's phrase.
        QVERIFY2(!why.isEmpty() && why.contains(reason), qPrintable(why));
    }

    // Qt's reader takes time in the square of a tag's attributes and of what a document type
    // declares. A property list needs neither: beyond a few attributes a tag, or with declarations,
    // the document is refused before Qt reads it; what only looks like more stays readable.
    void markupBeyondAPropertyList_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // empty when the document reads
        // Builds a plist tag with count empty attributes around a single true element; 16 is the
        // most that reads, and 17 is refused.
        const auto attributes = [](int count) {
            QByteArray tag = "<plist";
            for (int i = 0; i < count; ++i)
                tag += " a" + QByteArray::number(i) + "=\"\"";
            return tag + "><true/></plist>";
        };
        // Equals signs placed where they start no attribute, showing that only real attributes
        // count toward the limit.
        const QByteArray equals = QByteArray("=").repeated(20);
        QTest::newRow("16 attributes") << attributes(16) << "";
        QTest::newRow("17 attributes") << attributes(17) << "a tag with more than 16 attributes";
        QTest::newRow("'=' and '>' quoted in an attribute")
            << "<plist version=\"1.0\" note='" + QByteArray("=>").repeated(20) + "'><true/></plist>"
            << "";
        QTest::newRow("'=' in text, comments, CDATA and instructions")
            << "<?note " + equals + "?><!-- " + equals + " --><plist version=\"1.0\"><string>" + equals + "<![CDATA[" +
                   equals + "]]></string></plist>"
            << "";
        // A document type that only names its definition, with no declarations of its own, reads
        // with no refusal.
        QTest::newRow("document type naming its definition")
            << QByteArray("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"file:[1].dtd\">"
                          "<plist version=\"1.0\"><true/></plist>")
            << "";
        QTest::newRow("document type declaring an entity")
            << QByteArray("<!DOCTYPE plist [<!ENTITY e \"text\">]><plist><string>&e;</string></plist>")
            << "a document type with declarations of its own";
        QTest::newRow("document type declaring attributes")
            << QByteArray("<!DOCTYPE plist [<!ATTLIST true a CDATA \"v\">]><plist><true/></plist>")
            << "a document type with declarations of its own";
    }
    void markupBeyondAPropertyList() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QString why;
        const std::optional<PlistValue> read = XmlPlist::read(bytes, &why);
        // The whole refusal text is compared, and an empty refusal must come with a value.
        QCOMPARE(why, refusal);
        QCOMPARE(read.has_value(), refusal.isEmpty());
    }

    // 512 is the deepest nesting read, one below the refused rows of
    // damagedDocumentsReadAsNothing.
    void nesting512DeepIsRead() {
        QVERIFY(XmlPlist::read(document(QByteArray("<array>").repeated(512) + QByteArray("</array>").repeated(512))));
    }

    void valuesWithoutExactFormAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PlistValue>("value");
        QTest::addColumn<QString>("reason");
        const PlistValue epoch(PlistValue::Date{0.0});
        // XML 1.0 allows NUL, surrogates and U+FFFF in no form, not even as references, so such a
        // key is refused and the reason names the code point.
        QTest::newRow("NUL in a key") << QString::fromUtf8("a\0b", 3) << epoch << "U+0000";
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << epoch << "U+D800";
        QTest::newRow("U+FFFF") << QString(QChar(0xffff)) << epoch << "U+FFFF";
        QTest::newRow("date of 1e300 seconds") << "k" << PlistValue(PlistValue::Date{1e300}) << "date outside";
        QTest::newRow("date that is no number") << "k" << PlistValue(PlistValue::Date{std::nan("")}) << "date outside";
        // A date whose text would not read back to the same bits is refused, not written
        // inexactly.
        QTest::newRow("date a hair before 2001")
            << "k" << PlistValue(PlistValue::Date{-2.8859909203423689e-306}) << "no exact text";
        // A CF$UID key with an integer would read back as a Uid, as the "reference" row of
        // foreignSpellings shows, so it is refused.
        QTest::newRow("reference lookalike") << "CF$UID" << PlistValue(qint64(1)) << "read back as a reference";
        // A NaN with a sign or payload bits would not come back bit for bit, unlike the NaN of
        // valuesComeBackExactly.
        QTest::newRow("NaN with every payload bit set")
            << "k" << PlistValue(std::bit_cast<double>(quint64(0xffffffffffffffff))) << "NaN with a sign or payload";
        QTest::newRow("NaN with its sign bit set")
            << "k" << PlistValue(std::bit_cast<double>(quint64(0xfff8000000000000))) << "NaN with a sign or payload";
        QTest::newRow("signalling NaN") << "k" << PlistValue(std::bit_cast<double>(quint64(0x7ff0000000000001)))
                                        << "NaN with a sign or payload";
    }
    void valuesWithoutExactFormAreRefused() {
        QFETCH(QString, key);
        QFETCH(PlistValue, value);
        QFETCH(QString, reason);
        // The value sits two dictionaries deep, so a refusal must reach the caller from a nested
        // level.
        PlistValue inner;
        inner.insert(key, value);
        PlistValue root;
        root.insert("inner", std::move(inner));
        QString why;
        QVERIFY(!XmlPlist::write(root, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
};

// Runs without a GUI application, since nothing here needs one.
QTEST_GUILESS_MAIN(TestXmlPlist)
#include "tst_xmlplist.moc"
