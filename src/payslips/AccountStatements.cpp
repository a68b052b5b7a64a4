/*
 * Prints what one debt account holds: the ledger of its balances and lines, or a summary of one
 * amount per pay sheet. The detail command branches on the company's layout, either to a
 * fixed-width text file that also goes raw to a printer, or to a report that is previewed. The
 * text path and the single-employee report read an in-memory snapshot of the account, while the
 * report over all employees walks linked table cursors. Each report is fully prepared while its
 * cursors, local record sets and captured values are still alive, so the preview receives a
 * finished document. The summary collects its amounts before the sheets are filtered and totals
 * them afterwards.
 */
#include "payslips/AccountStatements.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payslips/DotMatrix.h"
#include "payslips/PayslipPrint.h"
#include "payslips/ReportCells.h"
#include "payslips/TextColumns.h"
#include "platform/os/RawPrinter.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace kv::payslips {

using report::Band;
using report::BandKind;
using report::Context;
using report::HAlign;
using store::DataSet;
using namespace cells;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kKlok = QStringLiteral("Klok");
// The captions follow the column widths of statementLine: the reference starts after 10 characters
// and the details after 25. A change to a width there has to be made in both headers too.
const QString kHeaderEnglish = QStringLiteral("Date      Reference      Description                  Debit    Credit ");
const QString kHeaderAfrikaans =
    QStringLiteral("Datum     Verwysing      Besonderhede                 Debiet   Krediet");

// ---- the ledger through cursors of its own

std::unique_ptr<store::Table> accountRows(const store::Table &balances, int account)
{
    auto rows = cursorOn(balances, QStringLiteral("SKULD1"), QStringLiteral("Rekening"));
    rows->SetRange({account}, {account});
    return rows;
}

std::unique_ptr<store::Table> accountLines(const store::Table &lines, int account)
{
    // The range fixes only the first field of the index, so the cursor gives the lines of every
    // employee on the account, ordered by employee number.
    auto cursor = cursorOn(lines, QStringLiteral("SKULD2"), QStringLiteral("Rekening;Klok"));
    cursor->SetRange({account}, {account});
    return cursor;
}

LedgerLine lineOf(DataSet &lines)
{
    // The values are matched to LedgerLine by position, so their order must stay that of its
    // fields: date, reference, details, debit, credit.
    return {lines.FieldByName(QStringLiteral("Datum")).AsDate(), lines.FieldByName(QStringLiteral("Verw")).AsString(),
            lines.FieldByName(QStringLiteral("Besonderhede")).AsString(),
            lines.FieldByName(QStringLiteral("Debiet")).AsFloat(),
            lines.FieldByName(QStringLiteral("Krediet")).AsFloat()};
}

QString statementLine(const LedgerLine &line)
{
    // A line without a valid date gets an empty text, which the padding below turns into 10
    // blanks, so the later columns keep their places.
    const QString date = line.date.isValid() ? rtl::DateToStr(line.date) : QString();
    // Each text is cut before it is padded, so a long one cannot push the amounts to the right.
    // Details of 60 characters print their first 25.
    return padded(date.left(10), 10) + padded(line.reference.left(15), 15) + padded(line.details.left(25), 25)
           + fixedColumns(line.debit, 2, 10) + fixedColumns(line.credit, 2, 10);
}

// ---- the account-detail command

// The ledger dialog stays on show for the length of the account detail.
class LedgerOnShow {
public:
    // Only a reference to the command is kept, so the command must outlive this object. Either
    // callback may be empty, and calling an empty std::function would throw, hence the tests.
    explicit LedgerOnShow(const AccountCommand &command) : m_command(command)
    {
        if (m_command.showLedger)
            m_command.showLedger();
    }
    ~LedgerOnShow()
    {
        // An exception that leaves a destructor ends the program, and this one also runs while a
        // printing error is unwinding, so whatever hideLedger throws is swallowed here.
        try {
            if (m_command.hideLedger)
                m_command.hideLedger();
        } catch (...) {
            // The command's own error, if any, is the one the clerk sees.
        }
    }
    // A copy would call hideLedger a second time, so copying is ruled out.
    LedgerOnShow(const LedgerOnShow &) = delete;
    LedgerOnShow &operator=(const LedgerOnShow &) = delete;

private:
    const AccountCommand &m_command;
};

