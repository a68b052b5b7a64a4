#include "payrun/PostedCorrections.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/AccessCode.h"
#include "payrun/HistoryWriters.h"
#include "payrun/PostingRows.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PasswordInputBox.h"
#include "platform/ui/ProgressForm.h"

#include <QLabel>

namespace kv::payrun {

using store::Table;

namespace {

const QString kPaid = QStringLiteral("Betaal");
const QString kUpdated = QStringLiteral("JA");
constexpr int kLastRebuiltAccount = 22;

store::Session::Location locate(const Table &t) { return store::Session::instance().resolve(t.DatabaseName()); }

QString sqlName(const store::Session::Location &loc, const Table &t)
{
    return store::quoteIdent(loc.schema) + QLatin1Char('.') + store::quoteIdent(t.TableName());
}

bool levelAllows()
{
    if (data::UserLevel == 3 || data::UserLevel == 5)
        return true;
    ui::MessageDlg(data::mainWindow().Eng() ? QStringLiteral("Password level too low")
                                            : QStringLiteral("Wagwoord vlak te laag"),
                   ui::mtWarning, ui::mbOK);
    return false;
}

void cancelEdits(std::initializer_list<Table *> tables)
{
    for (Table *t : tables)
        if (t->State() == store::DataSetState::Edit || t->State() == store::DataSetState::Insert)
            t->Cancel();
}

// Runs `write` in one transaction on the payroll's database; an edit that
// an error left open is cancelled before the rollback is felt.
template <typename Write>
int inOneTransaction(Table &anyTable, std::initializer_list<Table *> written, Write write)
{
    store::Transaction transaction(anyTable.database());
    try {
        const int count = write();
        transaction.commit();
        return count;
    } catch (...) {
        cancelEdits(written);
        throw;
    }
}

// The fields a rebuild reads of a posted pay sheet: those of the rows, and
// those the walk orders, selects and counts by.
QStringList rebuiltFields()
{
    return QStringList{QStringLiteral("Periode"), QStringLiteral("Nommer"), QStringLiteral("Werkspan"), kPaid}
           + PostedSheetReader::fieldNames();
}

// A cursor of its own on the posted pay sheets of a selection, in period
// and employee-number order. It holds only the stored fields a rebuild
// reads (the posted pay sheets' calculated fields feed no row), so that a
// row costs what those fields cost.
class PostedSheets {
public:
    PostedSheets(const Table &component, const PostedSelection &selection) : m_t(QStringLiteral("RebuildSheets"))
    {
        m_t.SetDatabaseName(component.DatabaseName());
        m_t.SetTableName(component.TableName());
        if (component.hasLayout())
            m_t.SetLayout(component.declaredLayout().subset(rebuiltFields()));
        else
            m_t.OnCalcFields = component.OnCalcFields;
        m_t.SetIndexName(QStringLiteral("PerNumeries"));
        m_t.Open();
        if (selection.period)
            m_t.SetRange({*selection.period}, {*selection.period});
        PostedSelection rest = selection;
        rest.period.reset();
        if (rest.any()) {
            m_t.SetFilter(rest.filterText());
            m_t.SetFiltered(true);
        }
    }
    ~PostedSheets() { m_t.Close(); }
    PostedSheets(const PostedSheets &) = delete;
    PostedSheets &operator=(const PostedSheets &) = delete;
    Table &table() { return m_t; }

private:
    Table m_t;
};

// The end date of each period of the calendar.
QHash<int, QDate> periodEnds(data::TFormdata &fd)
{
    store::OpenFor open(*fd.Table6);
    const store::Session::Location loc = locate(*fd.Table6);
    store::StatementLease s = loc.db->prepare(
        QStringLiteral("SELECT Periodenr, Einddatum FROM %1 ORDER BY rowid").arg(sqlName(loc, *fd.Table6)));
    QHash<int, QDate> ends;
    while (s.step())
        ends.insert(static_cast<int>(s.columnInt(0)), QDate::fromString(s.columnText(1).left(10), Qt::ISODate));
    return ends;
}

// The history rows of accounts 1 to 22 of one posted pay sheet; returns
// how many were written.
int rebuildSheet(HistoryWriter &writer, const RowStamp &stamp, const PostedSheetReader &reader, int employee,
                 const QHash<int, double> &ages)
{
    PostedSheet sheet = reader.read();
    sheet.age = ages.value(employee, 0);
    int written = 0;
    for (const HistoryRow &row : postedRows(sheet).history) {
        if (row.account > kLastRebuiltAccount)
            continue;
        writer.write(stamp, employee, row);
        ++written;
    }
    return written;
}

// ---- tax differences

struct TaxSlot {
    int employee = 0;
    DeductionSlot slot;
};

std::vector<TaxSlot> paidTaxSlots(Table &sheets)
{
    const store::Session::Location loc = locate(sheets);
    store::StatementLease s = loc.db->prepare(
        QStringLiteral("SELECT Nommer, Betaal, Bedrag1, ABeskr1, Kode11 FROM %1 ORDER BY Nommer, rowid")
            .arg(sqlName(loc, sheets)));
    std::vector<TaxSlot> out;
    while (s.step()) {
        const double amount = s.columnDouble(2);
        if (s.columnText(1) != kPaid || amount == 0)
            continue;
        out.push_back({static_cast<int>(s.columnInt(0)), {amount, s.columnText(3), s.columnText(4), QString()}});
    }
    return out;
}

struct CurrentPeriod {
    int number = 0;
    QDate end;
    bool posted = false;
};

CurrentPeriod currentPeriod(data::TFormdata &fd)
{
    store::OpenFor company(*fd.Tablemagt);
    fd.Tablemagt->First();
    CurrentPeriod p{fd.Tablemagt->FieldByName(QStringLiteral("Periode")).AsInteger(),
                    fd.Tablemagt->FieldByName(QStringLiteral("EPerDatum")).AsDate(), false};
    const store::Session::Location loc = locate(*fd.Table6);
    p.posted = loc.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Periodenr = ? AND Opdateer = ?")
                                  .arg(sqlName(loc, *fd.Table6)),
                              {p.number, kUpdated})
                   .toInt()
               > 0;
    return p;
}

int rowsWithReference(data::TFormdata &fd, int period, const QString &reference)
{
    const store::Session::Location loc = locate(*fd.Table21);
    return loc.db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Periode = ? AND Verwysing = ?").arg(sqlName(loc, *fd.Table21)),
                 {period, reference.left(10)})
        .toInt();
}

