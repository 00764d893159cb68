#pragma once

#include <QStringView>

// A text's integer value as the platform reads one: leading white space skipped, an optional
// sign, then the decimal digits up to the first other character ("3x" is 3, " -2" is -2).
// A text that does not begin with a number is 0; a value beyond the 64-bit range stops at its end.
qint64 leadingInteger(QStringView text);
