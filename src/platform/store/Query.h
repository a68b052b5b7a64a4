#pragma once
// A read-only dataset over the rows of an SQL statement with bound
// parameters (the original's TQuery). The rows are read when it opens.

#include "platform/store/DataSet.h"
#include "platform/store/Database.h"

namespace kv::store {

class Query : public DataSet {
public:
    explicit Query(const QString &name = QString());

    void SetDatabaseName(const QString &folder) { m_folder = folder; }
    const QString &DatabaseName() const { return m_folder; }
    // The statement; ":name" marks a parameter. Table names are written as
    // they are; a folder attached to the connection is named by its alias.
    void SetSQL(const QString &sql) { m_sql = sql; }
    const QString &SQL() const { return m_sql; }
    void SetParam(const QString &name, const QVariant &value);
    void ClearParams() { m_params.clear(); }
    // Persistent fields: the result columns by name with their types; without
    // them each column takes the type of its values.
    void SetLayout(const TableLayout &layout) { m_declared = layout; }
    // Runs a statement that returns no rows.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }

protected:
    void openStorage() override;
    std::vector<Row> fetchRows() override;
    void readRow(qint64 id, QVector<QVariant> &buffer) override;
    qint64 insertRow(QVector<QVariant> &buffer) override;
    void updateRow(qint64 id, const QVector<QVariant> &buffer, const std::vector<bool> &changed) override;
    void deleteRow(qint64 id) override;

private:
    void bindParams(Statement &st);
    std::shared_ptr<Database> database();
    QString m_folder;
    QString m_sql;
    QVariantMap m_params;
    TableLayout m_declared;
    std::vector<QVector<QVariant>> m_data;
    std::vector<int> m_resultColumn;
    int m_rowsAffected = 0;
};

}  // namespace kv::store
