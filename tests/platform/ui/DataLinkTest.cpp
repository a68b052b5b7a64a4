// A data control finds its field once and follows the dataset when its
// fields are laid out anew.

#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace kv::store;
using namespace kv::ui;

namespace {

TEST(DataLink, TheControlShowsItsFieldAfterTheFieldsAreLaidOutAnew)
{
    ScriptedDialogs dialogs;
    ClientDataSet cds;
    DataSource source;
    source.SetDataSet(&cds);
    const auto fill = [&cds](const QStringList &names) {
        cds.Close();
        cds.FieldDefs() = TableLayout();
        for (const QString &name : names)
            cds.FieldDefs().str(name, 10);
        cds.CreateDataSet();
        cds.Append();
        for (const QString &name : names)
            cds[name].SetAsString(name.toLower());
        cds.Post();
    };
    fill({"Naam", "Van"});
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Van");
    EXPECT_EQ(edit.text(), "van");
    fill({"Van", "Titel", "Naam"});
    EXPECT_EQ(edit.text(), "van");
    fill({"Naam"});
    EXPECT_EQ(edit.text(), QString());
    edit.SetDataField("naam");
    EXPECT_EQ(edit.text(), "naam");
    EXPECT_EQ(dialogs.problems(), QString());
}

}  // namespace
