/*
 * Keeps one payroll per test suite and puts its tables, settings files and program state into a
 * known condition before each test. The writers that use the tables of fd() open them, post and
 * close them again, so a test calls them before its form is at work on the same tables. While the
 * form is shown, showAndDrive gives the test its turn inside the modal call, and press and
 * typeInto send the keys. Results are then read in two ways: current sees the record the form is
 * working on, and stored opens a table of its own and sees what has been posted.
 */
#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace kv::paysheet::test {

kv::test::TestPayroll *PaySheetForm::s_payroll = nullptr;

namespace {

// The data set must already be in an append or edit: the callers start one before this and post
// after it. Pairs are written in the order given, so a field named twice ends with the later
// value.
void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

// Opens the table for the scope and closes it again.
class Opened {
public:
    // The destructor closes the table on every way out of the scope, also when an ASSERT returns
    // early as in setAccount. It closes a table that was open beforehand too, so a scope around a
    // table in use takes it away from its user.
    explicit Opened(store::Table &t) : m_table(t) { m_table.Open(); }
    ~Opened() { m_table.Close(); }
    store::Table &operator*() { return m_table; }
    store::Table *operator->() { return &m_table; }

private:
    store::Table &m_table;
};

}  // namespace

void PaySheetForm::SetUpTestSuite()
{
    // The pointer is static and shared by every fixture derived from this class; fd(), payroll()
    // and dialogs() dereference it unchecked, so they may be used only between this call and
    // TearDownTestSuite.
    s_payroll = new kv::test::TestPayroll();
}

void PaySheetForm::TearDownTestSuite()
{
    delete s_payroll;
    s_payroll = nullptr;
}

void PaySheetForm::SetUp()
{
    data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
    data::UserLevel = 3;
    data::PaySheetOpen = false;
    data::resetPayRunState();
    data::setRulesToday(today());
    // Tables are closed before Table12 is detached from its master and given its index, because
    // these table objects live as long as the suite and keep what an earlier test set on them.
    fd().closeAll();
    fd().Table12->SetMasterSource(nullptr);
    fd().Table12->SetIndexName(QStringLiteral("Numeries"));
    for (store::Table *t : {fd().Table16, fd().Table12, fd().TableOntslag}) {
        Opened table(*t);
        table->EmptyTable();
    }
    // The result of remove is ignored on purpose: a file that no earlier test wrote simply is not
    // there.
    for (const char *name : {"RESET.INI", "PaySlipSettings.ini", "PieceWorkSetup.ini", "BankWindhoek.ini"})
        QFile::remove(payrollFile(QString::fromLatin1(name)));
    // The company record is edited, not emptied, so only the fields listed here return to their
    // defaults; a test that changes another one leaves it to the tests after it. The period
    // encloses today(), 10 March 2025.
    setCompany({{"Periode", 1},
                {"BPerDatum", QDate(2025, 3, 1)},
                {"EPerDatum", QDate(2025, 3, 31)},
                {"Afronding", "R1"},
                {"Afronding1", "Na Onder"}});
    // Undoes what a test did to single accounts, such as the one that sets Natura of account 2 to
    // 0.
    for (int account = 1; account <= 20; ++account)
        setAccount(account, {{"Natura", 1}, {"Eenh", QVariant()}});
    // Comes last, so that the check in TearDown counts only what the dialogs recorded after the
    // set-up.
    dialogs().clear();
}

void PaySheetForm::TearDown()
{
    fd().closeAll();
    data::PaySheetOpen = false;
    data::setRulesToday(QDate());
    data::resetPayRunState();
    // A problem recorded by the scripted dialogs fails the test even when all its own expectations
    // held.
    EXPECT_EQ(dialogs().problems(), QString());
}

QString PaySheetForm::payrollFile(const QString &name)
{
    return QDir(s_payroll->payrollFolder()).filePath(name);
}

void PaySheetForm::addSheet(int number, const QString &name, Values values)
{
    Opened sheets(*fd().Table16);
    sheets->Append();
    sheets->FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    sheets->FieldByName(QStringLiteral("Naam")).SetAsString(name);
    // Written after number and name, so a pair in `values` can replace either of them.
    setValues(*sheets, values);
    sheets->Post();
}

// A pay sheet without number cannot be stored through the table's rules,
// as it could in older payrolls; it is written past them.
void PaySheetForm::addSheetWithoutNumber(const QString &name)
{
    Opened sheets(*fd().Table16);
    // Table16 is shared by the whole suite, so the handler is kept and put back after the post;
    // otherwise later sheets would be stored without its rule.
    const auto rule = sheets->BeforePost;
    sheets->BeforePost = nullptr;
    sheets->Append();
    sheets->FieldByName(QStringLiteral("Naam")).SetAsString(name);
    sheets->Post();
    sheets->BeforePost = rule;
}

void PaySheetForm::addEmployee(int number, const QString &name, Values values)
{
    Opened staff(*fd().Table12);
    staff->Append();
    staff->FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    staff->FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
    setValues(*staff, values);
    staff->Post();
}

void PaySheetForm::setCompany(Values values)
{
    Opened company(*fd().Tablemagt);
    company->First();
    company->Edit();
    setValues(*company, values);
    company->Post();
}

