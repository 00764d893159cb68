#include "windows/LampDetails.h"

#include "bridge/RZHueLight.h"

#include <QStringList>

namespace {

const QString apiPath = QStringLiteral("/api/");

// Masks the path segment after "/api/" in a URL line; a line without one stays as it is.
QString withMaskedUsername(const QString& line) {
    const qsizetype start = line.indexOf(apiPath);
    if (start < 0)
        return line;
    const qsizetype segment = start + apiPath.size();
    qsizetype end = line.indexOf(u'/', segment);
    if (end < 0)
        end = line.size();
    const QString username = line.mid(segment, end - segment);
    return line.left(segment) + username.left(4) + QStringLiteral("…") + line.mid(end);
}

} // namespace

QString lampDetails(const RZHueLight& lamp) {
    QStringList lines = lamp.description().split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("\tgetURL: ")) || line.startsWith(QLatin1String("\tputURL: ")))
            line = withMaskedUsername(line);
    }
    return lines.join(u'\n');
}
