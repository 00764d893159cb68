#include "model/LumettaArchiveFile.h"

#include "platform/KeyedArchiver.h"
#include "platform/Log.h"
#include "platform/PrivateFile.h"
#include "platform/StoredFile.h"

#include <QStandardPaths>
#include <algorithm>

QString LumettaArchiveFile::path() const {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumetta");
    PrivateFile::makePrivateFolder(folder);
    return folder + u'/' + m_fileName;
}

QVariantList LumettaArchiveFile::readList(const KeyedUnarchiver::DecodableClasses& classes,
                                          const ElementTest& isElement) {
    const QString target = path();
    const StoredFile::Contents stored = StoredFile::read(target, KeyedUnarchiver::largestArchiveFile);
    if (stored.state == StoredFile::Contents::State::Absent)
        return {};
    if (stored.state == StoredFile::Contents::State::Unreadable) {
        moveAside(target, stored.reason);
        return {};
    }
    QString reason;
    std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(stored.bytes, classes, &reason);
    if (root && root->typeId() != QMetaType::QVariantList) {
        root.reset();
        reason = QStringLiteral("its root is not a list");
    } else if (root && !std::all_of(root->toList().cbegin(), root->toList().cend(), isElement)) {
        root.reset();
        reason = QStringLiteral("it holds items of another kind");
    }
    if (root)
        return root->toList();
    m_unreadable = Unreadable::UntilNextWrite;
    logLine(QStringLiteral("%1 cannot be read (%2); starting with an empty list").arg(target, reason));
    return {};
}

void LumettaArchiveFile::moveAside(const QString& target, const QString& reason) {
    const QString aside = PrivateFile::keepAside(target);
    if (aside.isNull()) {
        m_unreadable = Unreadable::InTheWay;
        logLine(QStringLiteral("%1 cannot be read (%2) or moved aside; nothing can be saved in its place")
                    .arg(target, reason));
        return;
    }
    logLine(QStringLiteral("%1 cannot be read (%2); kept it as %3 and starting with an empty list")
                .arg(target, reason, aside));
}

bool LumettaArchiveFile::write(const QVariant& root) {
    const QString target = path();
    if (m_unreadable != Unreadable::None && PrivateFile::entryExists(target)) {
        const QString aside = PrivateFile::keepAside(target);
        if (aside.isNull())
            return false;
        logLine(QStringLiteral("Kept the unreadable %1 as %2").arg(target, aside));
    }
    m_unreadable = Unreadable::None;
    return PrivateFile::writeAtomically(target, KeyedArchiver::archivedDataWithRootObject(root));
}
