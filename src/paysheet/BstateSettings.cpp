// The pay-sheet form's settings files in the open payroll's folder: read
// when the form is created, written when it closes (RESET.INI,
// PaySlipSettings.ini) or when the setup panel closes (BankWindhoek.ini).

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "paysheet/NamBankFile.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>

namespace kv::paysheet {

namespace {

const QString kReset = QStringLiteral("RESET");
const QString kCashfocus = QStringLiteral("CASHFOCUS");
const QString kFnbCapture = QStringLiteral("FNBCAPTURE");
const QString kBalance = QStringLiteral("Balance");
const QString kPieceWork = QStringLiteral("PieceWork");
const QString kNotUsed = QStringLiteral("NEE");

QString key(int n)
{
    return QString::number(n);
}

}  // namespace

void TFormbstaat::readResetSettings()
{
    m_resetIni = std::make_unique<ini::IniFile>(payrollFile(QStringLiteral("RESET.INI")));
    const ini::IniFile &ini = *m_resetIni;
    readHoursFactor();
    const QString clock = ini.ReadString(kReset, QStringLiteral("KLOKKAART"), kNotUsed);
    LeerEdit->setText(ini.ReadString(kCashfocus, QStringLiteral("LEERNAAM"), QStringLiteral("Cashfocus.txt")));
    Edit11->setText(ini.ReadString(kCashfocus, QStringLiteral("BANKSTAAT"), QStringLiteral("Salary/Wage")));
    Edit55->setText(ini.ReadString(kFnbCapture, QStringLiteral("CLIENTCODE"), QStringLiteral("4055")));
    CheckBox11->setChecked(clock != kNotUsed);
}

// The hours in a working day (DEELTAL), and from them the hours in tariff
// 1's unit (HoursFactor): 1 where time work is paid by the hour, the hours
// per day or period where it is paid by the day or period. A DEELTAL that
// is no positive number would make every hours conversion meaningless, so 9
// is used instead and the clerk is told where to correct it.
void TFormbstaat::readHoursFactor()
{
    const QString text = m_resetIni->ReadString(kReset, QStringLiteral("DEELTAL"), QStringLiteral("9"));
    double value = 0;
    if (rtl::TryStrToFloat(text, value) && std::isfinite(value) && value > 0) {
        m_hoursPerDay = value;
    } else {
        m_hoursPerDay = data::kDefaultHoursFactor;
        ui::MessageDlg(hoursFactorWarning(text, data::mainWindow().Eng()), ui::mtWarning, ui::mbOK);
    }
    const data::TimeWorkUnit unit = data::payrollTimeWorkUnit(data::fd());
    data::HoursFactor = data::tariffUnitHours(unit, m_hoursPerDay);
    data::PeriodHours = unit == data::TimeWorkUnit::Hour
                            ? data::readPeriodHours(m_resetIni->ReadString(QStringLiteral("OverTimeCalc"),
                                                                           QStringLiteral("NormalHoursPerPeriod"),
                                                                           data::kDefaultPeriodHours))
                                  .value_or(0)
                            : 0;
}

void TFormbstaat::writeResetSettings()
{
    if (!m_resetIni)
        return;
    ini::IniFile &ini = *m_resetIni;
    ini.WriteString(kReset, QStringLiteral("KLOKKAART"), CheckBox11->isChecked() ? QStringLiteral("JA") : kNotUsed);
    ini.WriteString(kCashfocus, QStringLiteral("LEERNAAM"), LeerEdit->text());
    ini.WriteString(kCashfocus, QStringLiteral("BANKSTAAT"), Edit11->text());
    ini.WriteString(kFnbCapture, QStringLiteral("CLIENTCODE"), Edit55->text());
}

void TFormbstaat::createPayslipBalance()
{
    CDS_PayslipBalance->CreateDataSet();
    CDS_PayrolNature->CreateDataSet();
    const ini::IniFile ini(payrollFile(QStringLiteral("PaySlipSettings.ini")));
    CDS_PayslipBalance->Append();
    for (int n = 1; n <= 10; ++n)
        CDS_PayslipBalance->FieldByName(key(n)).SetAsBoolean(ini.ReadBool(kBalance, key(n), false));
    CDS_PayslipBalance->Post();
}

void TFormbstaat::writePayslipBalance()
{
    if (!CDS_PayslipBalance->Active())
        return;
    ini::IniFile ini(payrollFile(QStringLiteral("PaySlipSettings.ini")));
    for (int n = 1; n <= 10; ++n)
        ini.WriteBool(kBalance, key(n), CDS_PayslipBalance->FieldByName(key(n)).AsBoolean());
}

// Which quantities count as hours that earn leave: keys "2" to "11" for
// earning slots 1 to 10 (the first three by default), "12" for piecework.
void TFormbstaat::readPayRunParams()
{
    const ini::IniFile ini(payrollFile(QStringLiteral("PieceWorkSetup.ini")));
    for (int slot = 1; slot <= data::kEarningSlots; ++slot)
        data::PayRunParams[slot] = ini.ReadBool(kPieceWork, key(slot + 1), slot <= 3) ? 1 : 0;
    data::PayRunParams[0] = ini.ReadBool(kPieceWork, key(12), true) ? 1 : 0;
}

void TFormbstaat::readBankFileSettings()
{
    BankWindhoekPage->LoadFrom(namBankSettingsPath());
}

void TFormbstaat::writeBankFileSettings()
{
    BankWindhoekPage->SaveTo(namBankSettingsPath());
}

}  // namespace kv::paysheet
