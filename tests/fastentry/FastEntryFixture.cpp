/*
 * Gives the fast-entry tests one payroll per suite and brings it back to a known state around each
 * test. A test first writes its rows with the add and set helpers, then showSpoed opens the
 * tables, installs a modal handler and runs the form while the test drives it. Results are read
 * back either from the payroll folder through separate tables or from the live Table16 as the form
 * lists it. The payroll is shared through a static pointer, so what one test leaves in tables,
 * filters and files reaches the next unless SetUp or TearDown undoes it.
 */
#include "FastEntryFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "platform/ini/IniFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace kv::fastentry::test {

// Null except between SetUpTestSuite and TearDownTestSuite. The static accessors dereference it
// without a check, so they can only be used within that span.
kv::test::TestPayroll *FastEntry::s_payroll = nullptr;

namespace {

// The caller must already have put the record in edit or append state, and posts it afterwards. An
// empty list changes nothing.
void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

}  // namespace

void FastEntry::SetUpTestSuite()
{
    s_payroll = new kv::test::TestPayroll();
}

void FastEntry::TearDownTestSuite()
{
    delete s_payroll;
    s_payroll = nullptr;
}

void FastEntry::SetUp()
{
    data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
    data::UserLevel = 3;
    data::PaySheetOpen = false;
    data::resetPayRunState();
    data::HoursFactor = 9;
    data::setRulesToday(today());
    fd().closeAll();
    // openAsPaySheetForm ties Table12 to the current pay sheet. The tie has to go before the table
    // is emptied and filled, or the employees would still follow Table16.
    fd().Table12->SetMasterSource(nullptr);
    fd().Table12->SetIndexName(QStringLiteral("Numeries"));
    fd().Table16->SetIndexName(QStringLiteral("Numeries"));
    for (store::Table *t : {fd().Table16, fd().Table12, fd().TableOntslag, fd().Table34}) {
        store::OpenFor open(*t);
        t->EmptyTable();
    }
    // These names are looked up in the payroll folder, the next group in the program folder. A
    // file that is not there is no error, because the result of remove is ignored.
    for (const char *name : {"RESET.INI", "VERWERK.INI", "BGroep.txt", "TOETS_NameList.csv"})
        QFile::remove(payrollFile(QString::fromLatin1(name)));
    for (const char *name : {"Upload.ini", "EarningAccounts.ini", "NameListLogFile.txt"})
        QFile::remove(programFile(QString::fromLatin1(name)));
    // The period is March 2025, so the fixed day from today(), 10 March, falls inside it.
    setCompany({{"Periode", 1}, {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)}});
    dialogs().clear();
    otherForm = nullptr;
    otherForms.clear();
}

void FastEntry::TearDown()
{
    // showSpoed clears its handler itself, but an exception out of the form would skip that and
    // leave a handler holding references to dead locals.
    payroll().onModal({});
    fd().closeAll();
    fd().Table12->SetMasterSource(nullptr);
    fd().Table12->SetFiltered(false);
    fd().Table12->SetFilter(QString());
    fd().Table16->SetFiltered(false);
    fd().Table16->SetFilter(QString());
    data::setRulesToday(QDate());
    data::resetPayRunState();
    EXPECT_EQ(dialogs().problems(), QString());
}

QString FastEntry::payrollFile(const QString &name)
{
    return QDir(s_payroll->payrollFolder()).filePath(name);
}

QString FastEntry::programFile(const QString &name)
{
    return QDir(s_payroll->programFolder()).filePath(name);
}

void FastEntry::addSheet(int number, const QString &name, Values values)
{
    store::OpenFor open(*fd().Table16);
    store::Table &sheets = *fd().Table16;
    sheets.Append();
    sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    sheets.FieldByName(QStringLiteral("Naam")).SetAsString(name);
    // Applied after the number and name, so `values` can override either of them.
    setValues(sheets, values);
    sheets.Post();
}

void FastEntry::addEmployee(int number, const QString &name, Values values)
{
    store::OpenFor open(*fd().Table12);
    store::Table &staff = *fd().Table12;
    staff.Append();
    staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
    // The employee filter asks for Aktief = 'Aktief', so a new employee passes it by default. A
    // test that wants an inactive one gives its own Aktief in `values`, which is written later.
    staff.FieldByName(QStringLiteral("Aktief")).SetAsString(QStringLiteral("Aktief"));
    setValues(staff, values);
    staff.Post();
}

void FastEntry::addPerson(int number, const QString &name, Values sheet, Values employee)
{
    // Note the argument order: the pay sheet's values come first, the employee's second. The
    // shared number is what joins the two rows once Table12 follows Table16 on Nommer.
    addEmployee(number, name, employee);
    addSheet(number, name, sheet);
}

void FastEntry::setCompany(Values values)
{
    store::OpenFor open(*fd().Tablemagt);
    store::Table &company = *fd().Tablemagt;
    // Edits the first record and never appends, so the company table must already hold a row.
    // Fields not named in `values` keep what they had.
    company.First();
    company.Edit();
    setValues(company, values);
    company.Post();
}

void FastEntry::setSheet(int number, Values values)
{
    store::OpenFor open(*fd().Table16);
    store::Table &sheets = *fd().Table16;
    // A fatal assertion returns from this helper only; the calling test runs on with the sheet
    // unchanged.
    ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), number)) << number;
    sheets.Edit();
    setValues(sheets, values);
    sheets.Post();
}

