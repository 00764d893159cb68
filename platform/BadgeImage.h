#pragma once

#include <QPixmap>
#include <QString>

// An icon with a short label ("3", "!") in a red disc in its upper right corner, as badges on
// launcher icons look.
namespace BadgeImage {
QPixmap withBadge(const QPixmap& icon, const QString& label);
// Where the badge sits on an icon of `size` pixels for `label`.
QRect badgeRect(const QSize& size, const QString& label);
} // namespace BadgeImage
