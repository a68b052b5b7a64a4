// Posting of the current period. The checks run first and write nothing; then
// every write (period summary, calendar, balances, history, ledger, leave,
// employer amounts, company period, posted copies) happens in one transaction
// over the payroll's connection, to which the program folder's database is
// attached, so that a failure anywhere leaves the payroll as it was.

#include "payrun/Posting.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "data/PeriodDates.h"
#include "data/Unitdata.h"
#include "payrun/EmpDetail.h"
#include "payrun/HistoryWriters.h"
#include "payrun/Opsom.h"
#include "payrun/PostingRows.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLabel>

#include <vector>

namespace kv::payrun {

using store::DataSet;
using store::Field;
using store::Table;

namespace {

const QString kPaid = QStringLiteral("Betaal");
const QString kUpdated = QStringLiteral("JA");
const QString kNotUpdated = QStringLiteral("NEE");
const QString kPaidFilter = QStringLiteral("( Betaal = 'Betaal' )");
const QString kLeaveReason = QStringLiteral("Normale verlof inkrement");

const QString kLevelTooLowEnglish = QStringLiteral("Password level too low");
const QString kLevelTooLow = QStringLiteral("Wagwoord vlak te laag");
const QString kLastWarning = QStringLiteral("LAST WARNING - Are you want to update this period ?");
const QString kNegativePayments = QStringLiteral("There are negative payments - Please correct");
const QString kAlreadyUpdated = QStringLiteral(
    "This period has already been updated. Are you sure this is not an incorrect double update and that it is "
    "required to add another update to this period to complete it?");
const QString kCheckingNet = QStringLiteral("Toets of daar betaalstrokies met negatiewe netto uitbetalings is");
const QString kTransferring = QStringLiteral("Die inligting op die betaalstrokies word oorgedra na permanente lêers");
const QString kCopying = QStringLiteral("Betaalstrokies vir latere naslaan en druk word geskep");

QString periodMissingMessage(int period)
{
    return QStringLiteral("Period %1 is not in the pay-period calendar. Add it to the calendar on the pay sheet's "
                          "\"Periodes\" tab and post again. Nothing has been posted.")
        .arg(period);
}

QString employerAmountsNotStored(const QString &reason)
{
    return QStringLiteral("The period has been posted, but the monthly employer amounts (SDL, UIF and PAYE) were "
                          "not stored: %1\nPost them by hand with \"EMP Post\" on the pay sheet's \"Periodes\" tab.")
        .arg(reason);
}

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The pay-sheet form's bar and label; either may be missing.
class Progress {
public:
    explicit Progress(const PostingDisplay &display) : m_bar(display.progress), m_label(display.status) {}

