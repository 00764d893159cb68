#pragma once

#include "BridgeFixture.h"
#include "IsolatedSettings.h"

#include <QStringList>
#include <memory>

class RZLumettaGroup;

// What every action, window and view test starts from: fresh settings that name a simulated
// bridge (host and username stored), and empty preset and group stores in a temporary folder.
class StoredBridgeFixture {
public:
    explicit StoredBridgeFixture(int lamps = 3);
    ~StoredBridgeFixture();

    IsolatedSettings settings;
    BridgeFixture bridge;

    // Stores a username the bridge does not know, as after a reset of the bridge.
    void storeUnknownUsername();
    // A group at the end of the store.
    std::shared_ptr<RZLumettaGroup> addGroup(const QString& name, const QStringList& lampArray);

    // Full-state reads the bridge has received.
    int reads() const;
    // The lamp numbers of the state writes it has received, in the order they came.
    QList<int> lampsWritten() const;
};
