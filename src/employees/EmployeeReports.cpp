#include "employees/EmployeeReports.h"

#include "data/Globals.h"
#include "data/TaxNumber.h"
#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "employees/EmployeeReportsLayout.h"
#include "employees/EmployeeWalk.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

#include <cmath>

namespace kv::employees {

using store::DataSet;
using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");
const QString kPrinted = QStringLiteral("Printed: [Date], [Time]");
const QString kPage = QStringLiteral("Page: [Page#]");

EmployeeReportPreview &installedPreview()
{
    static EmployeeReportPreview preview;
    return preview;
}

QString text(DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsString();
}

QString number(DataSet &ds)
{
    return QString::number(ds.FieldByName(kNommer).AsInteger());
}

QString dateText(const QDate &date)
{
    return rtl::DateToStr(date);
}

QString dateText(DataSet &ds, const QString &field)
{
    return dateText(ds.FieldByName(field).AsDate());
}

QString companyName(data::TFormdata &module)
{
    OpenedTables open{module.Tablemagt};
    module.Tablemagt->First();
    return text(*module.Tablemagt, QStringLiteral("FirmaNaam"));
}

QStringList reportHeading(data::TFormdata &module)
{
    return {data::mainWindow().Stelsel(), companyName(module)};
}

bool inRange(DataSet &employee, int from, int to)
{
    const int n = employee.FieldByName(kNommer).AsInteger();
    return n >= from && n <= to;
}

// A private cursor over another table of the payroll, in entry order.
class TableRows {
public:
    TableRows(Table &like, const QString &tableName)
    {
        m_table.SetDatabaseName(like.DatabaseName());
        m_table.SetTableName(tableName);
        m_table.Open();
    }
    Table &operator*() { return m_table; }

private:
    Table m_table;
};

// The identity label and number of the start-and-dismissal list.
std::pair<QString, QString> identity(DataSet &employee)
{
    const QString id = text(employee, QStringLiteral("ID nommer"));
    if (!id.isEmpty())
        return {QStringLiteral("ID:"), id};
    const QString passport = text(employee, QStringLiteral("Paspoortno"));
    if (!passport.isEmpty())
        return {QStringLiteral("Passport NR:"), passport};
    return {};
}

QList<QStringList> periodLines(const QList<EmploymentPeriod> &periods)
{
    QList<QStringList> lines;
    for (const EmploymentPeriod &p : periods)
        lines.append({dateText(p.start), dateText(p.end), p.equityReason});
    return lines;
}

QList<QStringList> profileLines(DataSet &e, const QList<EmploymentPeriod> &periods)
{
    const auto field = [&e](const char *name) { return text(e, QString::fromUtf8(name)); };
    const auto figure = [&e](const char *name) {
        return rtl::FloatToStr(e.FieldByName(QString::fromUtf8(name)).AsFloat());
    };
    const double age = e.FieldByName(QStringLiteral("Ouderdom1")).AsFloat();
    const QString started = periods.isEmpty() ? QString() : dateText(periods.first().start);
    return {
        {"Number:", number(e)},
        {"ID Number:", field("ID nommer")},
        {"Age:", QString::number(int(std::trunc(age)))},
        {"Sex:", field("Geslag")},
        {"Marriage status:", field("Huwelikstatus")},
        {"Language preference:", field("Taalvoorkeur")},
        {"Date started:", started},
        {"Job title:", field("Posbenaming")},
        {"Department:", field("Departement")},
        {"Rating:", field("Gradering")},
        {"Working hours:", figure("Werksure")},
        {"Hourly rate:", rtl::FixedText(e.FieldByName(QStringLiteral("Uurtarief")).AsFloat(), 2)},
        {"Leave increment:", figure("Verlofinkrement")},
        {"Payment method:", field("Betaalmetode")},
        {"Employee tax:", field("LBS")},
        {"Unemployment insurance:", field("WVF")},
        {"Tax number:", data::taxNumberText(e.FieldByName(QStringLiteral("Belasting nr")).Value())},
        {"Surname:", field("Handelsnaam")},
        {"Full name:", field("Volle voorname")},
        {"Bank:", field("Bank")},
        {"Branch:", field("Taknommer")},
        {"Acc type:", field("Tipe rekening")},
        {"Acc number:", field("Bankrekeningnr")},
        {"Acc holder:", field("AccountHolder")},
        {"Address line 1:", field("Posadreslyn1")},
        {"Address line 2:", field("Posadreslyn2")},
        {"Postcode:", field("Poskode")},
        {"Telephone:", field("Huistelefoon")},
    };
}

// Each employee's rows of one of the employee's detail tables, in entry
// order, as the texts of `columns` (a date as a date).
QHash<int, QList<QStringList>> linesByEmployee(Table &like, const QString &table, const QString &key,
                                               const QStringList &columns)
{
    TableRows rows(like, table);
    QHash<int, QList<QStringList>> byEmployee;
    for ((*rows).First(); !(*rows).Eof(); (*rows).Next()) {
        DataSet &r = *rows;
        QStringList line;
        for (const QString &column : columns)
            line << (r.FieldByName(column).DataType() == store::FieldType::Date ? dateText(r, column) : text(r, column));
        byEmployee[r.FieldByName(key).AsInteger()].append(line);
    }
    return byEmployee;
}

// A section with its lines for the current employee, or for every employee
// in the table's order (the cursor put back where it stood).
QList<ReportSection> employeeSections(Table &employees, bool everyone, const QHash<int, QList<QStringList>> &lines)
{
    const auto section = [&] {
        return ReportSection{{text(employees, kName)}, lines.value(employees.FieldByName(kNommer).AsInteger())};
    };
    QList<ReportSection> sections;
    if (!everyone) {
        if (!employees.IsEmpty())
            sections.append(section());
        return sections;
    }
    EmployeeWalk walk(employees, false);
    for (employees.First(); !employees.Eof(); employees.Next())
        sections.append(section());
    return sections;
}

// A check file's lines and, for each key, the first line with that key.
class CheckLines {
public:
    explicit CheckLines(std::function<QString(const QString &line)> keyOf) : m_keyOf(std::move(keyOf)) {}