bool yes(const QString &question, ui::DialogType type)
{
    return ui::MessageDlg(question, type, ui::mbYesNo) == ui::mrYes;
}

// The code the corrections take while the installation stores none, so that
// a new installation can correct a posted period before anyone sets a code.
const QString kDefaultCorrectionCode = QStringLiteral("7046");

// The typed text against the installation's access code, or against the
// default code while none is stored; exactly, as text.
bool correctionCodeMatches(const QString &typed)
{
    if (data::accessCodeSet())
        return data::accessCodeMatches(typed);
    return typed == kDefaultCorrectionCode;
}

}  // namespace

bool correctionCodeGiven(const QString &title, QWidget *owner)
{
    if (!levelAllows())
        return false;
    QString typed;
    if (ui::PasswordInputBox(title, QStringLiteral("Please submit authorization code"), typed, owner)
        && correctionCodeMatches(typed))
        return true;
    ui::ShowMessage(QStringLiteral("Invalid code!"));
    return false;
}

// ---------------------------------------------------------------- history

int historyRowCount(data::TFormdata &fd, int period)
{
    return historyRowCount(fd, PostedSelection{period, std::nullopt, std::nullopt});
}

int postedSheetCount(data::TFormdata &fd, int period)
{
    return postedSheetCount(fd, PostedSelection{period, std::nullopt, std::nullopt});
}

