/*
 * Checks localized, which looks an English text up in the installed translators under the
 * "Strings" context and otherwise returns the English unchanged. One test runs with no translator
 * installed. The other installs StringsTable and expects its entry for one key and the English for
 * a key the table lacks.
 */
#include "platform/Localized.h"

#include <QTranslator>
#include <QtTest>

namespace {

// A "Strings" table with one entry, and a second table that must not be used.
class StringsTable : public QTranslator {
public:
    // Answers only for "Quit". Under the "Strings" context it gives the translation, and under any
    // other context it gives a text that would fail the comparison. The empty result for other
    // keys leaves the English in place, as the "Create Group" check shows.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QByteArray(sourceText) != "Quit")
            return {};
        if (QByteArray(context) == "Strings")
            return QStringLiteral("Beenden");
        return QStringLiteral("wrong table");
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class LocalizedTest : public QObject {
    Q_OBJECT
private slots:
    void englishWithoutTable_data();
    void englishWithoutTable();
    void tableEntryWinsAndMissingKeyStaysEnglish();
};

void LocalizedTest::englishWithoutTable_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Preferences...";
    QTest::newRow("check mark") << "✓Off";
    QTest::newRow("blanks") << "        Hex Color Value      ";
}

void LocalizedTest::englishWithoutTable() {
    QFETCH(QString, text);
    // The text is passed as UTF-8 bytes, so the check mark survives only if localized decodes its
    // argument as UTF-8. The blanks at both ends must survive as well.
    QCOMPARE(localized(text.toUtf8().constData()), text);
}

void LocalizedTest::tableEntryWinsAndMissingKeyStaysEnglish() {
    StringsTable table;
    QCoreApplication::installTranslator(&table);
    // The table's entry is used when one exists.
    QCOMPARE(localized("Quit"), "Beenden");
    QCOMPARE(localized("Create Group"), "Create Group");
    QCoreApplication::removeTranslator(&table);
}

QTEST_MAIN(LocalizedTest)
#include "tst_localized.moc"
