/*
 * Reads and writes one keyed archive whose root is a list, in the "Lumetta" folder of the generic
 * data location. readList gives KeptFile::load a decoder that accepts the bytes only when they
 * unarchive with the given classes, have a list at the root and pass the element test on every
 * item; otherwise it gives a reason and leaves the list empty. The block that load returns is
 * kept, and write checks it before it replaces the file.
 */
#include "model/LumettaArchiveFile.h"

#include "platform/KeyedArchiver.h"
#include "platform/PrivateFile.h"

#include <QStandardPaths>
#include <algorithm>

QString LumettaArchiveFile::path() const {
    // The path is built anew at each call, and the folder is made private again each time.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumetta");
    PrivateFile::makePrivateFolder(folder);
    return folder + u'/' + m_fileName;
}

QVariantList LumettaArchiveFile::readList(const KeyedUnarchiver::DecodableClasses& classes,
                                          const ElementTest& isElement) {
    QVariantList list;
    const auto take = [&](const QByteArray& bytes, QString* reason) {
        const std::optional<QVariant> root = KeyedUnarchiver::unarchiveObjectWithData(bytes, classes, reason);
        if (!root)
            return false;
        if (root->typeId() != QMetaType::QVariantList) {
            *reason = QStringLiteral("its root is not a list");
            return false;
        }
        list = root->toList();
        // One element that fails the test rejects the whole file; clearing keeps a partial list
        // from reaching the caller.
        if (!std::all_of(list.cbegin(), list.cend(), isElement)) {
            list.clear();
            *reason = QStringLiteral("it holds items of another kind");
            return false;
        }
        return true;
    };
    // The block from this read replaces the one from any earlier read.
    m_blocked = KeptFile::load(m_what, path(), largestFile, take);
    return list;
}

bool LumettaArchiveFile::write(const QVariant& root, QString* failure) {
    if (!KeptFile::mayWrite(m_blocked, failure))
        return false;
    return PrivateFile::writeAtomically(path(), KeyedArchiver::archivedDataWithRootObject(root), failure);
}
