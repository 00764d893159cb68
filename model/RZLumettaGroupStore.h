#pragma once

#include "model/LumettaItemStore.h"
#include "model/RZLumettaGroup.h"

// The process-wide ordered list of groups, kept in "Lumetta/groups.archive".
class RZLumettaGroupStore : public LumettaItemStore<RZLumettaGroupStore, RZLumettaGroup> {
public:
    Items& allGroups() { return items(); }
    // Every group of that name, in store order: names need not be unique, and each such group counts.
    Items groupsNamed(const QString& name) const;
    // A new group named "Group n", with no lamps yet, at the end of the list.
    std::shared_ptr<RZLumettaGroup> createGroup() { return appendNewItem(); }
    void removeGroupAtIndex(int index) { removeItemAtIndex(index); }
    void setArray(const QStringList& lampArray, int index) {
        if (auto group = itemAtIndex(index))
            group->setLampArray(lampArray);
    }
    QString groupArchivePath() const { return archivePath(); }

private:
    friend class LumettaItemStore<RZLumettaGroupStore, RZLumettaGroup>;
    RZLumettaGroupStore();
};
