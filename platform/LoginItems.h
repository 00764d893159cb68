#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Whether the application starts when the user logs in: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/lumetta.desktop (~/.config/autostart by default), the place every
// Linux desktop reads at login. The entry is watched, so changes made outside the application
// (a desktop's startup settings, a file manager) are reported too.
class LoginItems : public QObject {
    Q_OBJECT
public:
    // The entry's place is taken from the environment now.
    explicit LoginItems(QObject* parent = nullptr);

    QString entryPath() const { return m_entryPath; }

    // Whether the entry is there (a regular file of at most 64 KiB) and enabled (not Hidden, not
    // switched off for GNOME) with a command.
    bool containsApplication() const;
    // Writes the entry starting the installed program, whichever copy asks (atomically, replacing
    // any earlier one); false when it cannot be written.
    bool addApplication();
    // Removes the entry; true when it is gone afterwards.
    bool removeApplication();

    // The Exec value of a desktop entry that runs `program`, quoted and escaped as the desktop-entry
    // format wants when the path holds blanks or characters a shell would read.
    static QString execValue(const QString& program);

signals:
    // The entry appeared, changed or went away, whoever did it.
    void changed();

private:
    void watch();

    QString m_entryPath;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // one signal for the several file events one change makes
};