bool confirmed(const QString &question, ui::DialogType type)
{
    // Every answer other than Yes counts as No.
    return ui::MessageDlg(question, type, ui::mbYesNo) == ui::mrYes;
}

QString settingsOf(const AccountCommand &command)
{
    return command.settingsPath.isEmpty() ? data::programSettingsPath() : command.settingsPath;
}

std::vector<StatementSheet> statementSheets(store::Table &sheets, bool all)
{
    // Reads whatever record the table stands on, so it serves both the single current sheet and
    // each step of the walk below.
    auto sheetOf = [&sheets] {
        return StatementSheet{sheets.FieldByName(kNommer).AsInteger(),
                              sheets.FieldByName(QStringLiteral("Naam")).AsString()};
    };
    // Without `all`, only the sheet the table stands on is returned and the table is not moved. An
    // empty table gives an empty list, and the statement then consists of its head lines alone.
    if (!all)
        return sheets.IsEmpty() ? std::vector<StatementSheet>{} : std::vector<StatementSheet>{sheetOf()};
    std::vector<StatementSheet> list;
    store::ControlsOff quiet(sheets);
    // The walk ends past the last sheet, so the place is remembered first and restored afterwards.
    // Without that the table would no longer stand on the sheet that was current before printing.
    const store::Bookmark here = sheets.GetBookmark();
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        list.push_back(sheetOf());
    // An empty table has no record to go back to.
    if (!sheets.IsEmpty())
        sheets.GotoBookmark(here);
    return list;
}

void printTextStatement(const AccountCommand &command, int account)
{
    data::TFormdata &m = *data::Formdata;
    const bool english = data::mainWindow().Eng();
    const QString port = askStatementPort(english);
    // Leaving here happens before a printer is opened or RSTAAT.TXT is written. The ledger dialog
    // is still hidden, by the guard in PrintAccountDetail.
    if (port.isEmpty()) {
        ui::MessageDlg(english ? QStringLiteral("Only LPT1 and LPT2 can be used for printing")
                               : QStringLiteral("Daar word slegs voorsiening gemaak vir LPT1 en LPT2"),
                       ui::mtError, ui::mbOK);
        return;
    }
    // The port's printer is found (and a device opened) before anything is written.
    os::RawPrinter printer(port, settingsOf(command));
    const bool all = confirmed(english ? QStringLiteral("Print all ?") : QStringLiteral("Druk almal ?"),
                               ui::mtInformation);
    // Table18 supplies the balance rows and Table19 the lines. The whole account is read even when
    // a single sheet is printed, and the sheets then pick their rows by employee number.
    const AccountLedger ledger(*m.Table18, *m.Table19, account);
    store::Table &company = *m.Tablemagt;
    company.First();
    const QStringList lines = statementLines(company.FieldByName(QStringLiteral("FirmaNaam")).AsString(),
                                             command.accountText, statementSheets(*m.Table16, all), ledger, all,
                                             english);
    // The file is written before the printer gets the same lines, so it is already there if the
    // printing itself fails.
    rtl::WriteTextFile(statementFilePath(), lines);
    printer.Write(dotMatrixText(lines));
    printer.Close();
}

AccountReportSources reportSources(const AccountCommand &command, store::Table &employees)
{
    // The last member stays an invalid date, which stands for the moment of preparing. The sources
    // hold plain pointers, so the caller must keep `employees` alive until the report is prepared.
    return {data::Formdata->Tablemagt, &employees, command.accountText, {}};
}

void printReportStatement(const AccountCommand &command, int account)
{
    data::TFormdata &m = *data::Formdata;
    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
    const AccountReportSources sources = reportSources(command, *employees);
    // Yes lays out every ledger row straight from the tables. Any other answer goes on to the
    // ledger of the employee whose sheet is current.
    if (confirmed(QStringLiteral("Druk vir almal"), ui::mtInformation)) {
        report::ShowPreview(prepareAccountDetail(*m.Table18, *m.Table19, account, sources), command.form);
        return;
    }
    const AccountLedger ledger(*m.Table18, *m.Table19, account);
    // With no pay sheets there is no current record to read, so the employee number becomes 0.
    const int employee = m.Table16->IsEmpty() ? 0 : m.Table16->FieldByName(kNommer).AsInteger();
    report::ShowPreview(prepareEmployeeLedger(ledger, employee, sources), command.form);
}

