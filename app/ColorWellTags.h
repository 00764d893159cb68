#pragma once

#include <QtGlobal>

// The tags of the "Use Color Well" buttons, which the colour well they open takes over: a group's
// well acts on the group its tool tip names, the others are told apart by the tool tip alone.
constexpr qint64 GroupColorWellTag = 1898880;
constexpr qint64 AllColorWellTag = 1;
constexpr qint64 LampColorWellTag = 0;
