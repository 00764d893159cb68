#pragma once

#include "platform/KeyedUnarchiver.h"

#include <QString>
#include <QVariantList>
#include <functional>

// One keyed-archive file of the application-support folder "Lumetta" whose root is a list.
// A file that cannot be read is never lost: the list reads as empty, the file stays as it is,
// and a copy of it is kept beside it before the next write replaces it.
class LumettaArchiveFile {
public:
    using ElementTest = std::function<bool(const QVariant&)>;

    explicit LumettaArchiveFile(QString fileName) : m_fileName(std::move(fileName)) {}

    // Full path of the file; the folder is created (0700) when it is missing.
    QString path() const;

    // The archived list; empty when there is no file or it cannot be read (then logged).
    QVariantList readList(const KeyedUnarchiver::DecodableClasses& classes, const ElementTest& isElement);

    // Replaces the file atomically; false, with the file untouched, when that fails.
    bool write(const QVariant& root);

private:
    QString m_fileName;
    bool m_copyBeforeWrite = false;
};
