#include "PayslipFixture.h"

#include "data/PayRun.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace kv::payslips::test {

namespace {

void setAll(store::DataSet &ds, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
}

}  // namespace

PayslipTest::PayslipTest()
    : m_regional(rtl::RegionalSettings{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")}),
      m_previousFolder(QDir::currentPath())
{
    QDir::setCurrent(m_payroll.payrollFolder());
    data::TFormdata &m = fd();
    for (store::Table *t : {m.Tablemagt, m.Table1, m.Table4, m.Table6, m.Table16, m.Table12})
        t->Open();
    setCompany({{"FirmaNaam", "Kovaldi Toets"}, {"Afronding", "01c"}, {"Afronding1", "Na Bo"},
                {"BWspan", "A"}, {"EWspan", "Z"}, {"BKlok", 1}, {"EKlok", 999}, {"Periode", 3},
                {"BPerDatum", QDate(2025, 3, 1)}, {"EPerDatum", QDate(2025, 3, 31)}, {"WVFNommer", "U1234"},
                {"Vraesteller", "Anna Smit"}, {"Telefoon", "021 555 0101"}, {"Adreslyn1", "1 Main Road"},
                {"Adreslyn2", "Paarl"}, {"Poskode", "7646"}, {"MaatskappyNo", "2001/1234/07"}});
    data::fillPayRunState(m);

    for (int n = 1; n <= 10; ++n)
        CDS_PayslipBalance.FieldDefs().field(QString::number(n), store::FieldType::Boolean);
    CDS_PayslipBalance.CreateDataSet();
    CDS_PayslipBalance.Append();
    CDS_PayslipBalance.Post();
    CDS_PayrolNature.FieldDefs().fields(store::seq(QStringLiteral("N"), 1, 10), store::FieldType::String, 2);
    CDS_PayrolNature.CreateDataSet();

    employees = std::make_unique<store::Table>(QStringLiteral("Dataset12"));
    employees->SetDatabaseName(m.Table12->DatabaseName());
    employees->SetTableName(m.Table12->TableName());
}

PayslipTest::~PayslipTest()
{
    employees.reset();
    data::resetPayRunState();
    fd().closeAll();
    QDir::setCurrent(m_previousFolder);
}

void PayslipTest::setCompany(const QVariantMap &values)
{
    store::Table &firma = *fd().Tablemagt;
    firma.First();
    firma.Edit();
    setAll(firma, values);
    firma.Post();
}

void PayslipTest::addEmployee(int number, const QVariantMap &values)
{
    store::Table &staff = *fd().Table12;
    staff.Append();
    staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    setAll(staff, values);
    staff.Post();
}

void PayslipTest::addSheet(int number, const QVariantMap &values)
{
    store::Table &s = *fd().Table16;
    s.Append();
    setAll(s, {{"Nommer", number}, {"Naam", QStringLiteral("Worker %1").arg(number)}, {"Werkspan", "A"},
               {"Betaal", "Betaal"}});
    setAll(s, values);
    s.Post();
}

void PayslipTest::addFullSheet()
{
    addEmployee(7, {{"ID nommer", "8001015009087"}, {"Posbenaming", "Packer"}, {"Belasting nr", "123456789"},
                    {"Datum indiens", QDate(2020, 2, 1)}, {"Taknommer", "632005"}, {"Bankrekeningnr", "4071"}});
    addSheet(7, {{"Naam", "Jan Smit"}, {"Alfanommer", "E007"}, {"Betaalmetode", "Bankoorplasing"},
                 {"Beskr1", "Wages"}, {"Hoev1", 10.0}, {"Tarief1", 50.0}, {"ABeskr1", "PAYE"}, {"Bedrag1", 20.0},
                 {"ABeskr2", "UIF"}, {"Bedrag2", 5.0}, {"ABeskr3", "Loan"}, {"Bedrag3", 15.0},
                 {"Bal9", 111.0}, {"Bal10", 222.0}, {"Bal1", 333.0}, {"Verlofbal", 3.5}, {"UreGewerk", 10.0},
                 {"Koevert_boodskap", "Happy Easter"}, {"BelasbareBedr", 1234.5}});
}

PayslipSources PayslipTest::sources()
{
    // Opened afresh, so that it sees the employees the test added.
    employees->Close();
    employees->Open();
    return PayslipSources{fd().Table16, fd().Tablemagt, employees.get(), nullptr};
}

report::Document PayslipTest::prepare(PayslipLayout layout, const PayslipChoices &choices)
{
    return preparePayslips(layout, sources(), choices);
}

PayslipChoices PayslipTest::allBalances()
{
    PayslipChoices choices;
    choices.balances.fill(true);
    choices.printDateTime = QDateTime(QDate(2025, 3, 28), QTime(9, 0));
    return choices;
}

PaySheetParts PayslipTest::parts()
{
    return PaySheetParts{nullptr, &CDS_BSOpsies, &CDS_PayslipBalance, &CDS_PayrolNature};
}

void PayslipTest::setBalanceFlags(const BalanceFlags &flags)
{
    CDS_PayslipBalance.Edit();
    for (int n = 1; n <= 10; ++n)
        CDS_PayslipBalance.FieldByName(QString::number(n)).SetAsBoolean(flags[std::size_t(n - 1)]);
    CDS_PayslipBalance.Post();
}

void PayslipTest::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray PayslipTest::readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

}  // namespace kv::payslips::test
