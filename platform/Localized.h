#pragma once

#include <QString>

// Looks a fixed English menu text up in the "Strings" table; a missing table or
// key gives the English text itself.
QString localized(const char* text);
