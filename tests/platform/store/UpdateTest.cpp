// A post writes only the fields that changed, through one statement kept
// for each set of changed fields.

#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kv::store;

namespace {

TableLayout slotsLayout()
{
    TableLayout l(QStringLiteral("SLOTS"));
    l.field("Nommer", FieldType::Smallint).fields(seq("Bedrag", 1, 8), FieldType::Currency).calc("Som", FieldType::Currency);
    return l;
}

class Updates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Table t;
        t.SetDatabaseName(m_dir.path());
        t.SetTableName("SLOTS");
        t.SetLayout(slotsLayout());
        t.CreateTable();
    }
    void TearDown() override { Session::instance().closeAll(); }

    std::unique_ptr<Table> cursor()
    {
        auto t = std::make_unique<Table>("Slots");
        t->SetDatabaseName(m_dir.path());
        t->SetTableName("SLOTS");
        t->SetLayout(slotsLayout());
        t->Open();
        return t;
    }
    QString stored()
    {
        return Session::instance()
            .database(m_dir.path())
            ->scalar("SELECT group_concat(Bedrag1||','||Bedrag2||','||Bedrag3||','||Bedrag4||','||Bedrag5||','||"
                     "Bedrag6||','||Bedrag7||','||Bedrag8, ';') FROM SLOTS")
            .toString();
    }

    QTemporaryDir m_dir;
};

TEST_F(Updates, APostWritesOnlyItsChangedFieldsWhateverTheSet)
{
    auto first = cursor();
    first->Append();
    first->FieldByName("Nommer").SetAsInteger(1);
    for (int k = 1; k <= 8; ++k)
        first->FieldByName(QStringLiteral("Bedrag%1").arg(k)).SetAsFloat(0);
    first->Post();
    auto second = cursor();
    // Every set of the eight slots once (more sets than are kept), each
    // slot counting how often it was written; the other cursor's buffer is
    // stale all along, so a column it wrote without changing would go back.
    int counts[8] = {};
    for (int set = 1; set < 256; ++set) {
        Table &t = set % 2 ? *first : *second;
        t.Edit();
        for (int k = 0; k < 8; ++k)
            if (set & (1 << k))
                t.FieldByName(QStringLiteral("Bedrag%1").arg(k + 1)).SetAsFloat(++counts[k]);
        t.Post();
    }
    EXPECT_EQ(stored(), "128.0,128.0,128.0,128.0,128.0,128.0,128.0,128.0");
    first->Refresh();
    first->Edit();
    first->FieldByName("Bedrag3").SetAsFloat(-1);
    first->FieldByName("Bedrag3").SetAsFloat(128);  // back as read: nothing to write
    first->Post();
    EXPECT_EQ(stored(), "128.0,128.0,128.0,128.0,128.0,128.0,128.0,128.0");
}

}  // namespace
