/*
 * Lets the user pick a pay period and permanently deletes the records that belong to it, by ticked
 * category. The constructor points four tables at the open payroll and fills the list; accepting
 * it confirms, works out the chosen period and calls removePeriod. That method opens the ticked
 * tables, runs the removals inside one transaction on the calendar's database and commits at the
 * end. History is matched by period number, ledger and leave rows by the period's dates, so both
 * must come from the same list entry.
 */
#include "setup/PeriodeVerwyderF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/store/DataSetGuards.h"

#include <QVBoxLayout>

namespace kv::setup {

using store::DataSet;
using store::Table;

namespace {

// Value of Verw that marks a ledger line as generated; lines with another value are never deleted
// here.
const QString kGenerated = QStringLiteral("GEGENEREER");

using store::OpenFor;

// The folder is taken when the form is built, so the form stays with the payroll that was open
// then.
void pointAtPayroll(Table &table, const QString &name)
{
    table.SetDatabaseName(data::payrollFolder());
    table.SetTableName(name);
}

// A leave row that the records dialog's consolidation wrote.
bool isConsolidated(DataSet &leave)
{
    // The reason may be stored in either language; the match is exact, letter case included.
    const QString reason = leave[QStringLiteral("VerlofRede")].AsString();
    return reason == QLatin1String("Gekonsolideer") || reason == QLatin1String("Consolidated");
}

}  // namespace

TPeriodeVerwyderForm::TPeriodeVerwyderForm(QWidget *parent)
    : ui::Form(parent), PeriodTable(QStringLiteral("PeriodTable")), HistoryTable(QStringLiteral("HistoryTable")),
      LedgerTable(QStringLiteral("LedgerTable")), LeaveTable(QStringLiteral("LeaveTable"))
{
    createControls();
    pointAtPayroll(PeriodTable, QStringLiteral("Periodes"));
    pointAtPayroll(HistoryTable, QStringLiteral("Trsaksie"));
    pointAtPayroll(LedgerTable, QStringLiteral("Skuld2"));
    pointAtPayroll(LeaveTable, QStringLiteral("Leave"));
    FormCreate();
}

TPeriodeVerwyderForm::~TPeriodeVerwyderForm() = default;

void TPeriodeVerwyderForm::createControls()
{
    setObjectName(QStringLiteral("PeriodeVerwyderForm"));
    SetCaption(QStringLiteral("Verwyder 'n periode"));
    Label1 = new QLabel(QStringLiteral("Selekteer die periode wat verwyder moet word"), this);
    ComboBox1 = new QComboBox(this);
    GroupBox1 = new QGroupBox(QStringLiteral(" Verwyder: "), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Transaksies"), GroupBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("Betaalgeskiedenis"), GroupBox1);
    CheckBox3 = new QCheckBox(QStringLiteral("Verlof "), GroupBox1);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Aanvaar"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Kanselleer"), this);
    SetCancelButton(BitBtn2);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TPeriodeVerwyderForm::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TPeriodeVerwyderForm::BitBtn2Click);

    auto *boxes = new QVBoxLayout(GroupBox1);
    boxes->addWidget(CheckBox1);
    boxes->addWidget(CheckBox2);
    boxes->addWidget(CheckBox3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addWidget(GroupBox1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
}

void TPeriodeVerwyderForm::FormCreate()
{
    OpenFor open(PeriodTable);
    PeriodTable.SetIndexFieldNames(QStringLiteral("Periodenr"));
    for (PeriodTable.First(); !PeriodTable.Eof(); PeriodTable.Next()) {
        const Listed period{PeriodTable[QStringLiteral("Periodenr")].AsInteger(),
                            PeriodTable[QStringLiteral("Begindatum")].AsDate(),
                            PeriodTable[QStringLiteral("Einddatum")].AsDate()};
        // Each period goes into m_periods and the list in the same step, so a list index is also
        // an index into m_periods. Sorting or filtering one alone would delete by the wrong dates.
        m_periods.push_back(period);
        ComboBox1->addItem(QStringLiteral("%1 - %2 tot %3")
                               .arg(period.number)
                               .arg(rtl::DateToStr(period.begin), rtl::DateToStr(period.end)));
    }
    // Preselects the highest period number; with no periods the index becomes -1, which
    // BitBtn1Click reports as invalid.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

void TPeriodeVerwyderForm::BitBtn1Click()
{
    if (ui::MessageDlg(QStringLiteral("PERIODE GAAN PERMANENT VERWYDER WORD - GAAN VOORT ?"), ui::mtWarning,
                       ui::mbYesNo) != ui::mrYes)
        return;
    const int index = ComboBox1->currentIndex();
    int number = 0;
    // The number is the text before the first " - ": an entry starting "12 - " gives 12. The index
    // test comes first because m_periods is read with it below.
    if (index < 0 || !rtl::TryStrToInt(ComboBox1->currentText().section(QStringLiteral(" - "), 0, 0), number)) {
        ui::MessageDlg(QStringLiteral("Periode nommer is ongeldig"), ui::mtError, ui::mbOK);
        return;
    }
    Listed period = m_periods[size_t(index)];
    period.number = number;
    removePeriod(period);
    SetModalResult(ui::mrOk);
}

void TPeriodeVerwyderForm::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

// Removes what is ticked for one period. The calendar and company tables are opened before the
// transaction starts, as removePostedSheetsAndRow needs both. An exception in any removal leaves
// the method before the commit.
void TPeriodeVerwyderForm::removePeriod(const Listed &period)
{
    data::TFormdata &m = *data::Formdata;
    OpenFor calendar(*m.Table6);
    OpenFor company(*m.Tablemagt);
    store::Transaction transaction(m.Table6->database());
    {
        std::vector<std::unique_ptr<OpenFor>> opened;
        int total = 0;
        // Opens a ticked table and adds its rows to the progress total; an unticked table is
        // neither opened nor counted. With 40 history rows, 25 ledger rows and leave unticked, the
        // bar runs to 65, one step for each row visited. The openings stay in the vector until the
        // block ends, ahead of the commit.
        const auto use = [&](QCheckBox *box, Table &table) {
            if (!box->isChecked())
                return;
            opened.push_back(std::make_unique<OpenFor>(table));
            total += table.RecordCount();
        };
        use(CheckBox2, HistoryTable);
        use(CheckBox1, LedgerTable);
        use(CheckBox3, LeaveTable);
        ProgressBar1->setRange(0, total);
        ProgressBar1->setValue(0);
        // This box covers more than the history: the posted sheets and the calendar row go with
        // it. With it unticked, the period stays in the calendar even if the ledger and leave rows
        // are removed.
        if (CheckBox2->isChecked()) {
            removeHistory(period.number);
            removePostedSheetsAndRow(period.number);
        }
        if (CheckBox1->isChecked())
            removeLedgerLines(period);
        if (CheckBox3->isChecked())
            removeLeaveRows(period);
    }
    transaction.commit();
    ProgressBar1->setValue(0);
}

void TPeriodeVerwyderForm::step()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TPeriodeVerwyderForm::removeHistory(int period)
{
    HistoryTable.First();
    while (!HistoryTable.Eof()) {
        step();
        // Delete leaves the cursor on the following row, so Next is called only when a row is
        // kept; calling it after a delete would skip one. The ledger and leave loops work the same
        // way.
        if (HistoryTable[QStringLiteral("Periode")].AsInteger() == period)
            HistoryTable.Delete();
        else
            HistoryTable.Next();
    }
}

void TPeriodeVerwyderForm::removePostedSheetsAndRow(int period)
{
    data::TFormdata &m = *data::Formdata;
    Table &calendar = *m.Table6;
    // The current period number is read from the company record before anything is deleted; it
    // decides whether the calendar row may go and where the calendar ends up.
    const int current = (*m.Tablemagt)[QStringLiteral("Periode")].AsInteger();
    {
        OpenFor posted(*m.Table3);
        if (calendar.Locate(QStringLiteral("Periodenr"), period)) {
            // Deletes everything Table3 shows, so the calendar must already stand on the period;
            // when Locate fails, nothing is touched.
            while (!m.Table3->IsEmpty()) {
                m.Table3->First();
                m.Table3->Delete();
            }
            // The current period loses its posted rows but keeps its calendar row, so the number
            // in the company record still finds one.
            if (period != current)
                calendar.Delete();
        }
    }
    // The search and the delete moved the shared calendar table, so it is put back on the current
    // period.
    calendar.Locate(QStringLiteral("Periodenr"), current);
}

void TPeriodeVerwyderForm::removeLedgerLines(const Listed &period)
{
    LedgerTable.First();
    while (!LedgerTable.Eof()) {
        step();
        // Generated lines are recognised by their mark and the period's end date. For a period
        // ending 31 March, a marked line of 31 March goes, while one of 30 March or an unmarked
        // one stays.
        const bool generated = LedgerTable[QStringLiteral("Verw")].AsString() == kGenerated &&
                               LedgerTable[QStringLiteral("Datum")].AsDate() == period.end;
        // Without a valid end date nothing is deleted; otherwise undated generated lines could
        // match an undated period.
        if (generated && period.end.isValid())
            LedgerTable.Delete();
        else
            LedgerTable.Next();
    }
}

void TPeriodeVerwyderForm::removeLeaveRows(const Listed &period)
{
    LeaveTable.First();
    while (!LeaveTable.Eof()) {
        step();
        // Only rows spanning exactly the whole period count: for 1 to 31 March, leave from 10 to
        // 14 March stays. Consolidated rows stay even when their dates match.
        const bool generated = period.end.isValid() &&
                               LeaveTable[QStringLiteral("EDatum")].AsDate() == period.end &&
                               LeaveTable[QStringLiteral("BDatum")].AsDate() == period.begin &&
                               !isConsolidated(LeaveTable);
        if (generated)
            LeaveTable.Delete();
        else
            LeaveTable.Next();
    }
}

void showPeriodRemoval(QWidget *parent)
{
    // The form lives only for this call, and its modal result is not passed on, so the caller
    // cannot tell a removal from a cancel.
    TPeriodeVerwyderForm form(parent);
    form.ShowModal();
}

}  // namespace kv::setup
