#pragma once

#include <QObject>
#include <QString>

class InterfaceLoader;
class PresetsTableModel;
class QPushButton;
class QTableView;

// The presets table of the preferences, a view of the shared preset store: one row per preset,
// every cell its name and editable in place, with its add and remove buttons.
class PrefsPresets : public QObject {
    Q_OBJECT
public:
    void bindOutlets(InterfaceLoader& loader);

    // A name typed into row `row`, taken as it stands (empty or taken by another preset alike).
    // The store changes also while the table is not loaded.
    void setObjectValue(const QString& value, int row);
    void addPreset();
    void removePreset();
    void tableViewSelected();
    // Shows the store's list as it is now; nothing while the table is not loaded.
    void reloadPresetsTable();

private:
    void autosetRemovePresetButtonState();

    QTableView* m_presetsTableView = nullptr;
    QPushButton* m_removePresetButton = nullptr;
    PresetsTableModel* m_presetsModel = nullptr;
};
