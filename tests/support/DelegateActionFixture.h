#pragma once

#include "StoredBridgeFixture.h"
#include "app/RZLumettaAppDelegate.h"

#include <QJsonObject>
#include <QList>

// The application delegate, made without a launch, over a stored simulated bridge, for tests that
// send the menu's actions from controls made as the menu makes them.
class DelegateActionFixture : public StoredBridgeFixture {
public:
    using StoredBridgeFixture::StoredBridgeFixture;

    RZLumettaAppDelegate delegate;

    // The lamp numbers of the state writes, ascending: each write travels on a connection of its
    // own, so they may arrive in any order.
    QList<int> lampsWrittenSorted() const;
    // The bodies of the state writes, in the order they came.
    QList<QJsonObject> stateWriteBodies() const;
};
