#pragma once

#include "platform/KeyedUnarchiver.h"

#include <QString>
#include <QVariantList>
#include <functional>

// One keyed-archive file of the application-support folder "Lumetta" whose root is a list.
// A file that cannot be read is never lost: the list reads as empty and the file is moved aside
// whole before anything is written in its place. A regular file that does not decode stays where it
// is until the next write; anything else there (a folder, a named pipe, a link to nothing, a file
// that cannot be opened or is too long) would make every write fail, so it moves at once.
class LumettaArchiveFile {
public:
    using ElementTest = std::function<bool(const QVariant&)>;

    explicit LumettaArchiveFile(QString fileName) : m_fileName(std::move(fileName)) {}

    // Full path of the file; the folder is created (0700) when it is missing.
    QString path() const;

    // The archived list; empty when there is no file or it cannot be read (then logged).
    QVariantList readList(const KeyedUnarchiver::DecodableClasses& classes, const ElementTest& isElement);

    // Replaces the file atomically (an unreadable one moved aside first); false when that fails, and
    // the file is then as it was, or aside.
    bool write(const QVariant& root);

    // Whether the last read found something unreadable that could not be moved out of the way: until
    // it is gone, no write lands.
    bool isBlocked() const { return m_unreadable == Unreadable::InTheWay; }

private:
    enum class Unreadable { None, UntilNextWrite, InTheWay };
    void moveAside(const QString& target, const QString& reason);

    QString m_fileName;
    Unreadable m_unreadable = Unreadable::None;
};
