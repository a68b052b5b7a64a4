#include "payrun/ProcessReports.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/Coins.h"
#include "payrun/EmpDetail.h"
#include "payrun/Opsom.h"
#include "payrun/ProcessReportLayouts.h"
#include "platform/report/Preview.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <QWidget>

#include <algorithm>

namespace kv::payrun {

using store::Table;

namespace {

const QString kTransfer = QStringLiteral("Bankoorplasing");

using data::fd;

QString payrollName()
{
    return data::mainWindow().Stelsel();
}

void preview(const std::unique_ptr<report::Report> &report, QWidget *parent)
{
    report::ShowPreview(*report, parent);
}

// The company record's processing range as a pay-sheet filter.
QString rangeFilter()
{
    Table &company = *fd().Tablemagt;
    company.First();
    return processingRangeFilter(company.FieldByName(QStringLiteral("BWspan")).AsString(),
                                 company.FieldByName(QStringLiteral("EWspan")).AsString(),
                                 company.FieldByName(QStringLiteral("BKlok")).AsInteger(),
                                 company.FieldByName(QStringLiteral("EKlok")).AsInteger());
}

// From the payroll summary on, the pay-sheet table shows every pay sheet.
void clearPaySheetFilter()
{
    Table &sheets = *fd().Table16;
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
}


// ---- coin analysis

// The breakdown form works the notes and coins out into the company record
// when it is created, and stays on screen behind the letter to the bank.
void printCoinAnalysis(QWidget *parent)
{
    TKleingeldform breakdown(parent);
    breakdown.Show();
    preview(coinAnalysisReport(fd(), payrollName()), parent);
}

// ---- period summary and EMP_Detail.dat

void fillSummaryTexts(store::ClientDataSet &texts, const PeriodSummaryTotals &totals)
{
    for (const char *name : {"teluif", "telsdl", "spayuif", "spaysdl", "slevuif", "slevsdl"})
        texts.FieldDefs().str(QString::fromLatin1(name), 20);
    texts.CreateDataSet();
    texts.Append();
    texts.FieldByName(QStringLiteral("teluif")).SetAsString(QString::number(totals.uifContributors));
    texts.FieldByName(QStringLiteral("telsdl")).SetAsString(QString::number(totals.sdlContributors));
    texts.FieldByName(QStringLiteral("spayuif")).SetAsString(totals.uifPayableText);
    texts.FieldByName(QStringLiteral("spaysdl")).SetAsString(totals.sdlPayableText);
    texts.FieldByName(QStringLiteral("slevuif")).SetAsString(totals.uifLeviableText);
    texts.FieldByName(QStringLiteral("slevsdl")).SetAsString(totals.sdlLeviableText);
    texts.Post();
}

void printPeriodSummary(QWidget *parent)
{
    TFormOpsom summary({SummaryOpening::PeriodSummary}, parent);
    summary.SpeedButton1Click(parent);
    writeEmpDetail(empDetailPath(data::payrollFolder()), empDetailRecord(summary.Totals()));
    store::ClientDataSet texts(QStringLiteral("CDS_ListForm"));
    fillSummaryTexts(texts, summary.Totals());
    preview(payPeriodSummaryReport(fd(), payrollName(), texts), parent);
}

// ---- payroll summary

void printPayrollSummary(QWidget *parent)
{
    // Narrowed for the report; afterwards unfiltered, also when it fails.
    clearPaySheetFilter();
    store::KeepFilter filter(*fd().Table16, rangeFilter());
    preview(payrollSummaryReport(fd()), parent);
}

// ---- payment lists over the data module's queries

void printPaymentList(PaymentList list, store::Query &query, QWidget *parent)
{
    query.Close();
    query.Open();
    try {
        preview(paymentListReport(list, fd(), query, payrollName()), parent);
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
}

// ---- transfer lists

EmployeeBanks employeeBanks(const QString &folder)
{
    store::Query query(QStringLiteral("EmployeeBanks"));
    query.SetDatabaseName(folder);
    query.SetSQL(QStringLiteral("SELECT Nommer, Bank, Taknommer, Bankrekeningnr, \"Tipe rekening\" FROM AANSTEL"));
    query.Open();
    EmployeeBanks banks;
    for (query.First(); !query.Eof(); query.Next())
        banks.insert(query.FieldByName(QStringLiteral("Nommer")).AsInteger(),
                     {query.FieldByName(QStringLiteral("Bank")).AsString(),
                      query.FieldByName(QStringLiteral("Taknommer")).AsString(),
                      query.FieldByName(QStringLiteral("Bankrekeningnr")).AsString(),
                      query.FieldByName(QStringLiteral("Tipe rekening")).AsString()});
    query.Close();
    return banks;
}

// The banks of the payroll's bank table, in its order.
QStringList payrollBanks(const QString &folder)
{
    store::Query query(QStringLiteral("Bank"));
    query.SetDatabaseName(folder);
    query.SetSQL(QStringLiteral("SELECT Bank FROM BANK"));
    query.Open();
    QStringList banks;
    for (query.First(); !query.Eof(); query.Next())
        banks << query.FieldByName(QStringLiteral("Bank")).AsString();
    query.Close();
    return banks;
}

bool sameBank(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool inAnyBank(const QString &bank, const QStringList &banks)
{
    return std::any_of(banks.begin(), banks.end(), [&](const QString &b) { return sameBank(bank, b); });
}

// Whether some transfer of the range is paid into a bank that the bank
// table does not hold; those get a list of their own.
bool hasTransfersOutsideBanks(const EmployeeBanks &details, const QStringList &banks)
{
    Table &sheets = *fd().Table16;
    store::ControlsOff off(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        if (!inAnyBank(details.value(sheets.FieldByName(QStringLiteral("Nommer")).AsInteger()).bank, banks))
            return true;
    return false;
}

// One list per bank of the bank table with the transfers into that bank,
// and one more with the transfers into any other bank, when there are any.
void printTransferLists(QWidget *parent)
{
    const QString folder = fd().Table16->DatabaseName();
    const EmployeeBanks details = employeeBanks(folder);
    const QStringList banks = payrollBanks(folder);
    clearPaySheetFilter();
    store::KeepFilter filter(*fd().Table16, QStringLiteral("(Betaalmetode = ") + store::QuotedFilterText(kTransfer)
                          + QStringLiteral(" ) and ") + rangeFilter());
    for (const QString &bank : banks)
        preview(transferListReport(fd(), payrollName(), bank, details,
                                   [bank](const EmployeeBankDetails &e) { return sameBank(e.bank, bank); }),
                parent);
    if (hasTransfersOutsideBanks(details, banks))
        preview(transferListReport(fd(), payrollName(), QString(), details,
                                   [banks](const EmployeeBankDetails &e) { return !inAnyBank(e.bank, banks); }),
                parent);
}

}  // namespace

QString processingRangeFilter(const QString &firstGroup, const QString &lastGroup, int firstNumber, int lastNumber)
{
    return QStringLiteral("( Werkspan >= %1 ) and ( Werkspan <= %2 ) and ( Nommer >= %3 ) and ( Nommer <= %4 ) and "
                          "( Betaal = 'Betaal' )")
        .arg(store::QuotedFilterText(firstGroup), store::QuotedFilterText(lastGroup), QString::number(firstNumber),
             QString::number(lastNumber));
}

void printProcessingReports(const ReportChoices &choices, QWidget *parent)
{
    data::TFormdata &m = fd();
    if (choices.coinAnalysis)
        printCoinAnalysis(parent);
    if (choices.periodSummary)
        printPeriodSummary(parent);
    if (choices.payrollSummary)
        printPayrollSummary(parent);
    else
        clearPaySheetFilter();
    const std::pair<bool, std::pair<PaymentList, store::Query *>> lists[] = {
        {choices.eWalletList, {PaymentList::EWallet, m.Query3}},
        {choices.chequeList, {PaymentList::Cheque, m.Query1}},
        {choices.cashList, {PaymentList::Cash, m.Query2}},
        {choices.cashListWithoutNet, {PaymentList::CashWithoutNet, m.Query2}},
    };
    for (const auto &[chosen, list] : lists)
        if (chosen)
            printPaymentList(list.first, *list.second, parent);
    if (choices.transferList)
        printTransferLists(parent);
}

}  // namespace kv::payrun
