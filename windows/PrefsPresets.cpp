// The presets table: the shared preset store, renamed in place, added to from the bridge as it is
// now, removed from. While the cloud option is on every change also replaces the list's copy.
#include "windows/PrefsPresets.h"

#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/InterfaceLoader.h"
#include "platform/UserDefaults.h"
#include "windows/CloudCopies.h"
#include "windows/NewPreset.h"
#include "windows/PresetsTableModel.h"
#include "windows/UserNotices.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

void storeCloudCopyWhenOn() {
    if (UserDefaults::standardUserDefaults().boolForKey(LumettaiCloud))
        CloudCopies::storePresetList();
}

} // namespace

void PrefsPresets::bindOutlets(InterfaceLoader& loader) {
    m_presetsTableView = loader.outlet<QTableView>(QStringLiteral("presetsTableView"));
    m_removePresetButton = loader.outlet<QPushButton>(QStringLiteral("removePresetButton"));
    m_presetsModel =
        new PresetsTableModel([this](int row, const QString& name) { setObjectValue(name, row); }, m_presetsTableView);
    m_presetsTableView->setModel(m_presetsModel);
}

void PrefsPresets::setObjectValue(const QString& value, int row) {
    RZLumettaPresetStore::sharedStore()->setName(value, row);
    savePresets();
    storeCloudCopyWhenOn();
    reloadPresetsTable();
}

// The row shows at once; the preset reaches its file once the bridge has answered, and leaves the
// table again when the bridge gave nothing to make a preset of.
void PrefsPresets::addPreset() {
    const QPointer<PrefsPresets> self(this);
    createPresetFromBridge([self] {
        storeCloudCopyWhenOn();
        if (self)
            self->reloadPresetsTable();
    });
    reloadPresetsTable();
    storeCloudCopyWhenOn();
}

void PrefsPresets::removePreset() {
    const QModelIndexList selected = m_presetsTableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    auto store = RZLumettaPresetStore::sharedStore();
    store->removePresetAtIndex(selected.first().row());
    savePresets();
    storeCloudCopyWhenOn();
    reloadPresetsTable();
    autosetRemovePresetButtonState();
}

void PrefsPresets::tableViewSelected() {
    autosetRemovePresetButtonState();
}

void PrefsPresets::autosetRemovePresetButtonState() {
    m_removePresetButton->setEnabled(m_presetsTableView->selectionModel()->hasSelection());
}

// A selected row stays selected while the list still has it, as a table keeps its selection
// across a reload.
void PrefsPresets::reloadPresetsTable() {
    if (!m_presetsModel)
        return;
    QItemSelectionModel* selection = m_presetsTableView->selectionModel();
    QList<int> selectedRows;
    for (const QModelIndex& index : selection->selectedRows())
        selectedRows.append(index.row());
    m_presetsModel->reload();
    for (int row : selectedRows) {
        if (row < m_presetsModel->rowCount())
            selection->select(m_presetsModel->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