    void check(const QString &value, const QString &employee, DuplicateCheck &result)
    {
        const auto first = m_firstByKey.constFind(value);
        if (first != m_firstByKey.constEnd()) {
            result.messages << result.fileLines.at(*first) + QStringLiteral(" / ") + value + QLatin1Char(',')
                                   + employee;
            return;
        }
        const QString line = value + QLatin1Char(',') + employee;
        const QString key = m_keyOf(line);
        if (!m_firstByKey.contains(key))
            m_firstByKey.insert(key, int(result.fileLines.size()));
        result.fileLines << line;
    }

private:
    std::function<QString(const QString &)> m_keyOf;
    QHash<QString, int> m_firstByKey;
};

DuplicateCheck checkDuplicates(Table &employees, const QString &field,
                               std::function<QString(const QString &line)> keyOf)
{
    EmployeeWalk walk(employees, false);
    CheckLines lines(std::move(keyOf));
    DuplicateCheck result;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        const QString value = text(employees, field);
        if (!value.isEmpty())
            lines.check(value, number(employees), result);
    }
    return result;
}

void runDuplicateCheck(const QString &fileName, const std::function<DuplicateCheck()> &check)
{
    rtl::WriteTextFile(fileName, {});
    const DuplicateCheck result = check();
    rtl::WriteTextFile(fileName, result.fileLines);
    for (const QString &message : result.messages)
        ui::ShowMessage(message);
}

}  // namespace

// ---- preview -------------------------------------------------------------------------

EmployeeReportPreview setEmployeeReportPreview(EmployeeReportPreview preview)
{
    EmployeeReportPreview previous = std::move(installedPreview());
    installedPreview() = std::move(preview);
    return previous;
}

