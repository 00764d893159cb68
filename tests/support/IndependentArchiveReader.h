#pragma once

#include <QJsonArray>
#include <QString>

// Python's plistlib, which knows nothing of our reader, walks a presets or groups archive
// (tests/model/archive_check.py): what it finds is what another platform finds.
namespace IndependentArchiveReader {

// Why it cannot run here (python3 missing), or empty when it can.
QString missing();

// The items of the archive as the reader sees them (`className` RZLumettaPreset or RZLumettaGroup);
// empty, with the reader's complaint logged, when it refuses the file.
QJsonArray itemsOf(const QString& path, const QString& className);

} // namespace IndependentArchiveReader
