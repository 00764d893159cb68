/*
 * Loads interface files by name through InterfaceLoader and checks that named outlets come back
 * with the right class, parent and window status. It also checks that every failure is recorded in
 * errors() and logged as a warning. load() returns the root widget, which each test owns through a
 * unique_ptr, and outlet<T>() looks widgets up after that. A missing or mistyped outlet returns
 * null and adds an error; it does not make load fail.
 */
#include "platform/InterfaceLoader.h"

#include "platform/ColorWell.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestInterfaceLoader : public QObject {
    Q_OBJECT
private slots:
    void outletsAndWindowsByName();
    void missingOutletNamesFileOutletAndClass_data();
    void missingOutletNamesFileOutletAndClass();
    void unusableFileIsAnError_data();
    void unusableFileIsAnError();
    void mainInterfaceHasItsWindow();
};

void TestInterfaceLoader::outletsAndWindowsByName() {
    InterfaceLoader loader("LoaderFixture");
    // The caller owns the root, so windows parented to it are deleted along with it.
    std::unique_ptr<QWidget> root(loader.load());
    QVERIFY(root);
    QCOMPARE(loader.outlet<QWidget>("preferences"), root.get());
    QCOMPARE(loader.outlet<QLabel>("hostLabel")->text(), "None");

    auto* sheet = loader.outlet<QDialog>("sheet");
    QVERIFY(sheet && sheet->isWindow());
    // The sheet is a window of its own yet still a child of the root, so deleting the root frees
    // it too.
    QCOMPARE(sheet->parentWidget(), root.get());
    QVERIFY(loader.outlet<QPushButton>("saveButton"));
    // Our own controls come from interface files too, with the properties the file gives them.
    auto* well = loader.outlet<ColorWell>("well");
    QVERIFY(well);
    // The well sits inside the sheet, not directly under the root.
    QCOMPARE(well->parentWidget(), sheet);
    QCOMPARE(well->toolTip(), "Lamp colour");

    // Marked as a window of its own: a separate window that the root still owns.
    auto* logWindow = loader.outlet<QWidget>("logWindow");
    QVERIFY(logWindow && logWindow->isWindow());
    QCOMPARE(logWindow->parentWidget(), root.get());
    QVERIFY(loader.outlet<QPlainTextEdit>("logText"));
    // Every lookup above succeeded, so no error was recorded.
    QVERIFY(!loader.hasErrors());
}

void TestInterfaceLoader::missingOutletNamesFileOutletAndClass_data() {
    QTest::addColumn<QString>("outlet");
    QTest::addColumn<QString>("error");
    // An absent name and a name bound to a widget of another class give the same message, naming
    // the file, the outlet and the class that was asked for.
    QTest::newRow("absent") << "discoverySheet"
                            << "LoaderFixture.ui: no outlet 'discoverySheet' of class QLabel";
    QTest::newRow("other class") << "saveButton"
                                 << "LoaderFixture.ui: no outlet 'saveButton' of class QLabel";
}

void TestInterfaceLoader::missingOutletNamesFileOutletAndClass() {
    QFETCH(QString, outlet);
    QFETCH(QString, error);
    InterfaceLoader loader("LoaderFixture");
    std::unique_ptr<QWidget> root(loader.load());
    // The expected warning must be registered before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, error.toUtf8());
    QCOMPARE(loader.outlet<QLabel>(outlet), nullptr);
    // Exactly one error, with the same text as the warning.
    QCOMPARE(loader.errors(), QStringList{error});
}

void TestInterfaceLoader::unusableFileIsAnError_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("missing") << "NoSuchInterface"
                             << "NoSuchInterface.ui: no such interface file";
    QTest::newRow("not an interface file") << "Broken"
                                           << "Broken.ui: cannot be loaded";
}

void TestInterfaceLoader::unusableFileIsAnError() {
    QFETCH(QString, name);
    QFETCH(QString, errorStart);
    InterfaceLoader loader(name);
    // Only the start of the message is fixed, so the escaped prefix is anchored in a regular
    // expression and any further detail still matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(errorStart)));
    QCOMPARE(loader.load(), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no outlet 'window'"));
    // Outlet lookups still work after a failed load; each one returns null and adds a further
    // error.
    QCOMPARE(loader.outlet<QWidget>("window"), nullptr);
    // Two errors: one from load and one from the lookup.
    QCOMPARE(loader.errors().size(), 2);
    QVERIFY(loader.errors().first().startsWith(errorStart));
}

void TestInterfaceLoader::mainInterfaceHasItsWindow() {
    InterfaceLoader loader("MainMenu");
    std::unique_ptr<QWidget> root(loader.load());
    auto* window = loader.outlet<QWidget>("window");
    QVERIFY(window && window->isWindow());
    QCOMPARE(window->windowTitle(), "Lumetta");
}

QTEST_MAIN(TestInterfaceLoader)
#include "tst_interfaceloader.moc"
