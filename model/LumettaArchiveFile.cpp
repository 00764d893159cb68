#include "model/LumettaArchiveFile.h"

#include "platform/KeyedArchiver.h"
#include "platform/Log.h"
#include "platform/PrivateFile.h"

#include <QFile>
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
    QFile file(path());
    if (!file.exists())
        return {};
    QString reason;
    std::optional<QVariant> root;
    if (file.open(QIODevice::ReadOnly))
        root = KeyedUnarchiver::unarchiveObjectWithData(file.readAll(), classes, &reason);
    else
        reason = file.errorString();
    if (root && root->typeId() != QMetaType::QVariantList) {
        root.reset();
        reason = QStringLiteral("its root is not a list");
    } else if (root && !std::all_of(root->toList().cbegin(), root->toList().cend(), isElement)) {
        root.reset();
        reason = QStringLiteral("it holds items of another kind");
    }
    if (root)
        return root->toList();
    m_copyBeforeWrite = true;
    logLine(QStringLiteral("%1 cannot be read (%2); starting with an empty list").arg(file.fileName(), reason));
    return {};
}

bool LumettaArchiveFile::write(const QVariant& root) {
    const QString target = path();
    if (m_copyBeforeWrite && QFile::exists(target)) {
        const QString copy = PrivateFile::copyAside(target);
        if (copy.isNull())
            return false;
        logLine(QStringLiteral("Kept the unreadable %1 as %2").arg(target, copy));
    }
    m_copyBeforeWrite = false;
    return PrivateFile::writeAtomically(target, KeyedArchiver::archivedDataWithRootObject(root));
}