void previewEmployeeReport(const EmployeeReport &report)
{
    if (installedPreview())
        installedPreview()(report);
    else
        showEmployeeReport(report);
}

// ---- data ------------------------------------------------------------------------------

QHash<int, QList<EmploymentPeriod>> employmentPeriods(data::TFormdata &module)
{
    TableRows rows(*module.TableOntslag, QStringLiteral("Ontslag"));
    QHash<int, QList<EmploymentPeriod>> byEmployee;
    for ((*rows).First(); !(*rows).Eof(); (*rows).Next()) {
        DataSet &p = *rows;
        byEmployee[p.FieldByName(kNommer).AsInteger()].append(
            {p.FieldByName(QStringLiteral("Indiensdatum")).AsDate(),
             p.FieldByName(QStringLiteral("Ontslagdatum")).AsDate(), text(p, QStringLiteral("EquityReason"))});
    }
    return byEmployee;
}

bool qualifiesForTaxCertificatePaySheet(const QList<EmploymentPeriod> &periods, const QDate &taxYearStart)
{
    if (periods.isEmpty() || !periods.last().end.isValid())
        return true;
    return !taxYearStart.isValid() || periods.last().end > taxYearStart;
}

EmployeeReport startAndDismissalSummary(data::TFormdata &module, int from, int to)
{
    EmployeeReport report{QStringLiteral("Start and Dismissal Dates - Summary"),
                          reportHeading(module),
                          {"Start Date", "Dismissal Date", "Equity Reason"},
                          {},
                          {kPage, kPrinted}};
    const auto periods = employmentPeriods(module);
    Table &employees = *module.Table12;
    EmployeeWalk walk(employees, true);
    for (employees.First(); !employees.Eof(); employees.Next()) {
        if (!inRange(employees, from, to))
            continue;
        const auto [label, id] = identity(employees);
        report.sections.append({{number(employees), text(employees, kName), label, id},
                                periodLines(periods.value(employees.FieldByName(kNommer).AsInteger()))});
    }
    return report;
}

EmployeeReport profileReport(data::TFormdata &module, int first, int last)
{
    EmployeeReport report{QStringLiteral("EMPLOYEES GENERAL PERSONAL INFO"), reportHeading(module), {}, {},
                          {kPage, kPrinted}};
    const auto periods = employmentPeriods(module);
    Table &employees = *module.Table12;
    EmployeeWalk walk(employees, true);
    for (employees.First(); !employees.Eof(); employees.Next()) {
        if (inRange(employees, first, last))
            report.sections.append(
                {{text(employees, kName)},
                 profileLines(employees, periods.value(employees.FieldByName(kNommer).AsInteger()))});
    }
    return report;
}

EmployeeReport tariffReport(data::TFormdata &module, DataSet &source)
{
    EmployeeReport report{QStringLiteral("Tariffs - Confidential"), reportHeading(module),
                          {"No", "Name", "JobName", "Grading", "Tariff", "ID Number", "Start Date", "Dismissal Date"},
                          {ReportSection{}}, {QStringLiteral("[Date] [Time]"), QStringLiteral("Page [Page#]")}};
    source.DisableControls();
    for (source.First(); !source.Eof(); source.Next()) {
        const QDate start = source.FieldByName(QStringLiteral("Datum indiens")).AsDate();
        QDate end = source.FieldByName(QStringLiteral("Datum ontslag")).AsDate();
        if (start.isValid() && end.isValid() && start > end)
            end = QDate();  // re-employed after an earlier dismissal
        report.sections.first().lines.append(
            {number(source), text(source, kName), text(source, QStringLiteral("Posbenaming")),
             text(source, QStringLiteral("Gradering")),
             rtl::FixedText(source.FieldByName(QStringLiteral("Uurtarief")).AsFloat(), 2),
             text(source, QStringLiteral("ID nommer")), dateText(start), dateText(end)});
    }
    source.EnableControls();
    return report;
}

