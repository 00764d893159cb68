/*
 * Keeps the status menu current by comparing a record of what it was built from with what there is
 * now. menuRebuilt takes that record and clears pending work; every ended exchange may start a
 * single-shot quiet timer, whose timeout rebuilds only a closed menu. menuWillOpen catches
 * anything still pending just before the menu shows. The rebuild callback must call menuRebuilt,
 * which stops the timer and takes the new record.
 */
#include "app/MenuFreshness.h"

#include "app/ModeController.h"
#include "bridge/ExchangeEndings.h"
#include "bridge/RZJSONConnection.h"
#include "model/RZLumettaGroupStore.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace {

// Every other method counts as a write, both here and in exchangeEnded.
const QByteArray readMethod = QByteArrayLiteral("GET");

// A single non-GET connection still active holds the quiet timer back.
bool writesRunning() {
    const auto& running = RZJSONConnection::activeConnections();
    return std::any_of(running.cbegin(), running.cend(),
                       [](const auto& connection) { return connection->request().method != readMethod; });
}

} // namespace

MenuFreshness::MenuFreshness(const ModeController& modes, std::function<void()> rebuild,
                             std::function<bool()> menuIsOpen)
    : m_modes(modes), m_rebuild(std::move(rebuild)), m_menuIsOpen(std::move(menuIsOpen)) {
    // Starting a running single-shot timer restarts it, so writes ending less than 200 ms apart
    // push the rebuild back until a dragged control stops.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMilliseconds);
    connect(&m_quiet, &QTimer::timeout, this, &MenuFreshness::rebuildWhileClosed);
    connect(&ExchangeEndings::shared(), &ExchangeEndings::exchangeEnded, this, &MenuFreshness::exchangeEnded);
}

void MenuFreshness::menuRebuilt() {
    m_quiet.stop();
    m_lampsChanged = false;
    m_builtFrom = currentInputs();
}

// A timer still running means a rebuild is owed; the rebuild stops it through menuRebuilt.
void MenuFreshness::menuWillOpen() {
    if (m_quiet.isActive() || m_builtFrom != currentInputs())
        m_rebuild();
}

// An exchange's completion may have changed a store (a new preset or group takes its snapshot) or a
// mode (a read without lamps ends the random mode); a write changes the lamps themselves.
void MenuFreshness::exchangeEnded(const QByteArray& method) {
    if (method != readMethod)
        m_lampsChanged = true;
    // The lamps are read once the last write is through, not between writes.
    if (writesRunning())
        return;
    if (m_lampsChanged || m_builtFrom != currentInputs())
        m_quiet.start();
}

void MenuFreshness::rebuildWhileClosed() {
    if (!m_menuIsOpen())
        m_rebuild();
}

// Item pointers tell a preset or group replaced by another of the same name; names and lamp lists
// tell edits. Only groups add lamp lists.
MenuFreshness::Inputs MenuFreshness::currentInputs() const {
    const auto& defaults = UserDefaults::standardUserDefaults();
    Inputs inputs{defaults.stringForKey(LumettaHostPrefKey),
                  defaults.stringForKey(LumettaAPIUsernamePrefKey),
                  m_modes.randomizing(),
                  m_modes.loopmode(),
                  {},
                  {},
                  {}};
    for (const auto& preset : RZLumettaPresetStore::sharedStore()->allPresets()) {
        inputs.items << preset.get();
        inputs.names << preset->name();
    }
    for (const auto& group : RZLumettaGroupStore::sharedStore()->allGroups()) {
        inputs.items << group.get();
        inputs.names << group->name();
        inputs.lampArrays << group->lampArray();
    }
    return inputs;
}
