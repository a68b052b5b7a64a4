#pragma once
// The navigational cursor that every table, query and client dataset is.
//
// The cursor keeps the ordered list of row ids (with their sort keys) of the
// rows it shows, and the current record in a buffer. Scrolling reads one
// record; posting writes it and updates the list in place. The list is
// fetched again only when the order, range, filter or master row changes.
// Storage (SQLite tables, query results) is supplied by subclasses.

#include "platform/store/Field.h"
#include "platform/store/Layout.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::store {

class DataSet;
class Predicate;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class DataEvent {
    Opened,         // the dataset was opened
    Closed,         // the dataset was closed
    Scrolled,       // another record is current (or the rows were fetched again)
    RecordChanged,  // a field of the current record changed (edit buffer)
    StateChanged,   // Browse / Edit / Insert
    Posted,         // a record was posted or deleted
};

class DataSetListener {
public:
    virtual ~DataSetListener() = default;
    virtual void dataSetEvent(DataSet &ds, DataEvent event) = 0;
    // The dataset is being destroyed: forget it.
    virtual void dataSetDestroyed(DataSet &) {}
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields: the value is a prefix
};

struct FilterOptions {
    bool caseInsensitive = false;
};

using DataSetEvent = std::function<void(DataSet &)>;
using FilterRecordEvent = std::function<void(DataSet &, bool &accept)>;
using Bookmark = qint64;  // the row id; stays valid while the row exists

class DataSet {
public:
    explicit DataSet(const QString &name = QString());
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // What a message calls the table that holds the rows: the table's name,
    // or the dataset's own name where the rows have no table of their own.
    virtual QString tableTitle() const { return m_name; }

    // Lifecycle.
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    DataSetState State() const { return m_state; }

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_rows.empty(); }
    int RecordCount() const { return int(m_rows.size()); }
    int RecNo() const { return m_current < 0 ? 0 : m_current + 1; }
    void SetRecNo(int recNo);
    void Refresh();

    // Fields.
    int FieldCount() const { return int(m_fields.size()); }
    Field &Fields(int index);
    Field *FindField(const QString &name);
    Field &FieldByName(const QString &name);  // throws DataSetError when unknown
    Field &operator[](const QString &name) { return FieldByName(name); }
    QStringList FieldNames() const;
    const TableLayout &layout() const { return m_layout; }
    // A number of its own for every set of fields the dataset is given (each
    // open lays them out anew, none is 0): a Field* found by name stays valid
    // while the number is the same.
    quint64 fieldsSerial() const { return m_fieldsSerial; }

    // Editing.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }
    bool CanModify() const { return !m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void CheckBrowseMode();  // posts a pending edit (as the original did on scroll)

    // Searching. Locate moves to the first matching row in the current order.
    bool Locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool Locate(const QString &fieldName, const QVariant &value, LocateOptions options = {})
    {
        return Locate(fieldName, QVariantList{value}, options);
    }
    QVariant Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField);

    // Bookmarks.
    Bookmark GetBookmark() const;
    void GotoBookmark(Bookmark bookmark);   // throws DataSetError when the row is gone
    bool BookmarkValid(Bookmark bookmark) const;
    // The bookmarks of the rows the cursor shows (its range, filter and
    // master link applied), in its order, read without reading a row: for
    // work on those rows through statements of its own.
    std::vector<Bookmark> ShownBookmarks() const;

    // Filters: an expression parsed into a predicate, and/or OnFilterRecord.
    void SetFilter(const QString &expression);
    const QString &Filter() const { return m_filterText; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return m_filtered; }
    void SetFilterOptions(FilterOptions options);
    FilterRecordEvent OnFilterRecord;
    void SetOnFilterRecord(FilterRecordEvent handler);

    // Controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void addListener(DataSetListener *listener);
    void removeListener(DataSetListener *listener);

    // Calculated fields: recomputed on every read and by a direct call.
    void CalculateFields();
    bool AutoCalcFields = true;

    // Dataset events. A handler may call Abort() to cancel the operation.
    DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    DataSetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    DataSetEvent OnNewRecord, OnCalcFields;

    // Used by the storage layer after its transaction was rolled back.
    void storageRolledBack();

    // Field value access for Field.
    const QVariant &valueAt(int index) const { return m_buffer[index]; }
    void setValueAt(int index, const QVariant &value);

    struct Row {
        qint64 id;
        QVariantList key;
    };

