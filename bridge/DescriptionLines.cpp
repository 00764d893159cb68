/*
 * Joins labelled values one per line; labels are read as Latin-1 and carry their own separator.
 */
#include "bridge/DescriptionLines.h"

QString descriptionLines(std::initializer_list<std::pair<const char*, QString>> lines) {
    QString text;
    for (const auto& [label, value] : lines)
        text += QLatin1String(label) + value + u'\n';
    return text;
}
