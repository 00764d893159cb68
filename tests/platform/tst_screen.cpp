#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

// The pointer, the modifier keys and the pixel under a point, from the desktop (the offscreen
// platform here, and a real X server in the _x11 run) and from the stand-ins tests use.
class TestScreen : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void capturedPixelIsBlueGreenRedAlpha_data();
    void capturedPixelIsBlueGreenRedAlpha();
    void pointerFollowsTheCursor();
    void pointOnNoScreenCapturesNothing();
    void everyMonitorShowsItsOwnPixels();
    void modifierKeysGiveTheirFlags_data();
    void modifierKeysGiveTheirFlags();
    void standInsAnswerInPlaceOfTheDesktop();

private:
    // A window showing `colour` at a known place on `screen`, the main one by default.
    std::unique_ptr<QWidget> swatch(const QColor& color, const QScreen* screen = nullptr);
};

void TestScreen::cleanup() {
    Screen::setPointerLocationForTests(std::nullopt);
    Screen::setModifierFlagsForTests(std::nullopt);
    Screen::setCaptureForTests({});
}

std::unique_ptr<QWidget> TestScreen::swatch(const QColor& color, const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color);
    window->setPalette(palette);
    window->setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 60), QSize(80, 50)));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestScreen::capturedPixelIsBlueGreenRedAlpha_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("distinct components") << QColor(0x30, 0x20, 0x10) << QByteArray("\x10\x20\x30\xff", 4);
    QTest::newRow("white") << QColor(Qt::white) << QByteArray("\xff\xff\xff\xff", 4);
    QTest::newRow("black") << QColor(Qt::black) << QByteArray("\x00\x00\x00\xff", 4);
}

void TestScreen::capturedPixelIsBlueGreenRedAlpha() {
    QFETCH(QColor, color);
    QFETCH(QByteArray, bytes);
    const auto window = swatch(color);
    QVERIFY(window);
    const QPoint inside = window->geometry().center();
    QTRY_COMPARE(Screen::capturePixel(inside), bytes);
}

void TestScreen::pointerFollowsTheCursor() {
    const QPoint target = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(123, 45);
    QCursor::setPos(target);
    QTRY_COMPARE(Screen::pointerLocation(), target);
}

void TestScreen::pointOnNoScreenCapturesNothing() {
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    QCOMPARE(Screen::capturePixel(desktop.bottomRight() + QPoint(500, 500)), QByteArray());
}

// On a desktop of monitors side by side, each shows its own windows, also those whose top left is not
// the desktop's. The X server of the _x11 run is split so (scripts/xvfb-run-tray), and Qt must see
// every monitor as a screen.
void TestScreen::everyMonitorShowsItsOwnPixels() {
    const int monitors = qEnvironmentVariableIntValue("LUMETTA_XVFB_MONITORS");
    if (monitors < 2)
        QSKIP("the desktop is one monitor here");
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), monitors);
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < monitors; ++i) {
        windows.push_back(swatch(colors[i % colors.size()], screens[i]));
        QVERIFY(windows.back());
        QCOMPARE(QGuiApplication::screenAt(windows.back()->geometry().center()), screens[i]);
    }
    for (int i = 0; i < monitors; ++i) {
        const QColor color = colors[i % colors.size()];
        const char bytes[] = {char(color.blue()), char(color.green()), char(color.red()), char(0xff)};
        QTRY_COMPARE(Screen::capturePixel(windows[i]->geometry().center()), QByteArray(bytes, sizeof bytes));
    }
}

void TestScreen::modifierKeysGiveTheirFlags_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyName"); // as xdotool names it
    QTest::addColumn<quint64>("flags");
    QTest::newRow("Alt is Option") << Qt::Key_Alt << Qt::KeyboardModifiers(Qt::AltModifier) << "alt"
                                   << quint64(0x80000);
    QTest::newRow("Shift") << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::ShiftModifier) << "shift" << quint64(0x20000);
    QTest::newRow("Control") << Qt::Key_Control << Qt::KeyboardModifiers(Qt::ControlModifier) << "ctrl"
                             << quint64(0x40000);
}

// Offscreen, the modifier state comes from the key events the test sends; on X11 from the server,
// where xdotool holds the key down.
void TestScreen::modifierKeysGiveTheirFlags() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyName);
    QFETCH(quint64, flags);
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!offscreen && xdotool.isEmpty())
        QSKIP("xdotool is not installed");
    const auto window = swatch(Qt::gray);
    QVERIFY(window);
    QCOMPARE(Screen::modifierFlags(), quint64(0));
    if (offscreen)
        QTest::keyPress(window->windowHandle(), key, modifiers);
    else
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("keydown"), keyName}), 0);
    QCOMPARE(Screen::modifierFlags(), flags);
    if (offscreen)
        QTest::keyRelease(window->windowHandle(), key, Qt::NoModifier);
    else
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("keyup"), keyName}), 0);
    QCOMPARE(Screen::modifierFlags(), quint64(0));
}

void TestScreen::standInsAnswerInPlaceOfTheDesktop() {
    QList<QPoint> captured;
    Screen::setPointerLocationForTests(QPoint(7, 9));
    Screen::setModifierFlagsForTests(Screen::AlternateKeyMask);
    Screen::setCaptureForTests([&](const QPoint& point) {
        captured.append(point);
        return QByteArray("\x10\x20\x30\xff", 4);
    });
    QCOMPARE(Screen::pointerLocation(), QPoint(7, 9));
    QCOMPARE(Screen::modifierFlags(), quint64(0x80000));
    QCOMPARE(Screen::capturePixel(QPoint(7, 9)), QByteArray("\x10\x20\x30\xff", 4));
    QCOMPARE(captured, QList<QPoint>{QPoint(7, 9)});

    // An empty capture stands for a desktop that forbids reading the screen.
    Screen::setCaptureForTests([](const QPoint&) { return QByteArray(); });
    QCOMPARE(Screen::capturePixel(QPoint(7, 9)), QByteArray());
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
