// The template set made in a fresh program folder, a payroll made from it,
// and the data module opening every component on it.

#include "support/TestPayroll.h"

#include "data/TableLayouts.h"
#include "data/TemplateContent.h"
#include "data/TemplateSet.h"
#include "data/open/PayrollArchive.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::data;

namespace {

TEST(TemplateSet, StartUpInAnEmptyFolderCreatesEveryTemplateTableFieldForField)
{
    test::TestProgramFolder program;
    auto loc = store::Session::instance().resolve(program.path());
    // Both lists of table names are checked, and the column names are compared as lists. A field
    // in the wrong position therefore fails just as a missing one does.
    for (const QString &name : templateTableNames() + programWideTableNames()) {
        ASSERT_TRUE(loc.db->tableExists(loc.schema, name)) << name.toStdString();
        QStringList expected;
        for (const store::FieldDef &f : findTableLayout(name)->storedFields())
            expected << f.name;
        EXPECT_EQ(loc.db->columnNames(loc.schema, name), expected) << name.toStdString();
    }
    for (const QString &marker : templateMarkerFiles())
        EXPECT_TRUE(QFile::exists(QDir(program.path()).filePath(marker))) << marker.toStdString();
    // A second start leaves what is there.
    EXPECT_TRUE(ensureTemplateSet(program.path()).isEmpty());
}

TEST(TemplateSet, TemplateHoldsItsDefaultRows)
{
    test::TestProgramFolder program;
    store::Table levels;
    levels.SetDatabaseName(program.path());
    levels.SetTableName("TOEGANG");
    levels.Open();
    // The counts are those of a fresh folder: nothing has been added, so the 5 access rows and the
    // single company row come from the template itself.
    EXPECT_EQ(levels.RecordCount(), 5);
    store::Table company;
    company.SetDatabaseName(program.path());
    company.SetTableName("FIRMA");
    company.Open();
    EXPECT_EQ(company.RecordCount(), 1);
}

TEST(TemplateSet, OpeningAPayrollCreatesAMissingTable)
{
    test::TestProgramFolder program;
    const QString payroll = program.addPayroll("LONE2026");
    auto loc = store::Session::instance().resolve(payroll);
    // Dropping one table by hand imitates a payroll that lacks it. The returned list must name
    // this table alone, which also proves that the tables still present were not made again.
    loc.db->dropTable(loc.schema, "Vakansie");
    EXPECT_EQ(ensurePayrollTables(payroll), QStringList{"Vakansie"});
    EXPECT_TRUE(loc.db->tableExists(loc.schema, "Vakansie"));
}

// Another copy holds the write lock of the program folder (a posting
// storing its employer amounts) and of the payroll: a start and an open
// that find every table in place write nothing and so do not wait for it.
TEST(TemplateSet, StartAndOpenBesideAnotherCopysWriteNeedNoLock)
{
    test::TestProgramFolder program;
    const QString payroll = program.addPayroll("LONE2026");
    // The session lets go of its own databases first, so the two calls under test have to open the
    // folders again while the other connections are in the middle of a write.
    store::Session::instance().closeAll();
    std::vector<std::shared_ptr<store::Database>> others;
    for (const QString &folder : {program.path(), payroll}) {
        auto other = store::Database::openFolder(folder);
        other->begin();
        // Creating a table inside the open transaction makes it a real write, so the connection
        // holds the lock until the rollback. The shared pointers in `others` keep both connections
        // alive until then.
        other->exec("CREATE TABLE Besig (x)");
        others.push_back(other);
    }
    EXPECT_TRUE(ensureTemplateSet(program.path()).isEmpty());
    EXPECT_TRUE(ensurePayrollTables(payroll).isEmpty());
    for (const auto &other : others)
        other->rollback();
}

TEST(DataModule, OpensEveryComponentOnAPayrollMadeFromTheTemplate)
{
    test::TestPayroll payroll;
    TFormdata &fd = payroll.formdata();
    // The later checks need an opened module, so a failure here ends the test instead of adding a
    // failure for each component.
    ASSERT_NO_THROW(fd.openLive());
    for (store::Table *t : fd.tables(ComponentGroup::Live))
        EXPECT_TRUE(t->Active()) << t->Name().toStdString();
    // The export tables are opened one by one here because openLive() is only asked for the live
    // group.
    for (store::Table *t : fd.tables(ComponentGroup::Export)) {
        ASSERT_NO_THROW(t->Open()) << t->Name().toStdString();
        EXPECT_TRUE(t->Active());
    }
    for (const char *q : {"Query1", "Query2", "Query3", "Query4", "Query5"}) {
        ASSERT_NO_THROW(fd.dataSet(q)->Open()) << q;
    }
    EXPECT_EQ(fd.Table16->FieldByName("Hoev1").DataType(), store::FieldType::Float);
    // The field counts pin the layouts: a field added to or lost from either table shows here even
    // if no code names it.
    EXPECT_EQ(fd.Table16->FieldCount(), 271);
    EXPECT_EQ(fd.Table29->FieldCount(), 6);
    // Although the module points at a payroll, this component has to read from the program folder.
    EXPECT_EQ(fd.EMP_Detail->DatabaseName(), payroll.programFolder());
    // This dataset is not opened on a table. CreateDataSet() builds it from its own field
    // definitions and leaves it active.
    fd.CDS_StelselNaam->CreateDataSet();
    EXPECT_TRUE(fd.CDS_StelselNaam->Active());
}

// The clock punches are one table of the installation: every payroll sees
// the same rows, and restoring one payroll's shared rows leaves them alone.
TEST(DataModule, TheClockPunchesAreSharedByEveryPayrollAndOutliveARestore)
{
    test::TestProgramFolder program;
    const QString first = program.addPayroll(QStringLiteral("EEN"));
    const QString second = program.addPayroll(QStringLiteral("TWEE"));
    TFormdata &fd = *Formdata;
    fd.pointAt(first, program.path());
    fd.Tablekdata->Open();
    fd.Tablekdata->Append();
    fd.Tablekdata->FieldByName("Magneetnr").SetAsString("15");
    fd.Tablekdata->FieldByName("Datum").SetValue(QDate(2025, 3, 3));
    fd.Tablekdata->Post();
    // The cursors are closed before the module is pointed at the other payroll, and again before
    // the restore, so that no open cursor stands on rows that are about to be replaced.
    fd.closeAll();
    fd.pointAt(second, program.path());
    fd.Tablekdata->Open();
    EXPECT_EQ(fd.Tablekdata->DatabaseName(), program.path());
    EXPECT_EQ(fd.Tablekdata->RecordCount(), 1);
    fd.closeAll();
    // The restore runs while one punch is stored. The count must still be 1 afterwards: 0 would
    // mean the punches were cleared with the payroll's shared rows, 2 that they were copied in
    // again.
    ASSERT_NO_THROW(replaceSharedRows(program.path(), first, QStringLiteral("TWEE")));
    fd.Tablekdata->Open();
    EXPECT_EQ(fd.Tablekdata->RecordCount(), 1);
    fd.closeAll();
}

TEST(DataModule, DetailsFollowTheirMasters)
{
    test::TestPayroll payroll;
    TFormdata &fd = payroll.formdata();
    fd.openLive();
    // After the loop the master cursor rests on employee 2, the row posted last. The detail row
    // below takes its KlokNr from there, as the test never sets it.
    for (int no : {1, 2}) {
        fd.Table12->Append();
        fd.Table12->FieldByName("Nommer").SetAsInteger(no);
        fd.Table12->Post();
    }
    fd.Table13->Append();  // a warning for employee 2, the current master row
    fd.Table13->FieldByName("Datum").SetValue(QDate(2026, 3, 1));
    fd.Table13->Post();
    EXPECT_EQ(fd.Table13->FieldByName("KlokNr").AsInteger(), 2);
    // Moving the master is enough to move the detail: on employee 1 it shows no rows, and back on
    // employee 2 it shows the one warning.
    fd.Table12->First();
    EXPECT_TRUE(fd.Table13->IsEmpty());
    fd.Table12->Last();
    EXPECT_EQ(fd.Table13->RecordCount(), 1);
}

TEST(DataModule, PaySheetsGoInNameOrderAndBackInNumberOrder)
{
    test::TestPayroll payroll;
    store::Table &sheets = *payroll.formdata().Table16;
    sheets.Open();
    // The rows go in neither by number nor by name, so a cursor that merely kept the order of
    // insertion would fail both checks.
    const std::pair<int, const char *> rows[] = {
        {5, "van der Merwe J"}, {1, "Botha P"}, {7, "Adams K"}, {3, "botha p"}, {2, "Zulu N"}};
    for (const auto &[no, name] : rows) {
        sheets.Append();
        sheets.FieldByName("Nommer").SetAsInteger(no);
        sheets.FieldByName("Naam").SetAsString(QString::fromUtf8(name));
        sheets.Post();
    }
    const auto numbers = [&sheets] {
        QList<int> out;
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            out << sheets.FieldByName("Nommer").AsInteger();
        return out;
    };
    // Case must not count in this order. Comparing the raw characters would put both lower-case
    // names after Zulu and give 7, 1, 2, 3, 5.
    sheets.SetIndexName("Alfabeties");
    EXPECT_EQ(numbers(), (QList<int>{7, 1, 3, 5, 2}));  // one name in two cases: by number
    sheets.SetIndexName("Numeries");
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3, 5, 7}));
}

TEST(DataModule, OneTransactionCoversThePayrollAndTheProgramFolder)
{
    test::TestPayroll payroll;
    TFormdata &fd = payroll.formdata();
    fd.openLive();
    // The single transaction can cover both folders only because the two components share one
    // database object.
    EXPECT_EQ(&fd.EMP_Detail->database(), &fd.Table16->database());
    {
        // The transaction is never committed, so leaving the block rolls it back. Both posts must
        // then be gone, the one in the program folder as well as the one in the payroll.
        store::Transaction tx(fd.Table16->database());
        fd.EMP_Detail->Append();
        fd.EMP_Detail->FieldByName("Payroll").SetAsString("TOETS");
        fd.EMP_Detail->Post();
        fd.Table16->Append();
        fd.Table16->FieldByName("Nommer").SetAsInteger(7);
        fd.Table16->Post();
    }
    EXPECT_TRUE(fd.EMP_Detail->IsEmpty());
    EXPECT_TRUE(fd.Table16->IsEmpty());
}

}  // namespace
