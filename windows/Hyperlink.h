#pragma once

#include <QString>
#include <QUrl>

// Rich text for a label: `text` as a link to `url`, drawn in the link colour
// (sRGB 0.378, 0.547, 0.901). The text is escaped, so it shows as it stands.
QString hyperlinkFromString(const QString& text, const QUrl& url);

// The link colour's name ("#rrggbb").
QString hyperlinkColorName();
