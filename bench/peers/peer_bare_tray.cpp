// The peer of the launch figures: a bare Qt Widgets program that only shows a tray icon with a
// one-entry menu. Prints "ready" once the icon is shown and the event loop runs.
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkYellow);
    QSystemTrayIcon icon{QIcon(pixmap)};
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    icon.setContextMenu(&menu);
    icon.show();
    QTimer::singleShot(0, [] { QTextStream(stdout) << "ready" << Qt::endl; });
    return app.exec();
}
