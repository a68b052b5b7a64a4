#pragma once
// A cursor over one table of a folder's database (the original's TTable).

#include "platform/store/DataSet.h"
#include "platform/store/Database.h"

#include <QByteArray>
#include <QHash>
#include <QMetaObject>

#include <memory>

namespace kv::store {

class DataSource;
class TableInserter;

class Table : public DataSet {
public:
    explicit Table(const QString &name = QString());
    ~Table() override;

    // Where the table lies: a folder (its "kovaldi.sqlite") and the table name.
    void SetDatabaseName(const QString &folder);
    const QString &DatabaseName() const { return m_folder; }
    void SetTableName(const QString &table);
    const QString &TableName() const { return m_tableName; }
    QString tableTitle() const override { return m_tableName.isEmpty() ? Name() : m_tableName; }
    // The persistent fields; without one the table's full layout is taken
    // from the registered layouts, else from the table's columns.
    void SetLayout(const TableLayout &layout);
    bool hasLayout() const { return !m_declared.isEmpty(); }
    const TableLayout &declaredLayout() const { return m_declared; }

    // Order: a named index of the layout, or field names separated by ';'.
    void SetIndexName(const QString &indexName);
    const QString &IndexName() const { return m_indexName; }
    void SetIndexFieldNames(const QString &fieldNames);
    const QString &IndexFieldNames() const { return m_indexFieldNames; }
    QStringList indexFields() const;  // fields of the current order

    // Key searches on the current order (leading fields).
    bool FindKey(const QVariantList &values);
    void FindNearest(const QVariantList &values);
    void SetRange(const QVariantList &start, const QVariantList &end);
    void CancelRange();

    // Master/detail: the detail shows the rows whose detail fields (the
    // leading fields of its order, or DetailFields when set) equal the
    // master's MasterFields, and follows the master's current row.
    void SetMasterSource(DataSource *source);
    DataSource *MasterSource() const { return m_masterSource; }
    void SetMasterFields(const QString &fieldNames);
    const QString &MasterFields() const { return m_masterFields; }
    void SetDetailFields(const QString &fieldNames);
    // Brings the detail to the master's current row now. A detail follows
    // its master through the master's notifications, which stop while the
    // master's controls are off (a report walking the master); a walk that
    // reads the detail of each master row calls this after each move.
    void FollowMaster();

    // Whole-table operations.
    bool Exists();
    void CreateTable();  // from the layout
    void DeleteTable();
    void EmptyTable();

    Database &database() const;
    const QString &schema() const { return m_location.schema; }
    const Session::Location &location() const { return m_location; }
    QString qualifiedName() const;
    // Column of each buffer field in the table (-1 for calculated fields).
    int columnOf(int fieldIndex) const { return m_columns[fieldIndex]; }

    // Registry of known layouts by table name, used when no layout is set.
    using LayoutProvider = std::function<const TableLayout *(const QString &table)>;
    static void setLayoutProvider(LayoutProvider provider);
    static const TableLayout *knownLayout(const QString &table);

protected:
    void openStorage() override;
    void closeStorage() override;
    std::vector<Row> fetchRows() override;
    void readRow(qint64 id, QVector<QVariant> &buffer) override;
    qint64 insertRow(QVector<QVariant> &buffer) override;
    void updateRow(qint64 id, const QVector<QVariant> &buffer, const std::vector<bool> &changed) override;
    void deleteRow(qint64 id) override;
    bool belongsToLink(const QVector<QVariant> &buffer) const override;
    void initNewRecord(QVector<QVariant> &buffer) override;
    bool rowMayHaveChanged() const override;
    void rowCaptured() override;
    bool rereadRow(qint64 id, QVector<QVariant> &buffer) override;
    void readFields(qint64 id, const std::vector<int> &fields, QVector<QVariant> &buffer) override;
    RowCheck writeIfUnchanged(qint64 id, const QVector<QVariant> &expected,
                              const std::function<void()> &write) override;

    // For client datasets: a database of their own.
    void setLocation(const Session::Location &location);

private:
    void resolveLocation();
    void noteWrite();
    void changeOrder(const QString &indexName, const QString &fieldNames);
    void applyOrder();
    void connectMaster();
    void disconnectMaster();
    QVariantList masterValues() const;
    const std::vector<int> &detailFieldIndexes() const;
    QString linkedRowsSql(const std::vector<int> &detailFields) const;
    TableLayout layoutFromColumns() const;

    QString m_folder;
    QString m_tableName;
    TableLayout m_declared;
    Session::Location m_location;
    bool m_ownLocation = false;
    QString m_indexName;
    QString m_indexFieldNames;
    DataSource *m_masterSource = nullptr;
    QString m_masterFields;
    QString m_detailFields;
    QMetaObject::Connection m_masterConnection;
    QMetaObject::Connection m_masterDestroyed;
    QVariantList m_lastMasterValues;
    // The master link as worked out for the names, order and fields it was
    // last given, so that a master's every move or post does not look the
    // fields up by name and write the fetch's text again: the positions of
    // the detail fields, of the master's fields, and the statement that
    // fetches the rows of one master row.
    struct LinkPlan {
        quint64 fieldsSerial = 0;
        QString masterFields, detailFields, indexName, indexFieldNames;
        std::vector<int> detail;
        std::vector<int> order;
        QString sql;
        const DataSet *master = nullptr;
        quint64 masterFieldsSerial = 0;
        QString masterNames;
        std::vector<int> masterColumns;
    };
    mutable LinkPlan m_link;
    std::vector<int> m_columns;
    // The statements of the open table: the read of a row, the insert, and
    // an update for each set of changed columns ('1' per changed field).
    std::shared_ptr<Statement> m_select;
    // The read of a few fields of a row, kept for the fields it was made for.
    std::vector<int> m_selectFieldsOf;
    std::shared_ptr<Statement> m_selectFields;
    std::unique_ptr<TableInserter> m_inserter;
    QHash<QByteArray, std::shared_ptr<Statement>> m_updates;
    // Writes of this table through this connection, and the count and the
    // transaction under which the buffer's row was last read or posted.
    std::shared_ptr<quint64> m_writes;
    quint64 m_writesSeen = 0;
    qint64 m_readTransaction = 0;
};

}  // namespace kv::store