    void start(int max)
    {
        if (!m_bar)
            return;
        m_bar->SetMin(0);
        m_bar->SetMax(max);
        m_bar->SetStep(1);
        m_bar->SetPosition(1);
        m_bar->show();
    }
    void caption(const QString &text)
    {
        if (m_label) {
            m_label->setText(text);
            m_label->show();
        }
        processPendingEvents();
    }
    void hideCaption()
    {
        if (m_label)
            m_label->hide();
        processPendingEvents();
    }
    void step()
    {
        if (m_bar)
            m_bar->StepIt();
    }
    void hideBar()
    {
        if (m_bar)
            m_bar->hide();
    }

private:
    ui::ProgressBar *m_bar;
    QLabel *m_label;
};

// The employee picture follows the pay sheet through the personnel table;
// unbinding it for the run keeps the walk from loading every picture.
class PictureOff {
public:
    explicit PictureOff(ui::DBImage *picture) : m_picture(picture)
    {
        if (m_picture) {
            m_source = m_picture->DataSource();
            m_picture->SetDataSource(nullptr);
        }
    }
    ~PictureOff()
    {
        if (m_picture)
            m_picture->SetDataSource(m_source);
    }
    PictureOff(const PictureOff &) = delete;
    PictureOff &operator=(const PictureOff &) = delete;

private:
    ui::DBImage *m_picture;
    store::DataSource *m_source = nullptr;
};

// Puts the pay sheets in employee-number order for the run and back after it.
class NumberOrder {
public:
    explicit NumberOrder(Table &sheets) : m_sheets(sheets), m_index(sheets.IndexName()), m_fields(sheets.IndexFieldNames())
    {
        if (m_index != QLatin1String("Numeries") || !m_fields.isEmpty())
            m_sheets.SetIndexName(QStringLiteral("Numeries"));
    }
    ~NumberOrder()
    {
        if (m_sheets.IndexName() == m_index && m_fields.isEmpty())
            return;
        try {
            if (m_fields.isEmpty())
                m_sheets.SetIndexName(m_index);
            else
                m_sheets.SetIndexFieldNames(m_fields);
        } catch (const std::exception &) {
            // The order is a view setting; the posting's outcome stands.
        }
    }
    NumberOrder(const NumberOrder &) = delete;
    NumberOrder &operator=(const NumberOrder &) = delete;

private:
    Table &m_sheets;
    QString m_index, m_fields;
};

void cancelEdits(std::initializer_list<DataSet *> dataSets)
{
    for (DataSet *ds : dataSets)
        if (ds && (ds->State() == store::DataSetState::Edit || ds->State() == store::DataSetState::Insert))
            ds->Cancel();
}

// ---- the checks

bool refuse(const QString &text, ui::DialogType type)
{
    ui::MessageDlg(text, type, ui::mbOK);
    return false;
}

bool mayPost()
{
    if (data::UserLevel == 3 || data::UserLevel == 5)
        return true;
    return refuse(data::mainWindow().Eng() ? kLevelTooLowEnglish : kLevelTooLow, ui::mtWarning);
}

bool lastWarningConfirmed()
{
    return ui::MessageDlg(kLastWarning, ui::mtWarning, ui::mbYesNo) != ui::mrNo;
}

bool anyNegativeNet(Table &sheets, Progress &progress)
{
    progress.caption(kCheckingNet);
    progress.start(sheets.RecordCount());
    bool negative = false;
    {
        store::ControlsOff off(sheets);
        Field &net = sheets.FieldByName(QStringLiteral("Netto"));
        for (sheets.First(); !sheets.Eof() && !negative; sheets.Next()) {
            progress.step();
            negative = net.AsFloat() < 0;
        }
    }
    progress.hideCaption();
    return negative;
}

bool findPeriod(Table &calendar, int period)
{
    return calendar.Locate(QStringLiteral("Periodenr"), period);
}

bool repeatedUpdateAllowed(Table &calendar)
{
    if (calendar.FieldByName(QStringLiteral("Opdateer")).AsString() != kUpdated)
        return true;
    ui::ShowMessage(kAlreadyUpdated);
    return ui::MessageDlg(kAlreadyUpdated, ui::mtInformation, ui::mbYesNo) != ui::mrNo;
}

// ---- the period as a whole

PeriodSummaryTotals summarisePaidSheets(Table &sheets)
{
    struct Unfilter {
        Table &t;
        ~Unfilter()
        {
            t.SetFilter(QString());
            t.SetFiltered(false);
        }
    } unfilter{sheets};
    sheets.SetFilter(kPaidFilter);
    sheets.SetFiltered(true);
    TFormOpsom summary({SummaryOpening::PeriodSummary});
    summary.SpeedButton1Click();
    return summary.Totals();
}

void markPeriod(Table &calendar, const PeriodSummaryTotals &totals, int sheetCount)
{
    calendar.Edit();
    Field &updated = calendar.FieldByName(QStringLiteral("Opdateer"));
    const bool first = updated.AsString() != kUpdated;
    updated.SetAsString(kUpdated);
    auto put = [&calendar, first](const char *name, double value) {
        Field &f = calendar.FieldByName(QString::fromLatin1(name));
        f.SetValue(first ? value : static_cast<double>(static_cast<long double>(f.AsFloat()) + value));
    };
    put("NrWkn", sheetCount);
    put("NrUif", totals.uifContributors);
    put("NrSdl", totals.sdlContributors);
    put("PayableUIF", totals.uifPayable);
    put("PayableSDL", totals.sdlPayable);
    put("LeviableUIF", totals.uifLeviable);
    put("LeviableSDL", totals.sdlLeviable);
    put("PAYE", totals.payeTotal);
    if (first) {
        calendar.FieldByName(QStringLiteral("NrETI")).SetAsInteger(0);
        calendar.FieldByName(QStringLiteral("ETI")).SetAsFloat(0);
    }
    calendar.Post();
}

// The period after the posted one: the calendar's next record, or one
// appended after the calendar's last period when the posted one was the last.
int nextPeriod(Table &calendar, const QString &payFrequency)
{
    calendar.Next();
    if (!calendar.Eof())
        return calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
    int last = 0;
    QDate lastEnd;
    {
        store::ControlsOff off(calendar);
        calendar.Last();
        last = calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger();
        lastEnd = calendar.FieldByName(QStringLiteral("Einddatum")).AsDate();
    }
    const data::PeriodDates dates = data::nextPeriodDates(lastEnd, payFrequency);
    calendar.Append();
    calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(last + 1);
    calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(dates.begin);
    calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(dates.end);
    calendar.FieldByName(QStringLiteral("Opdateer")).SetAsString(kNotUpdated);
    calendar.Post();
    return last + 1;
}

// ---- the rows of one pay sheet

struct Common {
    int period = 0;
    QDate begin, end;
    QString user;
};

class LeaveWriter {
public:
    explicit LeaveWriter(Table &t) : m_w(t)
    {
        for (const char *name : {"BDatum", "EDatum", "Inkrement", "BV", "OV", "SV", "MV", "ASV", "VerlofRede", "KlokNr"})
            m_f.push_back(m_w.fieldIndex(QString::fromLatin1(name)));
    }
    void write(const Common &c, int employee, double increment)
    {
        m_w.set(m_f[0], c.begin);
        m_w.set(m_f[1], c.end);
        m_w.set(m_f[2], increment);
        for (int i = 3; i <= 7; ++i)
            m_w.set(m_f[i], 0.0);
        m_w.set(m_f[8], kLeaveReason);
        m_w.set(m_f[9], employee);
        m_w.append();
    }
    void finish() { m_w.finish(); }

private:
    store::TableWriter m_w;
    std::vector<int> m_f;
};

// Each balance slot less its deduction slot's amount.
class BalanceReducer {
public:
    explicit BalanceReducer(Table &sheets) : m_sheets(sheets)
    {
        for (int slot = 1; slot <= kSlots; ++slot)
            m_pairs.push_back({&sheets.FieldByName(QStringLiteral("Bedrag%1").arg(slot)),
                               &sheets.FieldByName(data::deductionBalanceField(slot))});
    }
    void reduce()
    {
        std::vector<double> amounts;
        for (const auto &[amount, balance] : m_pairs)
            amounts.push_back(amount->AsFloat());
        m_sheets.Edit();
        for (size_t i = 0; i < m_pairs.size(); ++i)
            if (amounts[i] != 0)
                m_pairs[i].second->SetAsFloat(
                    static_cast<double>(static_cast<long double>(m_pairs[i].second->AsFloat()) - amounts[i]));
        m_sheets.Post();
    }

private:
    Table &m_sheets;
    std::vector<std::pair<Field *, Field *>> m_pairs;
};

struct PostingTables {
    Table &sheets, &history, &ledger, &leave;
};

void postPaidSheets(PostingTables t, const Common &common, const QHash<int, double> &ages, Progress &progress)
{
    store::ControlsOff off(t.sheets);
    const PostedSheetReader reader(t.sheets);
    BalanceReducer balances(t.sheets);
    HistoryWriter history(t.history);
    LedgerWriter ledger(t.ledger);
    LeaveWriter leave(t.leave);
    const RowStamp stamp{common.period, common.end, common.user, kPostedReference};
    Field &paid = t.sheets.FieldByName(QStringLiteral("Betaal"));
    Field &number = t.sheets.FieldByName(QStringLiteral("Nommer"));
    Field &increment = t.sheets.FieldByName(QStringLiteral("Verlofink"));
    for (t.sheets.First(); !t.sheets.Eof(); t.sheets.Next()) {
        progress.step();
        if (paid.AsString() != kPaid)
            continue;
        detail::forPaySheet(t.sheets, [&] {
            const int employee = number.AsInteger();
            PostedSheet sheet = reader.read();
            sheet.age = ages.value(employee, 0);
            const double leaveIncrement = increment.AsFloat();
            balances.reduce();
            leave.write(common, employee, leaveIncrement);
            const PostedRows rows = postedRows(sheet);
            for (const HistoryRow &row : rows.history)
                history.write(stamp, employee, row);
            for (const LedgerLine &line : rows.ledger)
                ledger.write(stamp, employee, line);
        });
    }
    history.finish();
    ledger.finish();
    leave.finish();
}

// The three monthly employer amounts, in a savepoint of their own: when they
// cannot be stored the rest of the posting still stands, and the reason is
// returned for the clerk.
std::optional<QString> storeEmployerAmounts(Table &amounts, store::Database &payroll, const EmpAmounts &emp,
                                            const Common &common)
{
    try {
        store::Transaction savepoint(payroll);
        if (!amounts.Active())
            amounts.Open();
        if (&amounts.database() != &payroll)
            throw KovaldiError(QStringLiteral("the program folder's table is not reached through the payroll's "
                                              "database"));
        const std::pair<const char *, double> rows[] = {{"SDL", emp.sdl}, {"UIF", emp.uif}, {"PAYE", emp.paye}};
        for (const auto &[code, amount] : rows) {
            amounts.Append();
            amounts.FieldByName(QStringLiteral("Month")).SetAsString(emp.month);
            amounts.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromLatin1(code));
            amounts.FieldByName(QStringLiteral("Payroll")).SetAsString(data::mainWindow().Stelsel());
            amounts.FieldByName(QStringLiteral("Amount")).SetAsFloat(amount);
            amounts.FieldByName(QStringLiteral("BPer")).SetAsInteger(common.period);
            amounts.FieldByName(QStringLiteral("EPer")).SetAsInteger(common.period);
            amounts.FieldByName(QStringLiteral("FinYear")).SetAsString(emp.finYear);
            amounts.FieldByName(QStringLiteral("BDate")).SetValue(common.begin);
            amounts.FieldByName(QStringLiteral("EDate")).SetValue(common.end);
            amounts.FieldByName(QStringLiteral("DateStamp")).SetAsDateTime(QDateTime::currentDateTime());
            amounts.Post();
        }
        savepoint.commit();
        return std::nullopt;
    } catch (const std::exception &error) {
        cancelEdits({&amounts});
        return QString::fromLocal8Bit(error.what());
    }
}

void moveCompanyOn(Table &company, int next)
{
    company.First();
    company.Edit();
    company.FieldByName(QStringLiteral("Periode")).SetAsInteger(next);
    company.Post();
}

// The copies are appended past their cursor, as the history is.
void copyPaySheets(Table &sheets, Table &copies, int period, Progress &progress)
{
    progress.start(sheets.RecordCount());
    progress.caption(kCopying);
    store::TableWriter writer(copies);
    std::vector<std::pair<int, Field *>> pairs;  // copy field, pay-sheet field
    for (const store::FieldDef &to : writer.layout().fieldDefs()) {
        const QString &name = to.name;
        if (to.calculated || name == QLatin1String("Nr") || name == QLatin1String("Periode")
            || name == QLatin1String("Alfanommer"))
            continue;
        if (Field *from = sheets.FindField(name))
            pairs.emplace_back(writer.fieldIndex(name), from);
    }
    const int periodField = writer.fieldIndex(QStringLiteral("Periode"));
    store::ControlsOff off(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        progress.step();
        detail::forPaySheet(sheets, [&] {
            writer.set(periodField, period);
            for (const auto &[to, from] : pairs)
                writer.set(to, from->Value());
            writer.append();
        });
    }
    writer.finish();
}

// Every refusal comes before the first write.
bool checksPass(data::TFormdata &fd, int period, Progress &progress)
{
    if (!mayPost() || !lastWarningConfirmed())
        return false;
    Table &sheets = *fd.Table16;
    sheets.SetFiltered(false);
    if (anyNegativeNet(sheets, progress))
        return refuse(kNegativePayments, ui::mtError);
    progress.start(sheets.RecordCount());
    progress.caption(kTransferring);
    if (!findPeriod(*fd.Table6, period))
        return refuse(periodMissingMessage(period), ui::mtError);
    return repeatedUpdateAllowed(*fd.Table6);
}

Common commonValues(Table &company, int period)
{
    return {period, company.FieldByName(QStringLiteral("BPerDatum")).AsDate(),
            company.FieldByName(QStringLiteral("EPerDatum")).AsDate(), data::mainWindow().Gebruiker()};
}

// The writes; returns why the employer amounts were not stored, if they were not.
std::optional<QString> writePosting(data::TFormdata &fd, const EmpAmounts &emp, const Common &common,
                                    Progress &progress, const std::function<void()> &beforeCommit)
{
    Table &sheets = *fd.Table16;
    Table &company = *fd.Tablemagt;
    store::Database &payroll = sheets.database();
    store::Transaction transaction(payroll);
    store::NoCalcOnEdit noCalc({fd.Table16, fd.Table21, fd.Table19, fd.Table34, fd.Table25, fd.EMP_Detail});
    try {
        const QHash<int, double> ages = employeeAges(*fd.Table12);
        const PeriodSummaryTotals totals = summarisePaidSheets(sheets);
        markPeriod(*fd.Table6, totals, sheets.RecordCount());
        const int next = nextPeriod(*fd.Table6, company.FieldByName(QStringLiteral("BetaalPeriode")).AsString());
        postPaidSheets({sheets, *fd.Table21, *fd.Table19, *fd.Table34}, common, ages, progress);
        progress.hideCaption();
        moveCompanyOn(company, next);
        copyPaySheets(sheets, *fd.Table25, common.period, progress);
        // The program folder's table last: its database is locked from this
        // write to the commit, and every other payroll's posting waits for it.
        const std::optional<QString> employerFailure = storeEmployerAmounts(*fd.EMP_Detail, payroll, emp, common);
        if (beforeCommit)
            beforeCommit();
        transaction.commit();
        return employerFailure;
    } catch (...) {
        cancelEdits({&sheets, &company, fd.Table6, fd.Table21, fd.Table19, fd.Table34, fd.Table25, fd.EMP_Detail});
        throw;
    }
}

}  // namespace