// Moves the chart of accounts to the chosen account, as the account list does.
void moveToAccount(int account)
{
    store::Table &accounts = *data::Formdata->Table1;
    // A closed table is left alone, and the result of Locate is not used: an account that is not
    // found does not stop the print.
    if (accounts.Active())
        accounts.Locate(QStringLiteral("No"), account);
}

bool accountChosen(const AccountCommand &command)
{
    // The text decides whether an account was chosen; the number is not looked at.
    if (!command.accountText.isEmpty())
        return true;
    ui::ShowMessage(QStringLiteral("First select an account"));
    return false;
}

// ---- the layouts

constexpr Look kBold10{10, true};
constexpr Look kBold11{11, true};

void addPageHeadLine(Band &band, const Sources &from)
{
    // A Cell gives its top before its left edge, then width and height. The three cells share one
    // line: the company up to 106, the date from 120 to 160 and the page number from 160 to the
    // right edge at 190.
    const Cell cells[] = {
        {0, 0, 106, 6, From::Company, "FirmaNaam", kBold11},
        {0, 120, 40, 6, From::Text, "[Date]", {11, true, HAlign::Right}},
        {0, 160, 30, 6, From::Text, "Page: [Page#]", {11, true, HAlign::Right}},
    };
    addCells(band, cells, from);
}

void addColumnHeadings(Band &band, double top)
{
    // Each left edge is the previous one plus its width: 0 + 28.7 = 28.7, + 30.1 = 58.8, + 66.2 =
    // 125, + 32.5 = 157.5, and the last column ends at 190. Changing one width means moving all
    // columns after it.
    const Cell cells[] = {
        {top, 0, 28.7, 5, From::Text, "Date", kBold10},
        {top, 28.7, 30.1, 5, From::Text, "Reference", kBold10},
        {top, 58.8, 66.2, 5, From::Text, "Detail", kBold10},
        {top, 125, 32.5, 5, From::Text, "Debit", {10, true, HAlign::Right}},
        {top, 157.5, 32.5, 5, From::Text, "Credit", {10, true, HAlign::Right}},
    };
    addCells(band, cells);
}

void addPrintedFooter(report::Report &report)
{
    addCell(report.addBand(BandKind::PageFooter, 5),
            {0, 96, 94, 5, From::Text, "Printed : [Date], [Time]", {10, false, HAlign::Right}});
}

report::Report &startReport(report::Report &report, const AccountReportSources &sources, double titleHeight)
{
    report.page.margins = report::Margins::all(10);
    report.printDateTime = sources.printDateTime;
    // The title cell below names this variable in brackets, so the text comes from the sources and
    // not from the layout.
    report.variables.insert(QStringLiteral("ReportTitle"), sources.title);
    // The title itself takes 8 of the band's height. A caller that adds a line below it must ask
    // for more, as prepareEmployeeLedger does with 14.
    addCell(report.addBand(BandKind::ReportTitle, titleHeight),
            {0, 0, 190, 8, From::Text, "Account Details - [ReportTitle]", {14, true, HAlign::Center}});
    return report;
}

// The employee line: number, name, "Balans :" and balance, under a rule.
void addEmployeeLine(Band &band, double top, report::Expression number, report::Expression name,
                     report::Expression balance)
{
    band.addHLine(0, top, 190);
    // addExpression takes left before top, the reverse of a Cell. The same `top` is therefore the
    // second number here and the first in the "Balans :" cell below.
    styled(band.addExpression({0, top, 21, 5}, std::move(number)).setName(kKlok), kBold10);
    styled(band.addExpression({21, top, 106, 5}, std::move(name)).setName(QStringLiteral("Van & voorletters")),
           kBold10);
    addCell(band, {top, 127, 32, 5, From::Text, "Balans :", {10, true, HAlign::Right}});
    formatted(styled(band.addExpression({159, top, 31, 5}, std::move(balance)).setName(QStringLiteral("Balans")),
                     kBold10),
              Format::Money);
}

