#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// What the application tells the object made from its main interface file.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    virtual void applicationDidBecomeActive() {}
};

// The running application over QApplication: its main routine, the main
// interface file "MainMenu" with its window, activation and termination.
class Application : public QObject {
    Q_OBJECT
public:
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;

    // The process entry: makes the QApplication (asking for X11 on a Wayland
    // session that has DISPLAY), ends at once when a copy of the program runs on
    // the same files already (SingleInstance: a running copy on the same bus is asked
    // to show itself, its delegate hears applicationDidBecomeActive), else loads the main
    // interface file, makes the delegate with makeDelegate, sends it
    // applicationDidFinishLaunching from the event loop and runs the loop until
    // terminate(). Returns the loop's exit code.
    static int main(int argc, char** argv, const DelegateFactory& makeDelegate);

    // The one instance, made on first use over the running QApplication.
    static Application& shared();

    ApplicationDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(std::unique_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // Loads "MainMenu" and keeps its outlet "window"; false (logged) when either is missing.
    bool loadMainInterface();
    // The main interface file's window, or null before it was loaded.
    QWidget* window() const { return m_window; }

    // Raises and focuses our frontmost window. Without ignoring other
    // applications it does so only while we are the active application already.
    void activateIgnoringOtherApps(bool ignoring);
    bool isActive() const;
    // Ends the event loop; main() then returns 0.
    void terminate();

    // Shows window, raises it and gives it the keyboard (make key and order front).
    static void orderFront(QWidget* window);
    // Puts window on every desktop where the desktop offers it (X11: _NET_WM_DESKTOP
    // 0xFFFFFFFF); elsewhere it stays on the current one and this returns false.
    static bool setJoinsAllSpaces(QWidget* window);

signals:
    void didBecomeActive();

private:
    Application();
    void stateChanged(Qt::ApplicationState state);
    void anotherCopyStarted();
    QWidget* frontmostWindow() const;
    void tearDown();

    std::unique_ptr<ApplicationDelegate> m_delegate;
    QWidget* m_window = nullptr;
    std::unique_ptr<QWidget> m_mainInterface;
    QPointer<QWidget> m_frontmost;
    Qt::ApplicationState m_state = Qt::ApplicationInactive;
};
