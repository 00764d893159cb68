#include "platform/WindowController.h"

#include "platform/Application.h"
#include "platform/InterfaceLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WindowController::WindowController(QString windowNibName) : m_windowNibName(std::move(windowNibName)) {}

WindowController::~WindowController() {
    if (m_window)
        m_window->removeEventFilter(this);
}

QWidget* WindowController::window() {
    if (m_window || m_loadFailed)
        return m_window.get();
    InterfaceLoader loader(m_windowNibName);
    std::unique_ptr<QWidget> window(loader.load());
    if (window)
        bindOutlets(loader);
    if (!window || loader.hasErrors()) {
        // The outlets point into the window that goes now; nothing reaches them, since no window shows.
        m_loadFailed = true;
        return nullptr;
    }
    m_window = std::move(window);
    m_window->installEventFilter(this);
    awakeFromNib();
    return m_window.get();
}

void WindowController::showWindow() {
    QWidget* shown = window();
    if (!shown)
        return;
    m_keptWhileOpen = shared_from_this();
    Application::orderFront(shown);
}

void WindowController::close() {
    if (m_window)
        m_window->close();
}

bool WindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        windowWillClose();
        // Let go from the event loop: this hold may be the last, and the window is still inside
        // its own close event.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [kept = std::move(m_keptWhileOpen)] {}, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
