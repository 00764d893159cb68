/*
 * Builds label link markup in a fixed link colour.
 */
#include "windows/Hyperlink.h"

#include <QColor>

QString hyperlinkColorName() {
    return QColor::fromRgbF(0.378f, 0.547f, 0.901f, 1.0f).name();
}

QString hyperlinkFromString(const QString& text, const QUrl& url) {
    // Escaping the encoded URL keeps a quote in it from ending the href attribute.
    return QStringLiteral("<a href=\"%1\" style=\"color: %2;\">%3</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), hyperlinkColorName(), text.toHtmlEscaped());
}