void addLineCells(Band &band, double debitLeft, Format format)
{
    // The debit column always ends at 157, where the credit column begins, so moving its left edge
    // changes its width: 125 gives 32 and 124 gives 33. The details end at 59 + 65 = 124, so a
    // smaller value would overlap them.
    const double debitWidth = 157 - debitLeft;
    const Cell cells[] = {
        {0, 0, 29, 5, From::Field, "Datum", {10}},
        {0, 29, 30, 5, From::Field, "Verw", {10}},
        {0, 59, 65, 5, From::Field, "Besonderhede", {10}},
        {0, debitLeft, debitWidth, 5, From::Field, "Debiet", {10, false, HAlign::Right}, format},
        {0, 157, 33, 5, From::Field, "Krediet", {10, false, HAlign::Right}, format},
    };
    addCells(band, cells);
}

void addLineSums(Band &band, double debitLeft, Format format)
{
    // The edges repeat those of addLineCells, so with the same `debitLeft` the sums stand right
    // under their columns. What is summed depends on the band: a detail footer covers one ledger
    // row, a summary band the whole report.
    const Cell cells[] = {
        {0, debitLeft, 157 - debitLeft, 6, From::Sum, "Debiet", {10, true, HAlign::Right}, format},
        {0, 157, 33, 6, From::Sum, "Krediet", {10, true, HAlign::Right}, format},
    };
    addCells(band, cells);
}

constexpr Look kSummary10{10, false, HAlign::Center};

}  // namespace

bool isTextStatementLayout(const QString &koevert)
{
    return koevert == QLatin1String("A5 Teksstaat") || koevert.toUpper() == QLatin1String("URB FORMAAT");
}

AccountLedger::AccountLedger(const store::Table &balances, const store::Table &lines, int account)
{
    const std::unique_ptr<store::Table> rows = accountRows(balances, account);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int employee = rows->FieldByName(kKlok).AsInteger();
        // The size before the push is the index of the new row. An employee already known gets the
        // old index stored again, so the first row wins: numbers 7, 9, 7 give 7 -> 0 and 9 -> 1,
        // while the third row is reachable only through rows().
        m_first.insert(employee, m_first.value(employee, m_rows.size()));
        m_rows.push_back({employee, rows->FieldByName(QStringLiteral("Balans")).AsFloat(), {}});
    }
    // Lines are gathered by employee number first, because the balance rows may come in another
    // order. Lines of an employee without a balance row are read but end up in no row.
    QHash<int, std::vector<LedgerLine>> linesOf;
    const std::unique_ptr<store::Table> cursor = accountLines(lines, account);
    for (cursor->First(); !cursor->Eof(); cursor->Next())
        linesOf[cursor->FieldByName(kKlok).AsInteger()].push_back(lineOf(*cursor));
    // Each row gets its own copy of the employee's lines, so two rows of one employee both carry
    // the full set. An employee without lines gets an empty vector.
    for (LedgerRow &row : m_rows)
        row.lines = linesOf.value(row.employee);
}

const LedgerRow *AccountLedger::rowOf(int employee) const
{
    // The result points into the ledger's own vector, so it is valid only while the ledger lives.
    // The vector is filled in the constructor and not changed after that.
    const auto it = m_first.constFind(employee);
    return it == m_first.constEnd() ? nullptr : &m_rows[*it];
}

QStringList statementLines(const QString &companyName, const QString &accountName,
                           const std::vector<StatementSheet> &sheets, const AccountLedger &ledger, bool all,
                           bool english)
{
    const QString dot = QStringLiteral(".");
    const QString balanceCaption = english ? QStringLiteral("Balance : ") : QStringLiteral("Balans : ");
    // Five head lines, with a dot on the filler lines. Each sheet then adds an employee line, a
    // header, its ledger lines and two dots, so one sheet with three ledger lines makes 5 + 7 = 12
    // lines.
    QStringList lines{companyName.left(100), dot, accountName.left(100), dot, dot};
    for (const StatementSheet &sheet : sheets) {
        const LedgerRow *row = ledger.rowOf(sheet.employee);
        const QString number = QString::number(sheet.employee).left(5);
        const QString name = sheet.name.left(40);
        const QString balance = fixedColumns(row ? row->balance : 0.0, 2, 12);
        // With `all` the caption starts at the same column for every sheet, after 5 + 1 + 40 = 46
        // characters. Otherwise it follows directly on the name.
        lines << (all ? padded(number, 5) + QLatin1Char(' ') + padded(name, 40) + balanceCaption + balance
                      : number + QLatin1Char(' ') + name + balanceCaption + balance);
        lines << (english ? kHeaderEnglish : kHeaderAfrikaans);
        if (row)
            for (const LedgerLine &line : row->lines)
                lines << statementLine(line);
        lines << dot << dot;
    }
    return lines;
}

