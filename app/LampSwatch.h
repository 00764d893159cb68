#pragma once

#include <QPixmap>
#include <QString>

struct LampDescriptionCuts;

// The colour swatch of a reachable lamp in the status menu: its hue, saturation and brightness as
// a 15 x 15 image, titled with the colour's hexadecimal text ("#fe0000").
struct LampSwatch {
    QString title;
    QPixmap image;

    static LampSwatch of(const LampDescriptionCuts& cuts);
};