void FastEntry::setDayTable(std::initializer_list<const char *> holidays,
                            std::initializer_list<std::pair<const char *, double>> normalHours)
{
    store::OpenFor open(*fd().TableBSUre);
    store::Table &days = *fd().TableBSUre;
    for (days.First(); !days.Eof(); days.Next()) {
        const QString key = days.FieldByName(QStringLiteral("Day")).AsString();
        // The comparison is case-sensitive: "1Su" gives 0, "1S" gives 5 and "1M" gives 9.
        double hours = key.endsWith(QLatin1String("Su")) ? 0 : key.endsWith(QLatin1Char('S')) ? 5 : 9;
        // A key given twice takes its last value, and a key that matches no row has no effect.
        for (const auto &[k, h] : normalHours)
            if (key == QLatin1String(k))
                hours = h;
        // Both fields are written on every row, so holidays and hours from an earlier call do not
        // linger.
        bool holiday = false;
        for (const char *h : holidays)
            holiday = holiday || key == QLatin1String(h);
        days.Edit();
        days.FieldByName(QStringLiteral("Nhrs")).SetAsFloat(hours);
        days.FieldByName(QStringLiteral("Holiday")).SetAsBoolean(holiday);
        days.Post();
    }
}

void FastEntry::writeSetting(const QString &file, const QString &section, const QString &key, const QString &value)
{
    // A name with a slash is taken as a path, any other as a file in the payroll folder. A file of
    // the program folder therefore has to be passed through programFile.
    ini::IniFile(file.contains(QLatin1Char('/')) ? file : payrollFile(file)).WriteString(section, key, value);
}

QString FastEntry::readSetting(const QString &file, const QString &section, const QString &key)
{
    return ini::IniFile(file.contains(QLatin1Char('/')) ? file : payrollFile(file))
        .ReadString(section, key, QStringLiteral("<none>"));
}

void FastEntry::openAsPaySheetForm()
{
    data::TFormdata &m = fd();
    for (store::Table *t : {m.Tablemagt, m.Table6, m.Table16, m.Table12, m.Table1, m.TableOntslag})
        if (!t->Active())
            t->Open();
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    // The employees are matched to the pay sheet by number, so their index is chosen before the
    // master link is made.
    m.Table12->SetIndexName(QStringLiteral("SNumeries"));
    m.Table12->SetMasterSource(m.DataSource16);
    m.Table12->SetMasterFields(QStringLiteral("Nommer"));
    data::fillPaySheetColumns(*m.Table1);
    // With the link in place, the first pay sheet is made current and the employees are reread to
    // follow it.
    m.Table16->First();
    m.Table12->Refresh();
}

void FastEntry::showSpoed(SpoedPage firstPage, const std::function<void(TSpoedForm &)> &drive)
{
    openAsPaySheetForm();
    bool driven = false;
    // Called for each form shown through the modal path, including those that `drive` itself
    // opens, so it can be entered again while the fast-entry form is still up.
    payroll().onModal([&](ui::Form &shown) {
        if (auto *form = dynamic_cast<TSpoedForm *>(&shown)) {
            drive(*form);
            driven = true;
            // `drive` may already have closed the form; the exit button is pressed only if it is
            // still showing.
            if (form->isVisible())
                form->VoltooiButton->click();
            return int(ui::mrNone);
        }
        otherForms << shown.objectName();
        if (otherForm)
            return otherForm(shown);
        return int(ui::mrCancel);
    });
    showSpoedForm(firstPage, nullptr);
    payroll().onModal({});
    // Without this, a form that never appeared would pass unnoticed, since the expectations inside
    // `drive` would simply not run.
    EXPECT_TRUE(driven);
}

QVariant FastEntry::stored(int number, const QString &field)
{
    return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), number,
                                 field);
}

QVariant FastEntry::storedEmployee(int number, const QString &field)
{
    return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("AANSTEL"), QStringLiteral("Nommer"),
                                 number, field);
}

QStringList FastEntry::storedColumn(const QString &field)
{
    // This separate table has no filter and no master, so it also returns pay sheets that the
    // form's filter hides, and it does not move Table16.
    store::Table sheets(QStringLiteral("check"));
    sheets.SetDatabaseName(s_payroll->payrollFolder());
    sheets.SetTableName(QStringLiteral("BSTAAT"));
    sheets.SetIndexName(QStringLiteral("Numeries"));
    sheets.Open();
    QStringList out;
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        out << sheets.FieldByName(field).AsString();
    sheets.Close();
    return out;
}

QStringList FastEntry::listed(const QString &field)
{
    // Walks the live table, so its current filter and index decide which rows come back and in
    // what order. The bookmark puts the cursor back afterwards; 0 stands for an empty table, where
    // there is no row to return to.
    store::Table &sheets = *fd().Table16;
    store::ControlsOff off(sheets);
    const store::Bookmark here = sheets.IsEmpty() ? 0 : sheets.GetBookmark();
    QStringList out;
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        out << sheets.FieldByName(field).AsString();
    if (here)
        sheets.GotoBookmark(here);
    return out;
}

int FastEntry::leaveRows()
{
    store::Table leave(QStringLiteral("check"));
    leave.SetDatabaseName(s_payroll->payrollFolder());
    leave.SetTableName(QStringLiteral("LEAVE"));
    leave.Open();
    const int count = leave.RecordCount();
    leave.Close();
    return count;
}

}  // namespace kv::fastentry::test