namespace {

// Rebuilds the paid pay sheets of the cursor, each dated by `endOf` its period.
int rebuildSheets(data::TFormdata &fd, Table &sheets, const std::function<QDate(int)> &endOf, const QString &user,
                  const std::function<void()> &step)
{
    // The rows are appended without the history's cursor: opening it here
    // would fetch and order every row the history holds, twice.
    const QHash<int, double> ages = employeeAges(*fd.Table12);
    return inOneTransaction(*fd.Table21, {fd.Table21}, [&] {
        HistoryWriter writer(*fd.Table21);
        const PostedSheetReader reader(sheets);
        store::Field &paid = sheets.FieldByName(QStringLiteral("Betaal"));
        store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
        store::Field &periodField = sheets.FieldByName(QStringLiteral("Periode"));
        int written = 0;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (paid.AsString() == kPaid) {
                const int period = periodField.AsInteger();
                const RowStamp stamp{period, endOf(period), user, kRebuiltReference};
                written += rebuildSheet(writer, stamp, reader, number.AsInteger(), ages);
            }
            if (step)
                step();
        }
        writer.finish();
        return written;
    });
}

// The periods the selection names, or every one, as SQL and its values.
std::pair<QString, QVariantList> periodCondition(const PostedSelection &selection)
{
    if (!selection.period)
        return {QString(), {}};
    return {QStringLiteral(" WHERE Periode = ?"), {*selection.period}};
}

}  // namespace

int rebuildPeriodHistory(data::TFormdata &fd, int period, const QDate &end, const QString &user,
                         const std::function<void()> &step)
{
    PostedSheets posted(*fd.Table3, PostedSelection{period, std::nullopt, std::nullopt});
    return rebuildSheets(
        fd, posted.table(), [&end](int) { return end; }, user, step);
}

QString PostedSelection::filterText() const
{
    QStringList conditions;
    if (period)
        conditions << QStringLiteral("(Periode = %1)").arg(*period);
    if (employee)
        conditions << QStringLiteral("(Nommer = %1)").arg(*employee);
    if (workGroup)
        conditions << QStringLiteral("(Werkspan = %1)").arg(store::QuotedFilterText(*workGroup));
    return conditions.join(QStringLiteral("AND"));
}

int rebuildPostedHistory(data::TFormdata &fd, const PostedSelection &selection, const QString &user,
                         const std::function<void()> &step)
{
    const QHash<int, QDate> ends = periodEnds(fd);
    PostedSheets posted(*fd.Table3, selection);
    return rebuildSheets(
        fd, posted.table(), [&ends](int period) { return ends.value(period); }, user, step);
}

int historyRowCount(data::TFormdata &fd, const PostedSelection &selection)
{
    const store::Session::Location loc = locate(*fd.Table21);
    const auto [where, values] = periodCondition(selection);
    return loc.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sqlName(loc, *fd.Table21)) + where, values)
        .toInt();
}

int postedSheetCount(data::TFormdata &fd, const PostedSelection &selection)
{
    PostedSheets posted(*fd.Table3, selection);
    return posted.table().RecordCount();
}

namespace {

// What a rebuild command says, and how it rebuilds with a step per posted
// pay sheet.
struct RebuildCommand {
    QString accepted;
    ui::DialogType acceptedType;
    QString question;  // before the rows already held: "%1 holds %2 history rows now."
    ui::DialogType questionType;
    QString status;
    int steps;
    std::function<void(const std::function<void()> &step)> rebuild;
};

// The code, the acceptance, the question; on Yes the rebuild under the
// shared progress form. True when it ran.
bool runRebuild(const RebuildCommand &command, QWidget *owner)
{
    if (!correctionCodeGiven(QStringLiteral("Authorization Code"), owner))
        return false;
    ui::MessageDlg(command.accepted, command.acceptedType, ui::mbOK);
    if (ui::MessageDlg(command.question, command.questionType, ui::mbYesNo) != ui::mrYes)
        return false;
    ui::TProgressForm progress(owner);
    progress.StatusLabel->setText(command.status);
    progress.Progress->SetMax(command.steps);
    progress.Show();
    command.rebuild([&progress] { progress.StepIt(); });
    return true;
}

}  // namespace