protected:
    // ---- storage interface
    // Sets up m_layout (fields) and prepares storage; called by Open().
    virtual void openStorage() = 0;
    virtual void closeStorage() {}
    // The rows that the master link and the storage's own conditions allow,
    // each with its values of orderFields(); the cursor sorts them.
    virtual std::vector<Row> fetchRows() = 0;
    // Reads the stored fields of a row into the buffer (calculated fields are
    // left to the cursor).
    virtual void readRow(qint64 id, QVector<QVariant> &buffer) = 0;
    // Reads at least the given stored fields of a row into the buffer; what
    // else it fills is left open.
    virtual void readFields(qint64 id, const std::vector<int> &fields, QVector<QVariant> &buffer)
    {
        (void)fields;
        readRow(id, buffer);
    }
    virtual qint64 insertRow(QVector<QVariant> &buffer) = 0;  // may fill AutoInc fields
    virtual void updateRow(qint64 id, const QVector<QVariant> &buffer, const std::vector<bool> &changed) = 0;
    virtual void deleteRow(qint64 id) = 0;
    // ---- rows that other connections share
    // Whether the stored row may differ from the buffer as it was last read
    // or posted: another connection (or cursor) may have written it since.
    // Private storage says never.
    virtual bool rowMayHaveChanged() const { return false; }
    // The buffer now holds the row as stored (read or just posted).
    virtual void rowCaptured() {}
    // Reads the row as stored now; false when it is gone.
    virtual bool rereadRow(qint64 id, QVector<QVariant> &buffer)
    {
        readRow(id, buffer);
        return true;
    }
    enum class RowCheck { Unchanged, Changed, Gone };
    // Runs `write` only while the stored row still holds the stored fields
    // of `expected`, with no other writer between the check and the write.
    virtual RowCheck writeIfUnchanged(qint64 id, const QVector<QVariant> &expected,
                                      const std::function<void()> &write)
    {
        (void)id;
        (void)expected;
        write();
        return RowCheck::Unchanged;
    }
    // Whether a posted record still belongs to this cursor's link (master).
    virtual bool belongsToLink(const QVector<QVariant> &) const { return true; }
    // Values given to a new record before OnNewRecord (the master's link fields).
    virtual void initNewRecord(QVector<QVariant> &) {}

    // ---- for subclasses
    void setLayout(const TableLayout &layout);
    // Field indexes of the order, with case-insensitive flags; empty: row id order.
    void setOrder(const std::vector<int> &fields, bool caseInsensitive);
    const std::vector<int> &orderFields() const { return m_orderFields; }
    // Range on the leading order fields (inclusive); empty lists: no range.
    void setRangeValues(const QVariantList &start, const QVariantList &end);
    void clearRangeValues();
    bool hasRange() const { return m_hasRange; }
    // Fetches the rows again and keeps the current row when it is still there.
    void refetch(bool keepPosition = true);
    int compareKey(const QVariantList &a, const QVariantList &b, int count = -1) const;
    // First position whose key is not less than `key` on its leading fields.
    int lowerBound(const QVariantList &key) const;
    // Makes `position` current; Bof/Eof take the given values before anyone is told.
    void moveTo(int position, bool bof = false, bool eof = false);
    void notify(DataEvent event);
    void checkActive() const;
    QVariantList keyOfBuffer(const QVector<QVariant> &buffer) const;
    const std::vector<Row> &rows() const { return m_rows; }
    DataSetState &stateRef() { return m_state; }

private:
    void readCurrent();
    void freshenForEdit();
    void writeChecked(qint64 id, const std::function<void()> &write, const char *changedText,
                      const QStringList &typed);
    QStringList typedValues(const std::vector<bool> &changed) const;
    void calculate();
    void recalculateAfterLinks();
    void clearCalculated();
    bool acceptRecord();
    bool rowInRange(const QVariantList &key) const;
    void placePosted(qint64 id, bool keyChanged);
    void setState(DataSetState state);
    void fire(const DataSetEvent &handler);
    int positionOf(qint64 id) const;
    std::optional<std::vector<int>> storedFilterFields() const;
    std::vector<Row> acceptedRows(std::vector<Row> rows);
    bool recordMatches(const std::vector<int> &fields, const QVariantList &values, LocateOptions options) const;
    std::optional<int> keyedPosition(const std::vector<int> &fields, const QVariantList &values,
                                     LocateOptions options) const;
    std::vector<int> fieldIndexes(const QString &names) const;

    QString m_name;
    TableLayout m_layout;
    std::vector<std::unique_ptr<Field>> m_fields;
    quint64 m_fieldsSerial = 0;
    QVector<QVariant> m_buffer;
    QVector<QVariant> m_original;  // buffer as read, for Cancel and change detection
    QVector<QVariant> m_readForEdit;  // the stored row as Edit read it afresh (empty: not read)
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    DataSetState m_stateBeforeCalc = DataSetState::Inactive;
    bool m_modified = false;
    bool m_readOnly = false;
    std::vector<int> m_orderFields;
    bool m_orderCaseInsensitive = false;
    bool m_hasRange = false;
    QVariantList m_rangeStart, m_rangeEnd;
    QString m_filterText;
    FilterOptions m_filterOptions;
    std::shared_ptr<Predicate> m_predicate;
    bool m_filtered = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    std::vector<DataSetListener *> m_listeners;
    bool m_hasCalcFields = false;
    int m_insertPosition = -1;
};

}  // namespace kv::store
