/*
 * Sums chosen quantities of the listed pay sheets into `UreGewerk` and keeps the user's ticks
 * between uses. The constructor builds the controls first and then loads captions and ticks into
 * them. Summarising walks Table16 in one transaction, with Table12 brought along by hand for the
 * piecework hours. The ticks are saved when the dialog finishes or, failing that, on destruction;
 * `m_closed` is the state those two paths share, so that the save is not repeated.
 */
#include "fastentry/UnitHoursWorkedChoice.h"

#include "data/EarningAccounts.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace kv::fastentry {

namespace {

using store::Table;

// The employee's piecework hours, through the employee table's link to the
// pay sheet (brought up to the pay sheet, as the walk keeps the grids still).
double pieceworkHours(Table &sheet, Table &staff)
{
    staff.FollowMaster();
    // The employee numbers are compared so that a staff row left on somebody else is not counted;
    // a closed or empty staff table gives 0 hours as well.
    if (!staff.Active() || staff.IsEmpty()
        || staff.FieldByName(QStringLiteral("Nommer")).Value() != sheet.FieldByName(QStringLiteral("Nommer")).Value())
        return 0;
    return staff.FieldByName(QStringLiteral("Verlofbegin")).AsFloat();
}

}  // namespace

TFormHoursWorkedChoice::TFormHoursWorkedChoice(QWidget *parent) : ui::Form(parent)
{
    // The controls have to exist first, as `FormCreate` writes captions and ticks straight through
    // the `CheckBox` pointers.
    createControls();
    FormCreate();
}

TFormHoursWorkedChoice::~TFormHoursWorkedChoice()
{
    // Covers a dialog destroyed without passing through `done`. The save runs inside `ui::guarded`
    // because an exception leaving a destructor would end the program.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormHoursWorkedChoice::createControls()
{
    setObjectName(QStringLiteral("FormHoursWorkedChoice"));
    SetCaption(QStringLiteral("Select Accounts"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose which account hours to summarise.")));
    auto *group = new QGroupBox(QStringLiteral("Earnings accounts"));
    auto *boxes = new QGridLayout(group);
    // Index 10 is the piecework box; the ten before it get their captions in `FormCreate`. The
    // grid fills six rows and then starts a new column, so index 6 lands in row 0 of column 1.
    for (int i = 0; i < 11; ++i) {
        CheckBox[size_t(i)] = new QCheckBox(i < 10 ? QString() : QStringLiteral("PieceWHrs"), group);
        CheckBox[size_t(i)]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        boxes->addWidget(CheckBox[size_t(i)], i % 6, i / 6);
    }
    layout->addWidget(group);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"));
    BitBtn2 = new QPushButton(QStringLiteral("Summarise"));
    BitBtn2->setDefault(true);
    layout->addWidget(ui::okCancelRow(BitBtn2, BitBtn1));
    SetCancelButton(BitBtn1);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
    // The dialog closes after the click action, whatever it did.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] { BitBtn2Click(); });
        SetModalResult(ui::mrOk);
    });
}

void TFormHoursWorkedChoice::FormCreate()
{
    store::DataSet &sheet = *data::Formdata->Table16;
    // The captions come from the pay sheet the cursor stands on, and stay blank when the table is
    // closed or has no rows.
    for (int n = 1; n <= 10; ++n)
        CheckBox[size_t(n - 1)]->setText(sheet.Active() && !sheet.IsEmpty()
                                             ? sheet.FieldByName(QStringLiteral("Beskr%1").arg(n)).AsString()
                                             : QString());
    const data::HoursWorkedChoice choice = data::readHoursWorkedChoice(data::ProgramFolder);
    for (int i = 0; i < data::kHoursWorkedChoices; ++i)
        CheckBox[size_t(i)]->setChecked(choice[size_t(i)]);
}

void TFormHoursWorkedChoice::done(int result)
{
    // The result plays no part here, so a cancelled dialog keeps its changed ticks too.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::Form::done(result);
}

void TFormHoursWorkedChoice::FormClose()
{
    // Set before the write, so a write that fails is not tried again by the destructor.
    m_closed = true;
    data::HoursWorkedChoice choice{};
    for (int i = 0; i < data::kHoursWorkedChoices; ++i)
        choice[size_t(i)] = CheckBox[size_t(i)]->isChecked();
    data::writeHoursWorkedChoice(data::ProgramFolder, choice);
}

// One transaction over the listed pay sheets, whatever their pay status.
void TFormHoursWorkedChoice::BitBtn2Click()
{
    if (ui::MessageDlg(QStringLiteral("Combine the total hours?"), ui::mtConfirmation, ui::mbYesNo) == ui::mrNo)
        return;
    data::TFormdata &m = *data::Formdata;
    Table &sheets = *m.Table16;
    Table &staff = *m.Table12;
    // The fields are found once, before the walk, and give the values of whichever record is
    // current; `Hoev1` sits at index 0.
    std::vector<store::Field *> quantities;
    for (int n = 1; n <= 10; ++n)
        quantities.push_back(&sheets.FieldByName(QStringLiteral("Hoev%1").arg(n)));
    const bool piecework = CheckBox[10]->isChecked();
    sheets.CheckBrowseMode();
    {
        // The inner block ends the transaction and the controls guard before the final `First()`.
        // An exception on the way skips `commit()`.
        store::ControlsOff off(sheets);
        store::Transaction walk(sheets.database());
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            // A pay sheet without an employee number is passed over and keeps the hours it had.
            if (sheets.FieldByName(QStringLiteral("Nommer")).IsNull())
                continue;
            long double total = 0;
            // With slots 1 and 2 ticked, quantities 5 and 4 and 9 unit hours for the employee, the
            // total becomes 5 x 9 + 4 = 49.
            if (CheckBox[0]->isChecked())
                total += static_cast<long double>(quantities[0]->AsFloat())
                         * data::unitHoursOfEmployee(data::fd(), sheets.FieldByName(QStringLiteral("Nommer")).Value());
            for (int n = 2; n <= 10; ++n)
                if (CheckBox[size_t(n - 1)]->isChecked())
                    total += quantities[size_t(n - 1)]->AsFloat();
            if (piecework)
                total += pieceworkHours(sheets, staff);
            // The sum replaces the old value, so with nothing ticked the hours worked become 0.
            sheets.Edit();
            sheets.FieldByName(QStringLiteral("UreGewerk")).SetAsFloat(double(total));
            sheets.Post();
        }
        walk.commit();
    }
    sheets.First();
}

}  // namespace kv::fastentry