EmployeeReport warningsReport(data::TFormdata &module, bool everyone)
{
    Table &employees = *module.Table12;
    const auto warnings = linesByEmployee(*module.Table13, QStringLiteral("WAARSKU"), QStringLiteral("KlokNr"),
                                          {QStringLiteral("Datum"), QStringLiteral("Opmerking"),
                                           QStringLiteral("Oortreding"), QStringLiteral("Dissiplinere stappe")});
    EmployeeReport report{QStringLiteral("Warning"),
                          {companyName(module), QStringLiteral("Warning"),
                           everyone ? data::mainWindow().Stelsel() : text(employees, kName)},
                          {QString(), QString(), QStringLiteral("INFRINGEMENT"), QStringLiteral("DISCIPLINARY STEPS")},
                          {}, {kPrinted, kPage}};
    report.sections = employeeSections(employees, everyone, warnings);
    return report;
}

EmployeeReport behaviourNotesReport(data::TFormdata &module, bool everyone, bool credits)
{
    Table &employees = *module.Table12;
    const QString note = credits ? QStringLiteral("Krediete") : QStringLiteral("Debiete");
    auto notes = linesByEmployee(*module.Table15, QStringLiteral("PERSOPM"), QStringLiteral("KlokNr"),
                                 {QStringLiteral("Datum"), note});
    for (QList<QStringList> &lines : notes)
        lines.removeIf([](const QStringList &line) { return line.at(1).trimmed().isEmpty(); });
    const bool english = data::mainWindow().Eng();
    const QString title = credits ? (english ? QStringLiteral("Notes about good behaviour")
                                             : QStringLiteral("Aantekeninge oor goeie gedrag"))
                                  : (english ? QStringLiteral("Notes about unacceptable behavious")
                                             : QStringLiteral("Aantekeninge oor onaanvaarbare gedrag"));
    EmployeeReport report{title,
                          {companyName(module), everyone ? data::mainWindow().Stelsel() : text(employees, kName)},
                          english ? QStringList{QStringLiteral("Date"), QStringLiteral("Note")}
                                  : QStringList{QStringLiteral("Datum"), QStringLiteral("Aantekening")},
                          {},
                          {kPrinted, kPage}};
    report.sections = employeeSections(employees, everyone, notes);
    return report;
}

EmployeeReport subjectReport(data::TFormdata &module, bool everyone)
{
    Table &employees = *module.Table12;
    const auto subjects = linesByEmployee(*module.Table17, QStringLiteral("AANSTEL1"), QStringLiteral("Kloknr"),
                                          {QStringLiteral("Onderwerp"), QStringLiteral("Besonderhede")});
    const bool english = data::mainWindow().Eng();
    EmployeeReport report{companyName(module),
                          everyone ? QStringList{data::mainWindow().Stelsel()} : QStringList{},
                          english ? QStringList{QStringLiteral("Subject"), QStringLiteral("Details")}
                                  : QStringList{QStringLiteral("Onderwerp"), QStringLiteral("Besonderhede")},
                          {},
                          {kPrinted, kPage}};
    report.sections = employeeSections(employees, everyone, subjects);
    return report;
}

QStringList freeEmployeeNumbers(const QSet<int> &taken, int count)
{
    QStringList numbers;
    for (int n = kFirstEmployeeNumber; n <= kLastEmployeeNumber && numbers.size() < count; ++n)
        if (!taken.contains(n))
            numbers << QString::number(n);
    return numbers;
}

EmployeeReport availableNumbersReport(const QStringList &numbers)
{
    EmployeeReport report{QStringLiteral("Available Employee Numbers Report"), {}, {QStringLiteral("Number")},
                          {ReportSection{}}, {}};
    for (const QString &n : numbers)
        report.sections.first().lines.append({n});
    return report;
}

DuplicateCheck checkDuplicateBankAccounts(Table &employees)
{
    return checkDuplicates(employees, QStringLiteral("Bankrekeningnr"),
                           [](const QString &line) { return line.section(QLatin1Char(','), 0, 0); });
}

