/*
 * The group store: a LumettaItemStore over the file "groups.archive" with the name pattern "Group
 * %1".
 */
#include "app/RZLumettaGroupStore.h"

RZLumettaGroupStore::RZLumettaGroupStore()
    : LumettaItemStore(QStringLiteral("groups.archive"), QStringLiteral("Group %1")) {}
