#pragma once

#include <QString>

class RZHueLight;

// The texts that the menu and the windows cut out of a lamp's description (RZHueLight::description()).
// Each value runs from after its line's label to the end of that line. The lamp label keeps the blank
// before the name and the newline and tab after it ("␣Kitchen\n\t"); windows find a lamp by comparing
// labels whole, so everything that names a lamp cuts its label here.
//
// Labels are found as line starts, each after the one before it, so a name that holds "getURL:" or
// "On:" moves no cut. A text that is no lamp description gives empty texts, never one reaching
// outside it.
struct LampDescriptionCuts {
    QString label;
    QString on;         // " True" or " False", with its leading blank
    QString brightness; // decimal, or "(null)"
    QString hue;        // decimal, or "(null)"
    QString reachable;  // "True" or "False"
    QString saturation; // decimal, or "(null)"

    static LampDescriptionCuts of(const QString& description);
};

// The lamp label alone, by the same rule.
QString lampLabel(const QString& description);
QString lampLabel(const RZHueLight& light);
