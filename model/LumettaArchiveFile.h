#pragma once

#include "platform/KeptFile.h"
#include "platform/KeyedUnarchiver.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// One keyed-archive file of the application-support folder "Lumetta" whose root is a list.
// A file that cannot be read is never lost: the list reads as empty and the file is moved aside
// whole at once, before anything is written in its place (see KeptFile).
class LumettaArchiveFile {
public:
    // The longest archive file a store or a copy of one reads; a longer one is unreadable.
    static constexpr qint64 largestFile = 64 * 1024 * 1024;

    using ElementTest = std::function<bool(const QVariant&)>;

    // `what` names what the file keeps, in words ("presets").
    LumettaArchiveFile(QString fileName, QString what) : m_fileName(std::move(fileName)), m_what(std::move(what)) {}

    // Full path of the file; the folder is created (0700) when it is missing.
    QString path() const;

    // The archived list; empty when there is no file or it cannot be read (then logged).
    QVariantList readList(const KeyedUnarchiver::DecodableClasses& classes, const ElementTest& isElement);

    // Replaces the file atomically; false when that fails, with the reason in words in `failure`, and
    // the file is then as it was.
    bool write(const QVariant& root, QString* failure = nullptr);

    // What keeps every write off the file, when the last read left one.
    const std::optional<KeptFile::Blocked>& blocked() const { return m_blocked; }

private:
    QString m_fileName;
    QString m_what;
    std::optional<KeptFile::Blocked> m_blocked;
};