void postPeriod(const EmpAmounts &emp, const PostingDisplay &display, const std::function<void()> &beforeCommit)
{
    data::PostingSucceeded = false;
    data::TFormdata &fd = *data::Formdata;
    Progress progress(display);
    PictureOff picture(display.picture);
    store::OpenFor company(*fd.Tablemagt), calendar(*fd.Table6), sheets(*fd.Table16);
    NumberOrder order(*fd.Table16);
    fd.Tablemagt->First();
    const int period = fd.Tablemagt->FieldByName(QStringLiteral("Periode")).AsInteger();

    if (!checksPass(fd, period, progress)) {
        progress.hideBar();
        progress.hideCaption();
        return;
    }
    const Common common = commonValues(*fd.Tablemagt, period);
    const std::optional<QString> employerFailure = writePosting(fd, emp, common, progress, beforeCommit);
    data::PostingSucceeded = true;
    progress.hideBar();
    // The amounts of "EMP_Detail.dat" belong to the period just posted; the
    // next posting must ask for processing first.
    QFile::remove(empDetailPath(fd.Table16->DatabaseName()));
    if (employerFailure)
        ui::MessageDlg(employerAmountsNotStored(*employerFailure), ui::mtWarning, ui::mbOK);
}

}  // namespace kv::payrun
