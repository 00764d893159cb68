/*
 * Paints a rounded badge holding a short label onto the top-right corner of an icon, or onto a
 * blank canvas when there is none. badgeRect and withBadge size the disc from the same icon height
 * and the same font, so the rectangle the first reports is the one the second fills.
 */
#include "platform/BadgeImage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// A tray draws icons at about 22 pixels, so the badge takes over half the icon to stay readable.
constexpr double discShare = 0.6;
// Canvas size used when the icon is null.
const QSize blankIcon(44, 44);

QFont badgeFont(int discHeight) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(discHeight * 0.75)));
    return font;
}

} // namespace

namespace BadgeImage {

QRect badgeRect(const QSize& size, const QString& label) {
    const int height = std::max(1, int(size.height() * discShare));
    const int textWidth = QFontMetrics(badgeFont(height)).horizontalAdvance(label);
    // At least as wide as tall, never wider than the icon: on a 44-pixel icon the height is
    // int(26.4) = 26, and a label 10 pixels wide gives max(26, 10 + 13) = 26, a full circle.
    const int width = std::min(size.width(), std::max(height, textWidth + height / 2));
    return QRect(size.width() - width, 0, width, height);
}

QPixmap withBadge(const QPixmap& icon, const QString& label) {
    QImage canvas = icon.isNull() ? QImage(blankIcon, QImage::Format_ARGB32_Premultiplied)
                                  : icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (icon.isNull())
        canvas.fill(Qt::transparent);
    // Drawing in device pixels keeps badgeRect's pixel rectangle matched to the image; the icon's
    // ratio goes back onto the result.
    canvas.setDevicePixelRatio(1);
    const QRect disc = badgeRect(canvas.size(), label);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe0, 0x1b, 0x24));
    // A corner radius of half the height makes the ends fully round.
    painter.drawRoundedRect(disc, disc.height() / 2.0, disc.height() / 2.0);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont(disc.height()));
    painter.drawText(disc, Qt::AlignCenter, label);
    painter.end();
    QPixmap badged = QPixmap::fromImage(canvas);
    badged.setDevicePixelRatio(icon.isNull() ? 1 : icon.devicePixelRatio());
    return badged;
}

} // namespace BadgeImage