void rebuildPostedHistoryCommand(const PostedSelection &selection, QWidget *owner)
{
    data::TFormdata &fd = *data::Formdata;
    const QString periods = selection.period ? QStringLiteral("Period %1 holds").arg(*selection.period)
                                             : QStringLiteral("All periods hold");
    const RebuildCommand command{
        QStringLiteral("Code accepted and updating of this period wil commence."),
        ui::mtInformation,
        QStringLiteral("The filtered period should have been deleted prior this operation to prevent double entries - "
                       "are you sure to proceed?\n\n%1 %2 history rows now.")
            .arg(periods)
            .arg(historyRowCount(fd, selection)),
        ui::mtConfirmation,
        QStringLiteral("Rebuilding the history from the posted pay sheets ..."),
        postedSheetCount(fd, selection),
        [&](const std::function<void()> &step) {
            rebuildPostedHistory(fd, selection, data::mainWindow().Gebruiker(), step);
        }};
    if (runRebuild(command, owner))
        ui::MessageDlg(QStringLiteral("Update Complete."), ui::mtInformation, ui::mbOK);
}

void rebuildHistoryCommand(int period, const QDate &end, QWidget *owner)
{
    data::TFormdata &fd = *data::Formdata;
    const RebuildCommand command{
        QStringLiteral("Code accepted and updating of this period wil commence"),
        ui::mtCustom,
        QStringLiteral("The selected period should have been deleted prior this operation to prevent double entries - "
                       "are you sure to proceed?\n\nPeriod %1 holds %2 history rows now.")
            .arg(period)
            .arg(historyRowCount(fd, period)),
        ui::mtInformation,
        QStringLiteral("Rebuilding the history of period %1 from its posted pay sheets ...").arg(period),
        postedSheetCount(fd, period),
        [&](const std::function<void()> &step) {
            rebuildPeriodHistory(fd, period, end, data::mainWindow().Gebruiker(), step);
        }};
    if (runRebuild(command, owner))
        ui::ShowMessage(QStringLiteral("Update complete"));
}

// ---------------------------------------------------------------- tax differences

int writeTaxDifferences(data::TFormdata &fd, const QString &user)
{
    const CurrentPeriod period = currentPeriod(fd);
    const std::vector<TaxSlot> taxSlots = paidTaxSlots(*fd.Table16);
    store::OpenFor history(*fd.Table21), ledger(*fd.Table19);
    return inOneTransaction(*fd.Table21, {fd.Table21, fd.Table19}, [&] {
        HistoryWriter historyRows(*fd.Table21);
        LedgerWriter ledgerLines(*fd.Table19);
        const RowStamp stamp{period.number, period.end, user, kTaxDifferenceReference};
        for (const TaxSlot &tax : taxSlots) {
            PostedSheet sheet;
            sheet.deductions[0] = tax.slot;
            PostedRows rows = postedRows(sheet);
            rows.history.front().clearing.reset();  // no clearing number on this row
            historyRows.write(stamp, tax.employee, rows.history.front());
            ledgerLines.write(stamp, tax.employee, rows.ledger.front());
        }
        historyRows.finish();
        ledgerLines.finish();
        return static_cast<int>(taxSlots.size());
    });
}

void postTaxDifferencesCommand()
{
    if (!levelAllows())
        return;
    data::TFormdata &fd = *data::Formdata;
    const CurrentPeriod period = currentPeriod(fd);
    if (!period.posted) {
        ui::MessageDlg(QStringLiteral("Periode %1 is nog nie gepos nie. Stel die HUIDIGE betaalperiode eers op die "
                                      "laaste periode wat gepos is. Niks is gepos nie.")
                           .arg(period.number),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    if (!yes(QStringLiteral("Pos net BELASTING BEREKEN vir die gemerk BETAAL?"), ui::mtWarning)
        || !yes(QStringLiteral("Die HUIDIGE betaalperiode moet gestel wees op die laaste periode wat gepos is - Is dit "
                               "reg?"),
                ui::mtWarning))
        return;
    if (const int earlier = rowsWithReference(fd, period.number, kTaxDifferenceReference); earlier > 0
        && !yes(QStringLiteral("Periode %1 het reeds %2 rye met die verwysing \"%3\" in die transaksie lêer. Pos die "
                               "belasting verskille nog 'n keer?")
                    .arg(period.number)
                    .arg(earlier)
                    .arg(kTaxDifferenceReference.left(10)),
                ui::mtWarning))
        return;
    writeTaxDifferences(fd, data::mainWindow().Gebruiker());
    ui::ShowMessage(QStringLiteral("Done!"));
}

}  // namespace kv::payrun
