#pragma once

#include <QString>

#include <memory>

class RZLumettaGroup;

// Adds the lamp index to every group of that name (or, for `member` false, takes every copy of it
// out) and saves the group store once for each such group. No group of that name: nothing changes.
void setLampMembership(const QString& groupName, qint64 lampIndex, bool member);

// Removes that very group (not another of the same name) and saves the group store.
void deleteGroupFromStore(const std::shared_ptr<RZLumettaGroup>& group);
