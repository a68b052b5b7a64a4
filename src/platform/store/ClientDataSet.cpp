#include "platform/store/ClientDataSet.h"

#include <atomic>

namespace kv::store {

static QString nextMemoryTableName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("cds_%1").arg(++counter);
}

ClientDataSet::ClientDataSet(const QString &name) : Table(name)
{
    SetTableName(nextMemoryTableName());
}

ClientDataSet::~ClientDataSet()
{
    if (m_memory) {
        Close();
        try {
            m_memory->dropTable(QStringLiteral("main"), TableName());
        } catch (...) {
        }
    }
}

void ClientDataSet::CreateDataSet()
{
    Close();
    if (!m_memory) {
        m_memory = Session::instance().memory();
        setLocation({m_memory, QStringLiteral("main")});
    }
    m_memory->dropTable(QStringLiteral("main"), TableName());
    TableLayout layout(TableName());
    for (const FieldDef &f : m_defs.fieldDefs())
        f.calculated ? layout.calc(f.name, f.type, f.size) : layout.field(f.name, f.type, f.size);
    for (const IndexDef &i : m_defs.indexes())
        layout.index(i.name, i.fields, i.unique, i.caseInsensitive);
    m_memory->createTable(QStringLiteral("main"), layout);
    SetLayout(layout);
    Open();
}

void ClientDataSet::EmptyDataSet()
{
    EmptyTable();
}

}  // namespace kv::store