DuplicateCheck checkDuplicateIdNumbers(Table &employees)
{
    return checkDuplicates(employees, QStringLiteral("ID nommer"), [](const QString &line) { return line.left(13); });
}

// ---- commands --------------------------------------------------------------------------

int createTaxCertificatePaySheets(data::TFormdata &module)
{
    if (ui::MessageDlg(QStringLiteral("Skep alle uitstaande betaallêers binne die finansiële jaar vir IRP5 doeleindes? "
                                      "Ontslagdatums word gebruik ."),
                       ui::mtWarning, ui::mbYesNo)
        != ui::mrYes)
        return 0;
    OpenedTables open{module.Table45, module.Table16};
    module.Table45->First();
    const QDate taxYearStart = module.Table45->FieldByName(QStringLiteral("FindatumEerste")).AsDate();
    const auto periods = employmentPeriods(module);
    Table &employees = *module.Table12;
    EmployeeWalk walk(employees, false);
    int made = 0;
    for (employees.First(); !employees.Eof(); employees.Next()) {
        const int employee = employees.FieldByName(kNommer).AsInteger();
        if (tableHoldsNumber(*module.Table16, kNommer, employee)
            || !qualifiesForTaxCertificatePaySheet(periods.value(employee), taxYearStart))
            continue;
        appendPaySheet(module);
        ++made;
    }
    return made;
}

void startAndDismissalSummaryCommand(data::TFormdata &module)
{
    Table &employees = *module.Table12;
    QString first = QStringLiteral("0"), last = QStringLiteral("0");
    {
        EmployeeWalk walk(employees, false);
        if (!employees.IsEmpty()) {
            employees.First();
            first = number(employees);
            employees.Last();
            last = number(employees);
        }
    }
    const QString caption = QStringLiteral("Employees");
    const int from = rtl::StrToInt(ui::InputBox(caption, QStringLiteral("From Employee Number?"), first));
    const int to = rtl::StrToInt(ui::InputBox(caption, QStringLiteral("To Employee Number?"), last));
    previewEmployeeReport(startAndDismissalSummary(module, from, to));
}

void profileReportCommand(data::TFormdata &module)
{
    QString start, end;
    if (!ui::InputQuery(QStringLiteral("Profile report"), QStringLiteral("Start with employee number"), start)
        || !ui::InputQuery(QStringLiteral("Profile report"), QStringLiteral("End with employee number"), end))
        return;
    previewEmployeeReport(profileReport(module, rtl::StrToInt(start), rtl::StrToInt(end)));
}

void tariffReportCommand(data::TFormdata &module, bool includeInactive)
{
    if (includeInactive) {
        EmployeeWalk walk(*module.Table12, false);
        previewEmployeeReport(tariffReport(module, *module.Table12));
        return;
    }
    store::Query &active = *module.Query5;
    active.Close();
    active.Open();
    previewEmployeeReport(tariffReport(module, active));
}

void warningsReportCommand(data::TFormdata &module, bool everyone)
{
    previewEmployeeReport(warningsReport(module, everyone));
}

void subjectReportCommand(data::TFormdata &module, bool everyone)
{
    previewEmployeeReport(subjectReport(module, everyone));
}

void behaviourNotesCommand(data::TFormdata &module, bool credits)
{
    const int answer = ui::MessageDlg(QStringLiteral("Druk almal uit ?"), ui::mtConfirmation, ui::mbYesNo);
    if (answer == ui::mrYes || answer == ui::mrNo)
        previewEmployeeReport(behaviourNotesReport(module, answer == ui::mrYes, credits));
}

void duplicateBankAccountsCommand(data::TFormdata &module)
{
    runDuplicateCheck(QStringLiteral("BankCheck.txt"), [&] { return checkDuplicateBankAccounts(*module.Table12); });
}

void duplicateIdNumbersCommand(data::TFormdata &module)
{
    runDuplicateCheck(QStringLiteral("IDCheck.txt"), [&] { return checkDuplicateIdNumbers(*module.Table12); });
}

}  // namespace kv::employees
