#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// One running copy of the program on one user's files: every copy writes the settings and archives
// whole from what it holds, so a second one would undo the first one's changes. Every copy takes
// an flock on a lock file in the data folder, beside the archives, whatever bus or runtime folder
// it has. A later copy that finds the lock held asks the running copy over the session bus to show
// itself (Activate on /org/lumetta/lumetta, the name org.lumetta.lumetta) and ends; without a bus,
// or from another session, it cannot reach it and only says so. The copy that holds the lock owns
// the name where it is free; a copy of other files may hold it, and is then asked nothing. The lock
// and the name are held until this object goes.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lumetta.lumetta")
public:
    enum class Claim {
        // This copy is the one that runs.
        Claimed,
        // Another copy runs and has been asked to show itself.
        AskedRunningCopy,
        // Another copy holds the lock and is not on this bus: another session, or no bus at all.
        RunningElsewhere,
        // Another copy holds the lock and owns the name but did not answer.
        RunningCopySilent,
        // The lock file cannot be opened or locked: nothing keeps a second copy out.
        Unguarded,
    };
    Q_ENUM(Claim)

    // Locks in dataFolder (made 0700 when missing) and offers itself on bus when that is connected.
    SingleInstance(QDBusConnection bus, QString dataFolder);
    ~SingleInstance() override;

    // The session's bus: the one that DBUS_SESSION_BUS_ADDRESS names or, without it, the one at
    // $XDG_RUNTIME_DIR/bus; never a bus that libdbus would start for the X display (autolaunch),
    // which a copy on another display, or one started after that bus ended, would not share. The
    // lock goes into the data folder the archives are kept in ($XDG_DATA_HOME/Lumetta).
    static std::unique_ptr<SingleInstance> forSession();

    Claim claim();

    // The line a copy leaves on standard error after its claim; empty when it has nothing to say.
    QString notice(Claim claim) const;
    // The status a copy ends with after its claim; nothing when it goes on.
    static std::optional<int> exitStatus(Claim claim);

public slots:
    // A later copy's request over the bus (named as D-Bus names methods).
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();

private:
    enum class Lock { Taken, Held, Failed };
    enum class Answer { Answered, NoOwner, Silent };

    QString lockPath() const;
    Lock takeLock();
    void offerActivation();
    Answer askRunningCopy();

    QDBusConnection m_bus;
    QString m_dataFolder;
    bool m_ownsName = false;
    int m_lockDescriptor = -1;
    // What failed with the lock file, for the notice.
    QString m_lockFailure;
};
