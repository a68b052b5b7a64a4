/*
 * Sets up and tears down the payroll state behind the step tests. The constructor makes the
 * payroll's folder current, fixes the rules' day, opens the tables, links employees to pay sheets
 * and writes the company's basic values before it fills the pay-run state. The helpers write
 * through those same open tables and so move shared cursors: a pay sheet must be current before
 * its fields are set. The destructor undoes the process-wide settings, which would otherwise reach
 * the next test of the same program.
 */
#include "StepsFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"

#include <QDir>
#include <QFile>

namespace kv::payrun::test {

namespace {

rtl::RegionalSettings pointSeparator()
{
    rtl::RegionalSettings s;
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    return s;
}

void setAll(store::DataSet &ds, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
}

}  // namespace

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

StepsTest::StepsTest() : m_previousFolder(QDir::currentPath()), m_regional(pointSeparator())
{
    QDir::setCurrent(folder());
    data::setRulesToday(kToday);
    data::UserLevel = 5;
    data::TFormdata &m = fd();
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table16, m.Table12, m.Table34, m.Table2, m.Table21})
        t->Open();
    m.Table12->SetIndexName(QStringLiteral("SNumeries"));
    m.Table12->SetMasterSource(m.DataSource16);
    m.Table12->SetMasterFields(QStringLiteral("Nommer"));
    setCompany({{"BetaalPeriode", "Maandeliks"}, {"BelastingTabelle", "R.S.A."}, {"Belastingjaar", 2026}});
    data::fillPayRunState(m);
}

StepsTest::~StepsTest()
{
    data::resetPayRunState();
    data::setRulesToday(QDate());
    fd().closeAll();
    QDir::setCurrent(m_previousFolder);
}

// The pay sheet is posted and made current before the employee record is appended, because the
// employee table is linked to the current pay sheet through "Nommer". The maps are applied after
// the defaults, so a test can replace "Betaal" or the name.
void StepsTest::addEmployee(int number, const QString &name, const QVariantMap &sheetValues,
                            const QVariantMap &staffValues)
{
    // The employee first, so that the pay sheet finds it when it is posted.
    store::Table &s = sheet();
    s.Append();
    s.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    s.FieldByName(QStringLiteral("Naam")).SetAsString(name);
    s.FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
    setAll(s, sheetValues);
    s.Post();
    select(number);
    store::Table &e = staff();
    e.Append();
    e.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    e.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
    setAll(e, staffValues);
    e.Post();
    select(number);
}

void StepsTest::select(int number)
{
    // ASSERT_TRUE needs a void function and returns from this one alone; a caller goes on to its
    // next line.
    ASSERT_TRUE(sheet().Locate(QStringLiteral("Nommer"), number));
}

void StepsTest::setSheet(const QVariantMap &values)
{
    sheet().Edit();
    setAll(sheet(), values);
    sheet().Post();
}

void StepsTest::setAccount(int account, const QVariantMap &values)
{
    store::Table &chart = *fd().Table1;
    ASSERT_TRUE(chart.Locate(QStringLiteral("No"), account));
    chart.Edit();
    setAll(chart, values);
    chart.Post();
    // Locate left the cursor on the changed account, so the chart goes back to its first record
    // before the slots are filled from it.
    chart.First();
    data::fillPaySheetColumns(chart);
}

void StepsTest::setCompany(const QVariantMap &values)
{
    store::Table &firma = *fd().Tablemagt;
    firma.First();
    firma.Edit();
    setAll(firma, values);
    firma.Post();
}

ProcessSettings StepsTest::defaults(const ProcessChoices &choices) { return validateProcessSettings(choices); }

}  // namespace kv::payrun::test
