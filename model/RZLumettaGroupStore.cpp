#include "model/RZLumettaGroupStore.h"

RZLumettaGroupStore::RZLumettaGroupStore()
    : LumettaItemStore(QStringLiteral("groups.archive"), QStringLiteral("groups"), QStringLiteral("Group %1")) {}

// Scans the whole store and returns an empty list when no group has that name.
RZLumettaGroupStore::Items RZLumettaGroupStore::groupsNamed(const QString& name) const {
    Items named;
    for (const auto& group : items())
        if (group->name() == name)
            named.append(group);
    return named;
}
