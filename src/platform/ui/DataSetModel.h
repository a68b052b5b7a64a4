#pragma once
// A table model over a data source's dataset, for grids: one row per record
// in the cursor's order, one column per field (or per chosen column).
//
// The current record is read from the dataset's record buffer, so edits show
// while they are typed. Other rows are read by visiting them with the cursor
// (see CursorVisit) in blocks, and kept until the dataset signals a change,
// so a grid over a large table reads only the rows it shows. Rows are never
// read while the dataset is editing or has its controls disabled; they are
// shown once that ends. While a record is being inserted, it is shown as an
// extra last row.

#include "platform/store/DataSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace kv::ui {

struct GridColumn {
    QString fieldName;
    QString title;  // empty: the field name
    bool readOnly = false;  // shown only, in a grid that may be edited
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSource(store::DataSource *source);
    store::DataSource *dataSource() const { return m_source; }
    store::DataSet *dataSet() const;
    // The columns shown; empty: every field of the dataset in its order.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // The row of the current record (the inserted one while inserting), -1 when none.
    int currentRow() const;
    // Makes the row's record the current one; false when that was refused
    // (the error has been shown).
    bool setCurrentRow(int row);
    store::Field *fieldAt(int column) const;
    // Forgets the rows read so far (after changes the dataset did not signal).
    void invalidate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text a grid shows for a field: its display text (a number in the
    // field's display format; editing a cell starts from the plain value);
    // memo and picture fields show their kind, in capitals when they hold
    // data ("(MEMO)", "(graphic)").
    static QString cellText(const store::Field &field);

signals:
    void currentRowChanged(int row);

private:
    struct ResolvedColumn {
        GridColumn column;
        int fieldIndex = -1;
    };

    void rebuild();
    void onDataChanged();
    void onRecordChanged();
    void onStateChanged();
    bool ignoring() const;
    int liveRowCount() const;
    void adjustRowCount();
    void emitRowChanged(int row);
    void emitAllChanged();
    void noteCurrentRow();
    QStringList rowTexts() const;
    const QStringList *cachedRow(int row) const;
    void readBlock(int row) const;
    void retryLater() const;

    QPointer<store::DataSource> m_source;
    QList<GridColumn> m_columns;
    QList<ResolvedColumn> m_resolved;
    bool m_readOnly = false;
    int m_rowCount = 0;
    int m_lastCurrent = -1;
    bool m_insertRowShown = false;
    mutable QHash<int, QStringList> m_cache;
    mutable bool m_missed = false;
    mutable QTimer m_retry;
};

}  // namespace kv::ui
