#include "windows/PresetsTableModel.h"

#include "model/RZLumettaPresetStore.h"

PresetsTableModel::PresetsTableModel(Rename rename, QObject* parent)
    : QAbstractTableModel(parent), m_rename(std::move(rename)), m_rows(storedCount()) {}

int PresetsTableModel::storedCount() const {
    return int(RZLumettaPresetStore::sharedStore()->allPresets().size());
}

int PresetsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int PresetsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant PresetsTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const auto& presets = RZLumettaPresetStore::sharedStore()->allPresets();
    // The list may have changed since the last reload; a row it no longer has shows nothing.
    if (!index.isValid() || index.row() >= presets.size())
        return {};
    return presets.at(index.row())->name();
}

Qt::ItemFlags PresetsTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool PresetsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    m_rename(index.row(), value.toString());
    return true;
}

// Rows come and go with a reset; a list of the same length only repaints, which leaves an editor
// that is just being closed alone.
void PresetsTableModel::reload() {
    const int rows = storedCount();
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }
}