void PaySheetForm::setAccount(int account, Values values)
{
    Opened accounts(*fd().Table1);
    // ASSERT returns from this function only: an unknown account is reported as a failure, but the
    // calling test runs on.
    ASSERT_TRUE(accounts->Locate(QStringLiteral("No"), account));
    accounts->Edit();
    setValues(*accounts, values);
    accounts->Post();
}

void PaySheetForm::writeSetting(const QString &file, const QString &section, const QString &key, const QString &value)
{
    ini::IniFile(payrollFile(file)).WriteString(section, key, value);
}

void PaySheetForm::setPeriods(int count, int current)
{
    store::Table calendar(QStringLiteral("calendar"));
    calendar.SetDatabaseName(s_payroll->payrollFolder());
    calendar.SetTableName(QStringLiteral("PERIODES"));
    calendar.Open();
    calendar.EmptyTable();
    for (int n = 1; n <= count; ++n) {
        calendar.Append();
        calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(n);
        // With `current` 3, period 3 begins 2025-03-01 and period 1 two months earlier, on
        // 2025-01-01. The end is the first of the following month less a day, 2025-01-31 for
        // period 1, which gives the right last day for months of any length.
        calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(QDate(2025, 3, 1).addMonths(n - current));
        calendar.FieldByName(QStringLiteral("Einddatum"))
            .SetValue(QDate(2025, 3, 1).addMonths(n - current + 1).addDays(-1));
        calendar.FieldByName(QStringLiteral("Opdateer")).SetAsString(n < current ? QStringLiteral("JA")
                                                                                  : QStringLiteral("NEE"));
        calendar.Post();
    }
    calendar.Close();
    setCompany({{"Periode", current}, {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)}});
}

void PaySheetForm::addPosted(int period, int number, const QString &name, Values values)
{
    // A table object made here carries none of the handlers set on the shared ones.
    store::Table posted(QStringLiteral("posted"));
    posted.SetDatabaseName(s_payroll->payrollFolder());
    posted.SetTableName(QStringLiteral("Bstaat1"));
    posted.Open();
    posted.Append();
    posted.FieldByName(QStringLiteral("Periode")).SetAsInteger(period);
    posted.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    posted.FieldByName(QStringLiteral("Naam")).SetAsString(name);
    setValues(posted, values);
    posted.Post();
    posted.Close();
}

QVariant PaySheetForm::storedIn(const QString &table, const QString &keyField, const QVariant &key,
                                const QString &field)
{
    return kv::test::storedValue(s_payroll->payrollFolder(), table, keyField, key, field);
}

int PaySheetForm::rowCount(const QString &table)
{
    store::Table t(QStringLiteral("count"));
    t.SetDatabaseName(s_payroll->payrollFolder());
    t.SetTableName(table);
    t.Open();
    const int count = t.RecordCount();
    t.Close();
    return count;
}

QByteArray PaySheetForm::fileBytes(const QString &name)
{
    QFile file(payrollFile(name));
    // The marker keeps a file that cannot be opened apart from an empty one, which gives no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void PaySheetForm::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(payrollFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QVariant PaySheetForm::stored(int number, const QString &field)
{
    store::Table sheets(QStringLiteral("check"));
    sheets.SetDatabaseName(s_payroll->payrollFolder());
    sheets.SetTableName(QStringLiteral("BSTAAT"));
    sheets.Open();
    const QVariant value = sheets.Locate(QStringLiteral("Nommer"), number) ? sheets.FieldByName(field).Value()
                                                                           : QVariant();
    sheets.Close();
    return value;
}

int PaySheetForm::storedCount()
{
    store::Table sheets(QStringLiteral("check"));
    sheets.SetDatabaseName(s_payroll->payrollFolder());
    sheets.SetTableName(QStringLiteral("BSTAAT"));
    sheets.Open();
    const int count = sheets.RecordCount();
    sheets.Close();
    return count;
}

void PaySheetForm::showAndDrive(TFormbstaat &form, const std::function<void(TFormbstaat &)> &drive)
{
    // Set inside the handler and checked at the end, as a form that never came up would otherwise
    // pass without one expectation being run.
    bool driven = false;
    s_payroll->onModal([&](ui::Form &shown) {
        shown.activateWindow();
        // Keys go to the application's focus widget, which exists only while a window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        drive(form);
        driven = true;
        form.BitBtn1->click();
        return int(ui::mrNone);
    });
    form.ShowModal();
    // The handler refers to locals of this call, so it must not stay registered after the return.
    s_payroll->onModal({});
    EXPECT_TRUE(driven);
}

QWidget *PaySheetForm::press(int key)
{
    QWidget *focused = QApplication::focusWidget();
    // ASSERT cannot be used in a function that returns a value, hence the separate test for null
    // before the key is sent.
    EXPECT_NE(focused, nullptr);
    if (focused)
        QTest::keyClick(focused, Qt::Key(key));
    return QApplication::focusWidget();
}

void PaySheetForm::typeInto(QWidget *control, const QString &text)
{
    // Only types. For a figure in the grid the caller moves the focus on, usually with press, to
    // have it taken over.
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(control, text);
}

double PaySheetForm::current(const QString &field)
{
    return fd().Table16->FieldByName(field).AsFloat();
}

}  // namespace kv::paysheet::test
