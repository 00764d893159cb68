#include "platform/Application.h"

#include "platform/InterfaceLoader.h"
#include "platform/SingleInstance.h"
#include "platform/X11Desktop.h"

#include <QApplication>
#include <QEvent>
#include <QtDebug>

#include <cstdio>

namespace {

// Sampling the screen and a free-standing pop-up under the tray icon need X11,
// so a Wayland session with XWayland gets the xcb platform.
void preferX11OnWayland() {
    const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (wayland && qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Takes every posted call as it is delivered and counts it, so that it is deleted without running.
class PostedCallDrain : public QObject {
public:
    PostedCallDrain() { QCoreApplication::instance()->installEventFilter(this); }

    // Deleting a call may destroy what it holds, whose destructor may post another call: the
    // calls go round by round until a round finds none.
    void drain() {
        do {
            m_taken = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        } while (m_taken > 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++m_taken;
        return true;
    }

private:
    int m_taken = 0;
};

// The status to end with when another copy runs on these files already; says why on standard error.
std::optional<int> claimFiles(SingleInstance& oneCopy) {
    const SingleInstance::Claim claim = oneCopy.claim();
    if (const QString notice = oneCopy.notice(claim); !notice.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(notice));
    return SingleInstance::exitStatus(claim);
}

} // namespace

int Application::main(int argc, char** argv, const DelegateFactory& makeDelegate) {
    preferX11OnWayland();
    QApplication qApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetta"));
    QApplication::setApplicationVersion(QStringLiteral(LUMETTA_VERSION));
    // Ties the windows to the installed launcher entry, for the desktop's window list and icons.
    QGuiApplication::setDesktopFileName(QStringLiteral("lumetta"));
    // A tray application goes on when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    Application& application = shared();
    // Before anything reads the settings and archives that a copy running already would write over.
    const auto oneCopy = SingleInstance::forSession();
    if (const std::optional<int> status = claimFiles(*oneCopy))
        return *status;
    connect(oneCopy.get(), &SingleInstance::activationRequested, &application, &Application::anotherCopyStarted);
    application.loadMainInterface();
    application.setDelegate(makeDelegate());
    QMetaObject::invokeMethod(
        &application,
        [&application] {
            if (application.delegate())
                application.delegate()->applicationDidFinishLaunching();
        },
        Qt::QueuedConnection);
    const int exitCode = QApplication::exec();
    application.tearDown();
    return exitCode;
}

Application& Application::shared() {
    static Application* application = new Application;
    return *application;
}

Application::Application() : m_state(QGuiApplication::applicationState()) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Application::stateChanged);
}

bool Application::loadMainInterface() {
    InterfaceLoader loader(QStringLiteral("MainMenu"));
    m_mainInterface.reset(loader.load());
    m_window = loader.outlet<QWidget>(QStringLiteral("window"));
    return !loader.hasErrors();
}

void Application::activateIgnoringOtherApps(bool ignoring) {
    if (!ignoring && !isActive())
        return;
    if (QWidget* window = frontmostWindow()) {
        window->raise();
        window->activateWindow();
    }
}

bool Application::isActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void Application::terminate() {
    QCoreApplication::quit();
}

void Application::orderFront(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    shared().m_frontmost = window;
}

bool Application::setJoinsAllSpaces(QWidget* window) {
    return window && X11Desktop::putOnAllDesktops(window);
}

void Application::stateChanged(Qt::ApplicationState state) {
    const bool becameActive = state == Qt::ApplicationActive && m_state != Qt::ApplicationActive;
    m_state = state;
    if (!becameActive)
        return;
    emit didBecomeActive();
    if (m_delegate)
        m_delegate->applicationDidBecomeActive();
}

// A later copy has ended in favour of this one: answer as when the user comes back to it.
void Application::anotherCopyStarted() {
    if (m_delegate)
        m_delegate->applicationDidBecomeActive();
}

QWidget* Application::frontmostWindow() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (m_frontmost && m_frontmost->isVisible())
        return m_frontmost;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            return widget;
    }
    return nullptr;
}

// Widgets must go before the QApplication does.
void Application::tearDown() {
    m_delegate.reset();
    m_window = nullptr;
    m_mainInterface.reset();
    // The loop has ended with calls still posted, such as the releases of windows that Quit has
    // just closed, each holding its controller. The QApplication would delete them under its
    // post-event lock, which the destructor of a controller's widget takes again; they go now,
    // and so do those that their destruction posts.
    PostedCallDrain().drain();
}
