#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// One running copy of the program per user session: every copy writes the settings and archives
// whole from what it holds, so a second one would undo the first one's changes. The first copy
// owns the name org.lumetta.lumetta on the session bus; a later one finds it taken, asks the owner
// to show itself (Activate on /org/lumetta/lumetta) and ends. Without a session bus a lock file in
// the runtime folder keeps the later copy out, though it cannot reach the first. The name or the
// lock is held until this object goes.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lumetta.lumetta")
public:
    enum class Claim {
        // This copy is the one that runs.
        Claimed,
        // Another copy runs and has been asked to show itself.
        AskedRunningCopy,
        // Another copy holds the lock; without a bus it cannot be asked anything.
        LockedByRunningCopy,
        // Another copy owns the name but did not answer.
        RunningCopySilent,
        // Neither a bus nor a runtime folder to lock in: nothing keeps a second copy out.
        Unguarded,
    };
    Q_ENUM(Claim)

    // Guards with the name on bus when it is connected, else with a lock in runtimeFolder unless
    // that is empty.
    SingleInstance(QDBusConnection bus, QString runtimeFolder);
    ~SingleInstance() override;

    // The session's guard: the bus that DBUS_SESSION_BUS_ADDRESS names or, without it, the one at
    // $XDG_RUNTIME_DIR/bus; never a bus that libdbus would start for the X display (autolaunch),
    // which a copy on another display, or one started after that bus ended, would not share. The
    // lock goes into XDG_RUNTIME_DIR, or where that is missing or unfit into the folder Qt puts in
    // its place (/tmp/runtime-USER), since those copies would still share their files.
    static std::unique_ptr<SingleInstance> forSession();

    Claim claim();

    // The line a copy leaves on standard error after its claim; empty when it has nothing to say.
    static QString notice(Claim claim);
    // The status a copy ends with after its claim; nothing when it goes on.
    static std::optional<int> exitStatus(Claim claim);

public slots:
    // A later copy's request over the bus (named as D-Bus names methods).
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();

private:
    Claim claimName();
    Claim claimLock();

    QDBusConnection m_bus;
    QString m_runtimeFolder;
    bool m_ownsName = false;
    int m_lockDescriptor = -1;
};
