#pragma once

#include <QString>

class RZHueLight;

// The lamp's description as the single-lamp window shows it: the whole text, except that the
// username inside its two URLs shows only its first four characters and "…". The username is the
// bridge's credential and never stands in a window in the clear.
QString lampDetails(const RZHueLight& lamp);
