#include "payrun/PostedCorrections.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/AccessCode.h"
#include "payrun/HistoryWriters.h"
#include "payrun/PostingRows.h"
#include "platform/store/DataSetGuards.h"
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

// A cursor of its own on the posted pay sheets of one period, in
// employee-number order.
class PostedSheets {
public:
    PostedSheets(const Table &component, int period) : m_t(QStringLiteral("RebuildSheets"))
    {
        m_t.SetDatabaseName(component.DatabaseName());
        m_t.SetTableName(component.TableName());
        if (component.hasLayout())
            m_t.SetLayout(component.declaredLayout());
        m_t.OnCalcFields = component.OnCalcFields;
        m_t.SetIndexName(QStringLiteral("PerNumeries"));
        m_t.Open();
        m_t.SetRange({period}, {period});
    }
    ~PostedSheets() { m_t.Close(); }
    PostedSheets(const PostedSheets &) = delete;
    PostedSheets &operator=(const PostedSheets &) = delete;
    Table &table() { return m_t; }

private:
    Table m_t;
};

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

}  // namespace

bool correctionCodeGiven(const QString &title, QWidget *owner)
{
    if (!levelAllows())
        return false;
    if (!data::accessCodeSet()) {
        ui::MessageDlg(QStringLiteral("No access code is set for this installation. A user of level 5 sets the "
                                      "four-digit code with \"Access Code...\" in the company setup, then runs "
                                      "this command again."),
                       ui::mtInformation, ui::mbOK);
        return false;
    }
    QString typed;
    if (ui::PasswordInputBox(title, QStringLiteral("Please submit authorization code"), typed, owner)
        && data::accessCodeMatches(typed))
        return true;
    ui::ShowMessage(QStringLiteral("Invalid code!"));
    return false;
}

// ---------------------------------------------------------------- history

int historyRowCount(data::TFormdata &fd, int period)
{
    const store::Session::Location loc = locate(*fd.Table21);
    return loc.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Periode = ?").arg(sqlName(loc, *fd.Table21)),
                          {period})
        .toInt();
}

int postedSheetCount(data::TFormdata &fd, int period)
{
    const store::Session::Location loc = locate(*fd.Table3);
    return loc.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Periode = ?").arg(sqlName(loc, *fd.Table3)),
                          {period})
        .toInt();
}

int rebuildPeriodHistory(data::TFormdata &fd, int period, const QDate &end, const QString &user,
                         const std::function<void()> &step)
{
    store::OpenFor history(*fd.Table21);
    const QHash<int, double> ages = employeeAges(*fd.Table12);
    PostedSheets posted(*fd.Table3, period);
    Table &sheets = posted.table();
    return inOneTransaction(*fd.Table21, {fd.Table21}, [&] {
        HistoryWriter writer(*fd.Table21);
        const PostedSheetReader reader(sheets);
        const RowStamp stamp{period, end, user, kRebuiltReference};
        store::Field &paid = sheets.FieldByName(QStringLiteral("Betaal"));
        store::Field &number = sheets.FieldByName(QStringLiteral("Nommer"));
        int written = 0;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            if (paid.AsString() == kPaid)
                written += rebuildSheet(writer, stamp, reader, number.AsInteger(), ages);
            if (step)
                step();
        }
        writer.finish();
        return written;
    });
}

void rebuildHistoryCommand(int period, const QDate &end, QWidget *owner)
{
    if (!correctionCodeGiven(QStringLiteral("Authorization Code"), owner))
        return;
    ui::MessageDlg(QStringLiteral("Code accepted and updating of this period wil commence"), ui::mtCustom, ui::mbOK);
    data::TFormdata &fd = *data::Formdata;
    const int held = historyRowCount(fd, period);
    const QString question =
        QStringLiteral("The selected period should have been deleted prior this operation to prevent double entries - "
                       "are you sure to proceed?\n\nPeriod %1 holds %2 history rows now.")
            .arg(period)
            .arg(held);
    if (ui::MessageDlg(question, ui::mtInformation, ui::mbYesNo) == ui::mrNo)
        return;
    {
        ui::TProgressForm progress(owner);
        progress.StatusLabel->setText(
            QStringLiteral("Rebuilding the history of period %1 from its posted pay sheets ...").arg(period));
        progress.Progress->SetMax(postedSheetCount(fd, period));
        progress.Show();
        rebuildPeriodHistory(fd, period, end, data::mainWindow().Gebruiker(), [&progress] { progress.StepIt(); });
    }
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
