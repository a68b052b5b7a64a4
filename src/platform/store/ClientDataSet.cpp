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
    const TableLayout layout = m_defs.renamed(TableName());
    m_memory->createTable(QStringLiteral("main"), layout);
    SetLayout(layout);
    Open();
}

void ClientDataSet::EmptyDataSet()
{
    EmptyTable();
}

}  // namespace kv::store
