/*
 * Edits groups in the shared group store and saves after each change. A group is found by its
 * position in allGroups, so that setArray and removeGroupAtIndex reach that exact object.
 */
#include "app/GroupMembership.h"

#include "model/RZLumettaGroupStore.h"
#include "windows/UserNotices.h"

void setLampMembership(const QString& groupName, qint64 lampIndex, bool member) {
    // Members are stored as decimal text, so lamp 3 becomes "3".
    const QString lamp = QString::number(lampIndex);
    const auto store = RZLumettaGroupStore::sharedStore();
    for (const auto& group : store->groupsNamed(groupName)) {
        QStringList lamps = group->lampArray();
        if (member)
            lamps.append(lamp);
        else
            lamps.removeAll(lamp);
        store->setArray(lamps, int(store->allGroups().indexOf(group)));
        saveGroups();
    }
}

void deleteGroupFromStore(const std::shared_ptr<RZLumettaGroup>& group) {
    const auto store = RZLumettaGroupStore::sharedStore();
    store->removeGroupAtIndex(int(store->allGroups().indexOf(group)));
    saveGroups();
}
