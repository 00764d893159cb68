#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InterfaceLoader;
class QWidget;

// A window loaded from the interface file of a given name the first time it is asked for, with the
// controller that holds its outlets and answers its actions. While its window is open the
// controller keeps itself alive, so a window stays on the screen when its opener lets go of the
// controller; once closed it lives as long as someone holds it. Controllers live in shared
// pointers (each class makes its own).
class WindowController : public QObject, public std::enable_shared_from_this<WindowController> {
    Q_OBJECT
public:
    ~WindowController() override;

    QString windowNibName() const { return m_windowNibName; }
    // Loads the interface file on first use, binds the outlets, then runs awakeFromNib() once.
    // Null when the file or one of its outlets is missing (logged): such a window never shows.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Makes the window key and orders it front, loading it first when needed.
    void showWindow();
    void close();

protected:
    explicit WindowController(QString windowNibName);

    // Finds the outlets and connects the actions; the loader records every outlet it lacks.
    virtual void bindOutlets(InterfaceLoader& loader) = 0;
    virtual void awakeFromNib() {}
    // The window is closing, by the user or by close().
    virtual void windowWillClose() {}

    // For work that must still run after the window closed: holding this keeps the controller and
    // its window's fields alive.
    std::shared_ptr<WindowController> keepAlive() { return shared_from_this(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_windowNibName;
    std::unique_ptr<QWidget> m_window;
    bool m_loadFailed = false;
    std::shared_ptr<WindowController> m_keptWhileOpen;
};
