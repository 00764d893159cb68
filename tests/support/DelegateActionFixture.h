#pragma once

#include "StoredBridgeFixture.h"
#include "app/RZLumettaAppDelegate.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>

// How the stored bridge answers an action's reads.
enum class BridgeSituation {
    Answering,
    RefusingUsername, // the stored username is one the bridge does not know
    Unreachable,      // the stored host is one where nothing listens
};
Q_DECLARE_METATYPE(BridgeSituation)

// The application delegate, made without a launch, over a stored simulated bridge of three lamps,
// for tests that send the menu's actions from controls made as the menu makes them. The store holds
// "Kitchen" (lamp indexes 0 and 2) and two groups named "Twice" (1, and 2).
class DelegateActionFixture : public StoredBridgeFixture {
public:
    DelegateActionFixture();

    RZLumettaAppDelegate delegate;

    void setBridgeSituation(BridgeSituation situation);

    // The lamp numbers of the state writes, ascending: each write travels on a connection of its
    // own, so they may arrive in any order.
    QList<int> lampsWrittenSorted() const;
    // The bodies of the state writes, in the order they came.
    QList<QJsonObject> stateWriteBodies() const;
};
