#pragma once

#include <QString>

// Texts from the bridge or from the user as menus and windows show them. Control characters (the
// newline and tab that end every lamp label among them) would be drawn as boxes or break the line.
QString withoutControlCharacters(const QString& text);

// A window title shows its text without control characters and as it stands otherwise: Qt reads
// "[*]" in a title as the place of the unsaved-changes mark.
QString windowTitleText(const QString& text);
