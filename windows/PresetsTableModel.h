#pragma once

#include <QAbstractTableModel>

#include <functional>

// The rows of the presets table: preset i of the shared store in row i, its name in every cell,
// editable in place. A typed name goes to `rename`; the model shows what the store holds whenever
// it is asked, and learns of a longer or shorter list only through reload().
class PresetsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Rename = std::function<void(int row, const QString& name)>;

    explicit PresetsTableModel(Rename rename, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Takes the store's list as it is now.
    void reload();

private:
    int storedCount() const;

    Rename m_rename;
    int m_rows = 0;
};
