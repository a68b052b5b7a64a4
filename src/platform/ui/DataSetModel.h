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
// extra last row. A read that a scroll event refuses (Abort) leaves the rows
// empty for now; any other error of a read is shown once the paint that met
// it is over, and no row is read again until the dataset changes.
//
// Each column may carry its own settings (GridColumn): a title, read-only
// cells, a background and a text colour, a width, an alignment, and whether
// it shows; the grid applies the width and the visibility.

#include "platform/store/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace kv::ui {

struct GridColumn {
    GridColumn() = default;
    GridColumn(QString field, QString columnTitle, bool locked = false)
        : fieldName(std::move(field)), title(std::move(columnTitle)), readOnly(locked)
    {
    }

    QString fieldName;
    QString title;              // empty: the field name
    bool readOnly = false;      // its cells cannot be typed into
    QColor colour;              // the cells' background; invalid: the grid's
    QColor fontColour;          // the cells' text; invalid: the grid's
    int width = 0;              // in pixels; 0: the grid's default width
    Qt::Alignment alignment;    // none: numbers right, other fields left
    bool visible = true;
    // Names the cell's editor offers in a drop-down (the clerk may still type
    // another); empty: a plain text editor.
    QStringList pickList;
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
    // The first column over the field (letter case ignored), -1 when none.
    int columnOf(const QString &fieldName) const;
    // Changes one column's settings in place; a new field name rebuilds the
    // model, anything else repaints the column.
    void setColumn(int column, const GridColumn &settings);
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
    // The width or visibility of a column may have changed; -1: of every column.
    void columnLayoutChanged(int column);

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
    void forgetRows();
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
    mutable bool m_readFailed = false;  // a read met an error; none until the next change
    mutable QTimer m_retry;
};

}  // namespace kv::ui
