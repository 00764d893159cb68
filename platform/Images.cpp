/*
 * Looks up an image name among the PNG files compiled into the resources under their base names,
 * and loads it. A name that matches nothing gives a null pixmap and a warning.
 */
#include "platform/Images.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {

// Only a known image suffix is stripped, compared without regard to case: "bulb.TIFF" gives
// "bulb", while "a.b" stays whole.
QString baseName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    static const QStringList imageSuffixes{"png", "tiff", "tif", "jpg", "jpeg", "gif", "pdf", "icns"};
    if (!imageSuffixes.contains(suffix, Qt::CaseInsensitive))
        return name;
    return name.left(name.size() - suffix.size() - 1);
}

} // namespace

namespace Images {

QString resourcePath(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString stored = QStringLiteral(":/images/%1.png").arg(baseName(name));
    return QFile::exists(stored) ? stored : QString();
}

QPixmap image(const QString& name) {
    const QString path = resourcePath(name);
    QPixmap pixmap(path);
    if (pixmap.isNull())
        qWarning().noquote() << "No image named" << name;
    return pixmap;
}

} // namespace Images
