#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Loads the interface file ":/ui/NAME.ui" and finds its outlets by object name.
// Windows other than the root are QDialog children of the root (a QDialog with a
// parent is a window of its own) or widgets with the dynamic Boolean property
// "separateWindow" set, which the loader turns into windows.
// Besides Qt's widgets, a file may hold a ColorWell (a custom widget extending
// QAbstractButton).
// Failures never throw: they are logged and kept in errors(), each naming the
// file and, for outlets, the object and the class asked for.
class InterfaceLoader {
public:
    explicit InterfaceLoader(QString name);

    // The root widget, owned by parent (or by the caller when parent is null),
    // or null when the file is missing or unreadable.
    QWidget* load(QWidget* parent = nullptr);

    // The object of that name and class under the root, or null with an error.
    template <class T> T* outlet(const QString& objectName) {
        T* found = m_root ? m_root->findChild<T*>(objectName) : nullptr;
        if (!found && m_root && qobject_cast<T*>(m_root) && m_root->objectName() == objectName)
            found = qobject_cast<T*>(m_root);
        if (!found)
            missingOutlet(objectName, T::staticMetaObject.className());
        return found;
    }

    QString fileName() const { return m_name + QStringLiteral(".ui"); }
    QWidget* root() const { return m_root; }
    bool hasErrors() const { return !m_errors.isEmpty(); }
    QStringList errors() const { return m_errors; }

private:
    void missingOutlet(const QString& objectName, const char* className);
    void fail(const QString& error);

    QString m_name;
    QWidget* m_root = nullptr;
    QStringList m_errors;
};