QString statementFilePath()
{
    return QDir(data::payrollFolder()).filePath(QStringLiteral("RSTAAT.TXT"));
}

report::Document prepareAccountDetail(const store::Table &balances, const store::Table &lines, int account,
                                      const AccountReportSources &sources)
{
    // This cursor is the master: the report steps through the account's balance rows, and each
    // step decides which lines the second cursor shows.
    const std::unique_ptr<store::Table> rows = accountRows(balances, account);
    const std::unique_ptr<store::Table> rowLines =
        cursorOn(lines, QStringLiteral("SKULD2"), QStringLiteral("Rekening;Klok"));
    store::DataSource rowSource(rows.get());
    rowLines->SetMasterSource(&rowSource);
    // The master fields match the index fields one by one, so the cursor shows just the lines with
    // the account and employee of the current balance row. That is why it needs no range of its
    // own.
    rowLines->SetMasterFields(QStringLiteral("Rekening;Klok"));

    report::Report report(QStringLiteral("FR_RekDrukDet"));
    startReport(report, sources, 10);
    const Sources from{sources.company, nullptr, sources.employees};
    addPageHeadLine(report.addBand(BandKind::PageHeader, 7), from);
    Band &master = report.addMasterData(*rows, 11);
    master.name = QStringLiteral("MasterData1");
    DataSet *employees = sources.employees;
    // The expressions run during Prepare, once for each master row, so the number, name and
    // balance belong to the row being printed. The name is looked up through the employee cursor
    // by that row's number.
    addEmployeeLine(
        master, 0, [](Context &ctx) { return ctx.value(kKlok); },
        [employees](Context &ctx) {
            return employeeValue(employees, ctx.value(kKlok).toInt(), QStringLiteral("Van & voorletters"));
        },
        [](Context &ctx) { return ctx.value(QStringLiteral("Balans")); });
    // The headings are part of the master band, so they repeat under every employee line. At 5.5
    // with a height of 5 they end at 10.5, inside the band's 11.
    addColumnHeadings(master, 5.5);
    report::Detail &detail = report.addDetail(*rowLines, 5, 0, 6);
    addLineCells(detail.data, 125, Format::Money);
    addLineSums(detail.footer, 125, Format::Money);
    addPrintedFooter(report);
    report::Document document = report::Prepare(report);
    // The data source is declared after the cursor and so destroyed before it. Unlinking here
    // keeps the cursor from holding a pointer to a source that is gone.
    rowLines->SetMasterSource(nullptr);
    return document;
}

report::Document prepareEmployeeLedger(const AccountLedger &ledger, int employee, const AccountReportSources &sources)
{
    // The row's lines in a record set of their own, which the report walks.
    store::ClientDataSet lines(QStringLiteral("SKULD2"));
    // The fields must be defined before CreateDataSet builds the set from them. Their names are
    // the ones addLineCells and addLineSums look for.
    lines.FieldDefs()
        .field(QStringLiteral("Datum"), store::FieldType::Date)
        .str(QStringLiteral("Verw"), 10)
        .str(QStringLiteral("Besonderhede"), 60)
        .field(QStringLiteral("Debiet"), store::FieldType::Currency)
        .field(QStringLiteral("Krediet"), store::FieldType::Currency);
    lines.CreateDataSet();
    const LedgerRow *row = ledger.rowOf(employee);
    if (row)
        for (const LedgerLine &line : row->lines) {
            lines.Append();
            // Without a valid date the field is never set, so the record holds no date at all.
            if (line.date.isValid())
                lines.FieldByName(QStringLiteral("Datum")).SetValue(line.date);
            lines.FieldByName(QStringLiteral("Verw")).SetAsString(line.reference);
            lines.FieldByName(QStringLiteral("Besonderhede")).SetAsString(line.details);
            lines.FieldByName(QStringLiteral("Debiet")).SetAsFloat(line.debit);
            lines.FieldByName(QStringLiteral("Krediet")).SetAsFloat(line.credit);
            lines.Post();
        }

    report::Report report(QStringLiteral("FR_RekDrukDet2"));
    startReport(report, sources, 14);
    DataSet *company = sources.company;
    // The title band must exist already, so this comes after startReport. The period line starts
    // at 8 and is 6 high, which fills the band's 14 exactly.
    styled(report.band(BandKind::ReportTitle)->addExpression({0, 8, 190, 6}, [company](Context &) {
        return QVariant(QStringLiteral("Period : %1 -- %2")
                            .arg(company->FieldByName(QStringLiteral("BPerDatum")).AsString(),
                                 company->FieldByName(QStringLiteral("EPerDatum")).AsString()));
    }).setName(QStringLiteral("Period")), {11, true, HAlign::Center});
    Band &header = report.addBand(BandKind::PageHeader, 18);
    addPageHeadLine(header, {sources.company, nullptr, sources.employees});
    DataSet *employees = sources.employees;
    // Name and balance are the same on all pages, so they are fetched once and captured by value
    // instead of being read for each page.
    const QVariant name = employeeValue(employees, employee, QStringLiteral("Van & voorletters"));
    const double balance = row ? row->balance : 0.0;
    addEmployeeLine(
        header, 7, [employee](Context &) { return QVariant(employee); }, [name](Context &) { return name; },
        [balance](Context &) { return QVariant(balance); });
    addColumnHeadings(header, 12.5);
    Band &master = report.addMasterData(lines, 5);
    master.name = QStringLiteral("MasterData1");
    addLineCells(master, 124, Format::Money);
    // All lines belong to one employee, so the totals stand once in the summary band, not in a
    // footer per ledger row.
    addLineSums(report.addBand(BandKind::Summary, 6), 124, Format::MoneyPoint);
    addPrintedFooter(report);
    return report::Prepare(report);
}

