#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModeController;

// Keeps the status menu that a user opens up to date with what happened since it was built: the
// stores, the modes and the stored bridge it was built from, and the lamps once the bridge has
// answered our writes. A menu that is behind is built again while it is closed, once the writes
// have been quiet for a moment, or at the latest just before it opens; an open menu is never
// replaced, since its closing brings a new one anyway.
class MenuFreshness : public QObject {
    Q_OBJECT
public:
    // `rebuild` makes a new status menu and reports it with menuRebuilt(); `menuIsOpen` tells
    // whether the current one is open.
    MenuFreshness(const ModeController& modes, std::function<void()> rebuild, std::function<bool()> menuIsOpen);

    // Every rebuild, whoever asked for it: the new menu shows what there is now.
    void menuRebuilt();
    // Just before the menu opens.
    void menuWillOpen();

    // How long the writes stay quiet before the lamps are read again: a dragged control sends
    // one after the other.
    static constexpr int quietMilliseconds = 200;

private:
    // What a menu shows that does not come from its own reads.
    struct Inputs {
        QString host;
        QString username;
        bool randomizing = false;
        bool loopmode = false;
        QList<const void*> items;
        QStringList names;
        QList<QStringList> lampArrays;
        bool operator==(const Inputs&) const = default;
    };
    Inputs currentInputs() const;
    void exchangeEnded(const QByteArray& method);
    void rebuildWhileClosed();

    const ModeController& m_modes;
    std::function<void()> m_rebuild;
    std::function<bool()> m_menuIsOpen;
    Inputs m_builtFrom;
    // A write ended after the menu's lamp read was sent.
    bool m_lampsChanged = false;
    QTimer m_quiet;
};
