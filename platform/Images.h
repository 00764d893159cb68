#pragma once

#include <QPixmap>
#include <QString>

// Images compiled into the program under ":/images/". A name may carry any
// extension or none: "bulb", "color-hs.tiff" and "color-picker@2x.png" are found
// as the PNG files stored under their base names. A name ending in "@2x" gives a
// pixmap of device pixel ratio 2, so its size in points is half its pixels.
namespace Images {
// The image, or a null pixmap (and a log line) when there is none of that name.
QPixmap image(const QString& name);
// The resource path of the image, or an empty text when there is none.
QString resourcePath(const QString& name);
} // namespace Images