std::map<int, AccountAmount> accountAmounts(DataSet &sheets, DataSet &employees, int account)
{
    std::map<int, AccountAmount> amounts;
    // Only accounts 1 to 20 have fields on a pay sheet; any other number returns an empty map
    // before the tables are touched.
    if (account < 1 || account > 20)
        return amounts;
    store::ControlsOff quiet(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        const int number = sheets.FieldByName(kNommer).AsInteger();
        AccountAmount amount;
        if (account <= 10) {
            // The account number is part of the field name. Account 3 reads `Bedr3`, while account
            // 14 reads `Bedrag4` from the sheet and `Verw14` from the employee: the amount is
            // counted from 11, the reference is not.
            amount.amount = sheets.FieldByName(QStringLiteral("Bedr%1").arg(account)).AsFloat();
        } else {
            amount.amount = sheets.FieldByName(QStringLiteral("Bedrag%1").arg(account - 10)).AsFloat();
            amount.reference = employeeValue(&employees, number, QStringLiteral("Verw%1").arg(account)).toString();
        }
        // emplace does not replace an existing entry, so if two sheets carry the same number the
        // amount of the first one stays.
        amounts.emplace(number, amount);
    }
    return amounts;
}

report::Document prepareAccountSummary(DataSet &sheets, const std::map<int, AccountAmount> &amounts,
                                       const AccountReportSources &sources)
{
    // Finds the entry for the sheet being printed. The lambda refers to the caller's map, which is
    // enough because the report is prepared before this function returns.
    auto amountOf = [&amounts](const Context &ctx) -> const AccountAmount * {
        const auto it = amounts.find(ctx.value(kNommer).toInt());
        return it == amounts.end() ? nullptr : &it->second;
    };
    long double total = 0;
    {
        store::ControlsOff quiet(sheets);
        // The total follows the sheets the current filter shows, not the map, which may hold more.
        // With 100, 50 and 25 in the map and only the first two sheets showing, it is 150.
        for (sheets.First(); !sheets.Eof(); sheets.Next())
            if (const auto it = amounts.find(sheets.FieldByName(kNommer).AsInteger()); it != amounts.end())
                total += it->second.amount;
    }

    report::Report report(QStringLiteral("FR_DrukrekOps"));
    report.page.margins = report::Margins::all(10);
    report.printDateTime = sources.printDateTime;
    report.variables.insert(QStringLiteral("ReportTitle"), sources.title);
    const Sources from{sources.company};
    const Cell title[] = {
        {0, 0, 75, 8, From::Text, " Account Report", {16, true}},
        {0, 75, 115, 8, From::Text, "[ReportTitle]", {16, true, HAlign::Center}},
        {9, 105, 20, 6, From::Text, "Period:", {12, true, HAlign::Center}},
        {9, 125, 27, 6, From::Company, "BPerDatum", {12, true, HAlign::Center}},
        {9, 152, 11, 6, From::Text, "to", {12, true, HAlign::Center}},
        {9, 163, 27, 6, From::Company, "EPerDatum", {12, true, HAlign::Center}},
    };
    addCells(report.addBand(BandKind::ReportTitle, 16), title, from);
    const Cell header[] = {
        {0, 0, 15, 6, From::Text, "No", {10, true, HAlign::Center}},
        {0, 16, 84, 6, From::Text, "Name", {10, true}},
        {0, 100, 55, 6, From::Text, "Reference Number", {10, true, HAlign::Center}},
        {0, 155, 35, 6, From::Text, "Amount", {10, true, HAlign::Center}},
    };
    addCells(report.addBand(BandKind::PageHeader, 6), header);
    Band &master = report.addMasterData(sheets, 5);
    master.name = QStringLiteral("MasterData1");
    addCell(master, {0, 0, 15, 5, From::Field, "Nommer", kSummary10});
    addCell(master, {0, 15, 85, 5, From::Field, "Naam", {10}});
    styled(master.addExpression({100, 0, 55, 5}, [amountOf](Context &ctx) {
        const AccountAmount *a = amountOf(ctx);
        // A sheet without an entry gives an empty value, so it is not shown as having an amount of
        // zero. The amount cell below does the same.
        return a ? QVariant(a->reference) : QVariant();
    }).setName(QStringLiteral("Verwysing")), kSummary10);
    formatted(styled(master.addExpression({155, 0, 35, 5}, [amountOf](Context &ctx) {
        const AccountAmount *a = amountOf(ctx);
        return a ? QVariant(a->amount) : QVariant();
    }).setName(QStringLiteral("Bedrag")), kSummary10), Format::MoneyPoint);
    Band &footer = report.addBand(BandKind::Summary, 6);
    // The sum is built up in long double and rounded to double once, at the end, which keeps
    // rounding errors small over many sheets.
    const double sum = static_cast<double>(total);
    formatted(styled(footer.addExpression({155, 0, 35, 6}, [sum](Context &) { return QVariant(sum); })
                         .setName(QStringLiteral("Total")),
                     kSummary10),
              Format::MoneyPoint);
    Band &pageFooter = report.addBand(BandKind::PageFooter, 5);
    addCell(pageFooter, {0, 0, 70, 5, From::Text, "Page: [Page#]", {10}});
    addCell(pageFooter, {0, 121, 70, 5, From::Text, "Printed: [Date], [Time]", {10, false, HAlign::Right}});
    // The totalling loop left the sheets past their last record, so they are put back on the first
    // before the report walks them.
    sheets.First();
    return report::Prepare(report);
}

