// Finding a field of a layout by name: any case, the first of two fields
// of one name, fields added after a search, copies of the layout.

#include "platform/store/Layout.h"

#include <gtest/gtest.h>

using namespace kv::store;

namespace {

TEST(LayoutNames, AFieldIsFoundByItsNameInAnyCase)
{
    TableLayout l("T");
    l.field("Nommer", FieldType::Smallint)
        .str("Van & voorletters", 120)
        .str("Naïef", 10)
        .field("Bal10", FieldType::Currency)
        .field("Bal1", FieldType::Currency)
        .calc("Ouderdom1", FieldType::Float)
        .str("nommer", 5);  // a second field of the same name
    const struct {
        const char *name;
        int index;
    } cases[] = {{"Nommer", 0}, {"NOMMER", 0}, {"nommer", 0}, {"van & VOORLETTERS", 1}, {"NAÏEF", 2},
                 {"naïef", 2},  {"Naief", -1}, {"bal1", 4},   {"BAL10", 3},            {"Bal", -1},
                 {"ouderdom1", 5}, {"", -1},   {"Nommer ", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(l.indexOf(QString::fromUtf8(c.name)), c.index) << c.name;

    const TableLayout copy = l;
    l.field("Later", FieldType::Integer);
    EXPECT_EQ(l.indexOf("LATER"), 7);
    EXPECT_EQ(copy.indexOf("Later"), -1);
    EXPECT_EQ(copy.indexOf("bal1"), 4);
    EXPECT_EQ(l.subset({"Bal1", "Nommer"}).indexOf("NOMMER"), 1);
}

}  // namespace
