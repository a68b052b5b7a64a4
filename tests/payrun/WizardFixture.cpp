#include "WizardFixture.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "support/PayRunDriving.h"

#include <QDir>
#include <QFile>

namespace kv::payrun::test {

kv::test::TestPayroll *WizardTest::s_payroll = nullptr;

namespace {

void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

class Opened {
public:
    explicit Opened(store::Table &t) : m_table(t), m_wasActive(t.Active())
    {
        if (!m_wasActive)
            m_table.Open();
    }
    ~Opened()
    {
        if (!m_wasActive)
            m_table.Close();
    }
    store::Table *operator->() { return &m_table; }
    store::Table &operator*() { return m_table; }

private:
    store::Table &m_table;
    bool m_wasActive;
};

}  // namespace

ScopedLanguage::ScopedLanguage(bool english) : m_window(english)
{
    data::setMainWindow(&m_window);
}

ScopedLanguage::~ScopedLanguage()
{
    data::setMainWindow(nullptr);
}

QString stepName(ProcessStep step)
{
    switch (step) {
    case ProcessStep::HoursWorked: return QStringLiteral("hours");
    case ProcessStep::EtiHours: return QStringLiteral("eti");
    case ProcessStep::AttendanceBonus: return QStringLiteral("bonus");
    case ProcessStep::LeaveIncrement: return QStringLiteral("leave/N");
    case ProcessStep::CopyLeaveIncrement: return QStringLiteral("leave=inc");
    case ProcessStep::UifAndFormulas: return QStringLiteral("uif");
    case ProcessStep::Paye: return QStringLiteral("paye");
    case ProcessStep::SkillsLevy: return QStringLiteral("sdl");
    case ProcessStep::RoundNetDown: return QStringLiteral("round");
    case ProcessStep::LeaveBalances: return QStringLiteral("balances");
    }
    return {};
}

void RecordingSteps::run(ProcessStep step, data::TFormdata &module, const ProcessSettings &, const ProgressTick &tick)
{
    m_log.calls << module.Table16->FieldByName(QStringLiteral("Nommer")).AsString() + QLatin1Char(':') + stepName(step);
    if (tick)
        tick();
    if (m_log.action)
        m_log.action(step, module);
}

void WizardTest::SetUpTestSuite()
{
    s_payroll = new kv::test::TestPayroll();
}

void WizardTest::TearDownTestSuite()
{
    delete s_payroll;
    s_payroll = nullptr;
}

void WizardTest::SetUp()
{
    data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
    data::UserLevel = 3;
    data::resetPayRunState();
    data::setRulesToday(QDate(2025, 3, 10));
    fd().closeAll();
    store::Table &staff = *fd().Table12;
    staff.SetMasterSource(nullptr);
    staff.SetIndexName(QStringLiteral("Numeries"));
    for (store::Table *t : {fd().Table16, fd().Table12, fd().Table4, fd().Table34, fd().Table6}) {
        Opened table(*t);
        table->EmptyTable();
    }
    for (const char *name : {"VERWERK.INI", "skills.ini", "PieceWorkSetup.ini", "RESET.INI", "Vraag.txt", "Antwoord.txt"})
        QFile::remove(payrollFile(QString::fromLatin1(name)));
    QFile::remove(programFile(QStringLiteral("EarningAccounts.ini")));
    setCompany({{"Periode", 1},
                {"Afronding", "01c"},
                {"Afronding1", "Na Bo"},
                {"BetaalPeriode", "Maandeliks"},
                {"BelastingTabelle", "R.S.A."},
                {"Belastingjaar", 2026},
                {"Oortydtarief1", 1.5},
                {"Oortydtarief2", 2.0}});
    setPeriod(1, QDate(2025, 3, 1), QDate(2025, 3, 31));
    data::HoursFactor = 9;
    dialogs().clear();
}

void WizardTest::TearDown()
{
    payroll().onModal({});
    fd().closeAll();
    fd().Table16->SetFiltered(false);
    fd().Table16->SetFilter(QString());
    fd().Table12->SetMasterSource(nullptr);
    data::resetPayRunState();
    data::setRulesToday(QDate());
    EXPECT_EQ(dialogs().problems(), QString());
}

QString WizardTest::payrollFile(const QString &name)
{
    return QDir(s_payroll->payrollFolder()).filePath(name);
}

QString WizardTest::programFile(const QString &name)
{
    return QDir(s_payroll->programFolder()).filePath(name);
}

void WizardTest::addSheet(int number, const QString &name, Values values)
{
    Opened sheets(*fd().Table16);
    sheets->Append();
    sheets->FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    sheets->FieldByName(QStringLiteral("Naam")).SetAsString(name);
    sheets->FieldByName(QStringLiteral("Betaal")).SetAsString(QStringLiteral("Betaal"));
    setValues(*sheets, values);
    sheets->Post();
}

void WizardTest::addEmployee(int number, Values values)
{
    Opened staff(*fd().Table12);
    staff->Append();
    staff->FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    staff->FieldByName(QStringLiteral("Van & voorletters")).SetAsString(QStringLiteral("Werker %1").arg(number));
    setValues(*staff, values);
    staff->Post();
}

void WizardTest::addGroup(const QString &name)
{
    Opened groups(*fd().Table4);
    groups->Append();
    groups->FieldByName(QStringLiteral("Werkspan")).SetAsString(name);
    groups->Post();
}

void WizardTest::setCompany(Values values)
{
    Opened company(*fd().Tablemagt);
    company->First();
    company->Edit();
    setValues(*company, values);
    company->Post();
}

void WizardTest::setAccount(int account, Values values)
{
    Opened accounts(*fd().Table1);
    ASSERT_TRUE(accounts->Locate(QStringLiteral("No"), account));
    accounts->Edit();
    setValues(*accounts, values);
    accounts->Post();
}

void WizardTest::setPeriod(int number, const QDate &begin, const QDate &end)
{
    Opened periods(*fd().Table6);
    periods->Append();
    periods->FieldByName(QStringLiteral("Periodenr")).SetAsInteger(number);
    periods->FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
    periods->FieldByName(QStringLiteral("Einddatum")).SetValue(end);
    periods->Post();
}

void WizardTest::writeSetting(const QString &file, const QString &section, const QString &key, const QString &value)
{
    ini::IniFile(payrollFile(file)).WriteString(section, key, value);
}

QString WizardTest::readSetting(const QString &path, const QString &section, const QString &key)
{
    return ini::IniFile(path).ReadString(section, key, QStringLiteral("<missing>"));
}

QVariant WizardTest::stored(const QString &table, const QString &keyField, const QVariant &key, const QString &field)
{
    return kv::test::storedValue(s_payroll->payrollFolder(), table, keyField, key, field);
}

void WizardTest::openPaySheetTables()
{
    kv::test::openPaySheetTables(fd());
}

void WizardTest::showAndDrive(TVerwerkWizForm &wizard, const std::function<void()> &drive)
{
    bool driven = false;
    s_payroll->onModal([&](ui::Form &) {
        drive();
        driven = true;
        return int(ui::mrCancel);
    });
    wizard.ShowModal();
    s_payroll->onModal({});
    EXPECT_TRUE(driven);
}

}  // namespace kv::payrun::test