void PrintAccountDetail(const AccountCommand &command)
{
    if (!accountChosen(command))
        return;
    // The accounts table is moved before the guard below shows the ledger dialog, so the dialog
    // opens with the chosen account already current.
    moveToAccount(command.account);
    const LedgerOnShow ledger(command);
    store::Table &company = *data::Formdata->Tablemagt;
    // The layout is read from the first company record, and the report path relies on the table
    // staying there for the company name and the period.
    company.First();
    if (isTextStatementLayout(company.FieldByName(QStringLiteral("Koevert")).AsString()))
        printTextStatement(command, command.account);
    else
        printReportStatement(command, command.account);
}

void PrintAccountSummary(const AccountCommand &command)
{
    if (!accountChosen(command))
        return;
    data::TFormdata &m = *data::Formdata;
    store::Table &sheets = *m.Table16;
    SelectionScope scope(sheets, command.options);
    const std::unique_ptr<store::Table> employees = employeeCursor(*m.Table12);
    // The amounts must be read before scope.select filters the sheets, since accountAmounts sees
    // only what the table shows at that moment.
    const std::map<int, AccountAmount> amounts = accountAmounts(sheets, *employees, command.account);
    if (command.showOptions)
        command.showOptions();
    moveToAccount(command.account);
    // The filter is built after the options have been shown, so it takes in what they leave in the
    // company table. From here on the sheets table shows just the selection that is printed and
    // totalled.
    scope.select(rangeFilter(*m.Tablemagt));
    report::ShowPreview(prepareAccountSummary(sheets, amounts, reportSources(command, *employees)), command.form);
}

}  // namespace kv::payslips
