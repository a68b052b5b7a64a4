// The fast-entry form's bulk actions on the pay sheets the filter leaves:
// amounts, quantities and tariffs for all, balances carried to the
// deductions, the pay status, the tariff actions, the hours worked, the
// piecework hours, the holiday flag of a setup day and the reset of a pay
// group. Each walk runs in one transaction, so an error changes nothing;
// an input box that is cancelled changes nothing either.

#include "fastentry/SpoedF.h"

#include "data/AccountSlots.h"
#include "data/Globals.h"
#include "data/PayRun.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "employees/Increase.h"
#include "fastentry/UnitHoursWorkedChoice.h"
#include "payrun/ProcessLaunch.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressForm.h"

#include <QComboBox>

#include <vector>

namespace kv::fastentry {

namespace {

using store::Table;

using data::fd;

// Whatever answer is not an explicit No counts as agreement here; onlyYes below is the strict
// form, where an answer other than Yes declines.
bool yes(const QString &question, ui::DialogType type = ui::mtConfirmation)
{
    return ui::MessageDlg(question, type, ui::mbYesNo) != ui::mrNo;
}

bool onlyYes(const QString &question)
{
    return ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// Shows the form's bar for a walk over `count` pay sheets and hides it again.
class BarShown {
public:
    // Position and step are set anew because several actions share one bar and it would otherwise
    // start where the last walk left it. The actions step it inside their callback, so a pay sheet
    // passed over for want of a number does not step it and the bar may stop short of its end.
    BarShown(ui::ProgressBar *bar, int count) : m_bar(bar)
    {
        m_bar->SetMin(0);
        m_bar->SetMax(count);
        m_bar->SetPosition(0);
        m_bar->SetStep(1);
        m_bar->show();
    }
    // Hiding in the destructor covers early returns and exceptions as well as the normal end.
    ~BarShown() { m_bar->hide(); }
    // A copy would hide the bar as soon as either of the two objects went, while the walk might
    // still be running.
    BarShown(const BarShown &) = delete;
    BarShown &operator=(const BarShown &) = delete;

private:
    ui::ProgressBar *m_bar;
};

bool withoutNumber(Table &sheets)
{
    return sheets.FieldByName(QStringLiteral("Nommer")).IsNull();
}

// The field the account bar's "for all" actions write, empty for none.
QString forAllField(int index, bool tariff)
{
    // The account list holds the earnings first and the deductions after them, each block
    // kEarningAccounts long, while the field names count from 1. Index 0 thus gives Hoev1, or
    // Tarief1 for tariffs, and index kEarningAccounts gives Bedrag1.
    if (index >= 0 && index < data::kEarningAccounts)
        return (tariff ? QStringLiteral("Tarief%1") : QStringLiteral("Hoev%1")).arg(index + 1);
    if (!tariff && index >= data::kEarningAccounts && index < 2 * data::kEarningAccounts)
        return QStringLiteral("Bedrag%1").arg(index - data::kEarningAccounts + 1);
    // Reached for an index outside both blocks, such as -1 when nothing is selected, and for a
    // tariff asked of a deduction.
    return QString();
}

// The texts of one "for all" action. The pairs are indexed by language, 0 for English and 1 for
// Afrikaans; firstQuestion comes in one language and takes the account's name at %1. The invalid
// texts are appended to what the user typed, so they must begin with a space.
struct ForAllTexts {
    const char *firstQuestion;
    const char *secondQuestion[2];  // English, Afrikaans
    const char *caption[2];
    const char *prompt[2];
    const char *invalid[2];
};

const ForAllTexts kAmountTexts{
    "Hoeveelheid kolom verandering of aftrekbedrag verandering .Die geselekteerde rekening is \"%1\", Is u seker?",
    {"Enter amount/quantity for all employees ?", "Vul bedrag/hoeveelheid in vir alle werknemers ?"},
    {"Amount/Quantity", "Bedrag/Hoeveelheid"},
    {"Enter the amount/quantity", "Lees die bedrag/hoeveelheid in"},
    {" is not a valid amount/quantity", " is nie 'n geldige bedrag/hoeveelheid nie"}};

const ForAllTexts kTariffTexts{
    "Tariefverandering - Die geselekteerde rekening is \"%1\", Is u seker?",
    {"Enter tariff for all employees ?", "Vul tarief in vir alle werknemers ?"},
    {"Amount/Quantity/Tariff", "Bedrag/Hoeveelheid/Tarief"},
    {"Enter the tariff", "Lees die tarief in"},
    {" is not a valid tariff", " is nie 'n geldige tarief nie"}};

}  // namespace

// Counts from 0 and is -1 without a selection, so callers must test the range before they build a
// field name from it.
int TSpoedForm::accountIndex() const
{
    return RekList->currentIndex();
}

// Each filtered pay sheet in the current order, in one transaction with the
// grids still; a pay sheet without number cannot be stored and is passed.
void TSpoedForm::forFilteredSheets(const std::function<void(Table &)> &change)
{
    Table &sheets = *fd().Table16;
    // An edit still open in the grid has to be settled before the cursor moves, and before the
    // transaction begins, so that it is not part of the walk.
    sheets.CheckBrowseMode();
    store::ControlsOff off(sheets);
    // Declared after the controls guard and therefore destroyed before it: the grids come alive
    // again only when the transaction has ended, whether by commit or by an exception.
    store::Transaction walk(sheets.database());
    // The loop follows the table's live cursor. A callback must post its own edit and leave the
    // cursor where it is, and it must not change a field that the filter or the current order
    // depends on, since Next could then skip a pay sheet. setPayStatus changes such a field and so
    // walks a list of bookmarks instead.
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        if (!withoutNumber(sheets))
            change(sheets);
    }
    walk.commit();
}

// ---------------------------------------------------------------- the account bar

void TSpoedForm::BitBtn1Click()
{
    // The actions bound to the filter ask this first, so that they stop before a question is put
    // when the filter bar does not hold.
    if (!filterBarHolds())
        return;
    const int index = accountIndex();
    // Only the second block of the list, the deductions, has balances; this test also keeps the
    // slot worked out below within 1 to kEarningAccounts.
    if (index < data::kEarningAccounts || index >= 2 * data::kEarningAccounts) {
        ui::MessageDlg(QStringLiteral("Balanse kan slegs vir aftrekkings oorgedra word"), ui::mtWarning, ui::mbOK);
        return;
    }
    if (!yes(QStringLiteral("Dra \"%1\" balanse oor na betaalstate vir persone soos gefilter.  Is u seker ?")
                 .arg(RekList->currentText())))
        return;
    const int slot = index - data::kEarningAccounts + 1;
    ui::TProgressForm progress(this);
    progress.Progress->SetMax(fd().Table16->RecordCount());
    progress.Progress->SetStep(1);
    progress.Show();
    const QString deduction = QStringLiteral("Bedrag%1").arg(slot);
    const QString balance = data::deductionBalanceField(slot);
    forFilteredSheets([&](Table &sheets) {
        sheets.Edit();
        // The old deduction is set to zero and posted first, so that Netto is read below without
        // it; otherwise a second run would measure the room left after the first one.
        sheets.FieldByName(deduction).SetAsCurrency(0);
        sheets.Post();
        sheets.Edit();
        const double net = sheets.FieldByName(QStringLiteral("Netto")).AsCurrency();
        const double owed = sheets.FieldByName(balance).AsCurrency();
        // The deduction takes the smaller of the net pay and the balance. With a net of 500, a
        // balance of 800 gives 500 and a balance of 300 gives 300.
        sheets.FieldByName(deduction).SetAsCurrency(net < owed ? net : owed);
        sheets.Post();
        progress.StepIt();
    });
}

void TSpoedForm::BitBtn2Click()
{
    forAllFor(false);
}

void TSpoedForm::BitBtn3Click()
{
    forAllFor(true);
}

// Shared by the amount and the tariff button. Both questions, the account check and the number
// check come before the walk, so each return up to there leaves the pay sheets untouched.
void TSpoedForm::forAllFor(bool tariff)
{
    if (!filterBarHolds())
        return;
    const ForAllTexts &texts = tariff ? kTariffTexts : kAmountTexts;
    const int language = data::mainWindow().Eng() ? 0 : 1;
    const int index = accountIndex();
    if (!yes(QString::fromUtf8(texts.firstQuestion).arg(RekList->currentText())))
        return;
    // Deductions have no tariff field, so a tariff is refused from the first deduction's index on.
    if (tariff && index >= data::kEarningAccounts) {
        ui::MessageDlg(language == 0 ? QStringLiteral("Only earnings can have tariffs")
                                     : QString::fromUtf8("Slegs verdienstes kan tariewe h\u00EA"),
                       ui::mtError, ui::mbOK);
        return;
    }
    if (!yes(QString::fromUtf8(texts.secondQuestion[language])))
        return;
    QString typed;
    if (!ui::InputQuery(QString::fromUtf8(texts.caption[language]), QString::fromUtf8(texts.prompt[language]), typed))
        return;
    double value = 0;
    if (!rtl::TryStrToFloat(typed, value)) {
        ui::MessageDlg(typed + QString::fromUtf8(texts.invalid[language]), ui::mtError, ui::mbOK);
        return;
    }
    const QString field = forAllField(index, tariff);
    // Catches what the tests above let through, such as no account selected, before a field is
    // looked up by an empty name.
    if (field.isEmpty())
        return;
    forFilteredSheets([&](Table &sheets) {
        sheets.Edit();
        sheets.FieldByName(field).SetAsFloat(value);
        sheets.Post();
    });
}

// ---------------------------------------------------------------- pay status

// The pay sheets listed when the action starts, walked by their row ids:
// a pay sheet that leaves the filter by its new status is not passed over.
void TSpoedForm::setPayStatus(const QString &question, const std::function<QString(const QString &)> &newStatus)
{
    if (!filterBarHolds())
        return;
    if (!yes(question))
        return;
    Table &sheets = *fd().Table16;
    sheets.CheckBrowseMode();
    store::ControlsOff off(sheets);
    // The bookmarks are gathered before the first status is written, while the filter still gives
    // the full list. Each pay sheet is then visited once, before its own status changes.
    std::vector<store::Bookmark> listed;
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        if (!withoutNumber(sheets))
            listed.push_back(sheets.GetBookmark());
    store::Transaction walk(sheets.database());
    // One reference serves the whole loop: it reads and writes the record the table stands on, so
    // it must be used after GotoBookmark.
    store::Field &status = sheets.FieldByName(QStringLiteral("Betaal"));
    for (store::Bookmark row : listed) {
        sheets.GotoBookmark(row);
        sheets.Edit();
        // The new status is worked out from the old one, which the reversing action needs; the two
        // fixed actions ignore the argument.
        status.SetAsString(newStatus(status.AsString()));
        sheets.Post();
    }
    walk.commit();
    sheets.First();
}

namespace {

// Only the exact text "Betaal" turns into "Betaal nie". Whatever else the field holds, an empty
// status included, becomes "Betaal", so reversing twice does not bring an empty status back.
QString reversed(const QString &status)
{
    return status == QLatin1String("Betaal") ? QStringLiteral("Betaal nie") : QStringLiteral("Betaal");
}

}  // namespace

void TSpoedForm::BitBtn4Click()
{
    setPayStatus(QStringLiteral("Verander alle werknemers na 'n 'Betaal' status ?"),
                 [](const QString &) { return QStringLiteral("Betaal"); });
}

void TSpoedForm::BitBtn5Click()
{
    setPayStatus(QStringLiteral("Verander alle werknemers na 'n 'Betaal nie' status ?"),
                 [](const QString &) { return QStringLiteral("Betaal nie"); });
}

void TSpoedForm::BitBtn6Click()
{
    setPayStatus(QStringLiteral("Verander alle werknemers na 'n omgekeerde betaal status ?"), reversed);
}

// The current pay sheet only; stored when the grid moves on or posts.
void TSpoedForm::WysigBetaalstatus1Click()
{
    Table &sheets = *fd().Table16;
    if (sheets.IsEmpty())
        return;
    // A pay sheet already being edited keeps its pending entries and just gains the new status.
    // There is no Post here, unlike in the bulk actions.
    if (sheets.State() == store::DataSetState::Browse)
        sheets.Edit();
    store::Field &status = sheets.FieldByName(QStringLiteral("Betaal"));
    status.SetAsString(reversed(status.AsString()));
}

// ---------------------------------------------------------------- tariffs

void TSpoedForm::Postariewenapersoneelleggerenopdateeroortydtariewe1Click()
{
    if (!filterBarHolds())
        return;
    if (!yes(QStringLiteral("Transfer current tariff1 to the personnel files for the selected persons. Remove all "
                            "filters to do this for everyone."),
             ui::mtWarning))
        return;
    data::TFormdata &m = fd();
    Table &sheets = *m.Table16;
    Table &staff = *m.Table12;
    // The walk needs an order that its own changes do not disturb, so the index is set before the
    // cursor starts to move.
    sheets.SetIndexName(QStringLiteral("Numeries"));
    {
        // The inner block ends this bar before the second one is made. Both drive ProgressBar2,
        // and a later destructor here would hide it during the overtime walk.
        BarShown bar(ProgressBar2, sheets.RecordCount());
        forFilteredSheets([&](Table &sheet) {
            ProgressBar2->StepIt();
            // The personnel table is brought to the current pay sheet's employee explicitly, and
            // the numbers are compared before writing, so that a tariff cannot land on another
            // person's record.
            staff.FollowMaster();
            if (!staff.Active() || staff.IsEmpty()
                || staff.FieldByName(QStringLiteral("Nommer")).Value() != sheet.FieldByName(QStringLiteral("Nommer")).Value())
                return;
            staff.Edit();
            staff.FieldByName(QStringLiteral("Uurtarief")).SetValue(sheet.FieldByName(QStringLiteral("Tarief1")).Value());
            staff.Post();
        });
    }
    BarShown bar(ProgressBar2, sheets.RecordCount());
    // The tariffs are already committed at this point. Declining, or an error in the overtime
    // walk, leaves that transfer in place, because the two walks have separate transactions.
    if (!onlyYes(QStringLiteral("Calculate new overtime tariffs?. Tariff2 and Tariff3 may change.")))
        return;
    // Tested once before the walk, so that an unusable factor is reported without a single
    // overtime tariff having changed.
    if (!payrun::hoursFactorUsable(data::HoursFactor)) {
        ui::MessageDlg(payrun::noHoursFactorMessage(data::HoursFactor), ui::mtError, ui::mbOK);
        return;
    }
    Table &company = *m.Tablemagt;
    // The two overtime rates are read from the first company record and hold for the whole walk;
    // the unit hours, by contrast, are looked up for each employee.
    company.First();
    const double normalRate = company.FieldByName(QStringLiteral("Oortydtarief1")).AsFloat();
    const double sundayRate = company.FieldByName(QStringLiteral("Oortydtarief2")).AsFloat();
    forFilteredSheets([&](Table &sheet) {
        ProgressBar2->StepIt();
        sheet.Edit();
        payrun::applyOvertimeTariffs(sheet, normalRate, sundayRate,
                                     data::unitHoursOfEmployee(m, sheet.FieldByName(QStringLiteral("Nommer")).Value()));
        sheet.Post();
    });
}

void TSpoedForm::Verhoogtarief1metnpersentasie1Click()
{
    if (!filterBarHolds())
        return;
    // The order is set before the dialog opens, since the dialog works on the pay sheets as its
    // leading table. ShowModal returns only when it is closed, so it can live on the stack.
    fd().Table16->SetIndexName(QStringLiteral("Numeries"));
    employees::TVerhoging dialog(employees::LeadingTable::PaySheets, this);
    dialog.ShowModal();
}

void TSpoedForm::Verhoogtarief1metnbedrag1Click()
{
    if (!filterBarHolds())
        return;
    if (!yes(QStringLiteral("Increase the current tariff1 for the selected persons. Remove all filters to do this "
                            "for everyone."),
             ui::mtWarning))
        return;
    QString typed = QStringLiteral("0");
    if (!ui::InputQuery(QStringLiteral("TARIFF INCREASE"), QStringLiteral("Amount to be added"), typed))
        return;
    // Converted before the index, the bar or a pay sheet is touched.
    const double amount = rtl::StrToFloat(typed);
    Table &sheets = *fd().Table16;
    sheets.SetIndexName(QStringLiteral("Numeries"));
    BarShown bar(ProgressBar2, sheets.RecordCount());
    forFilteredSheets([&](Table &sheet) {
        ProgressBar2->StepIt();
        sheet.Edit();
        store::Field &tariff = sheet.FieldByName(QStringLiteral("Tarief1"));
        // The sum is formed in long double and rounded to double once, at the end. A tariff of
        // 25.50 with 1.25 added becomes 26.75; a negative amount lowers it.
        tariff.SetAsFloat(double(static_cast<long double>(tariff.AsFloat()) + amount));
        sheet.Post();
    });
}

// ---------------------------------------------------------------- hours

void TSpoedForm::MaakuregewerkHoev1Hoev2Hoev31Click()
{
    if (!filterBarHolds())
        return;
    QString typed = QStringLiteral("9.00");
    if (!ui::InputQuery(QStringLiteral("Ure gewerk"), QStringLiteral("Lees die verlangde ure gewerk in"), typed))
        return;
    double hours = 0;
    // Checked before the question below, which repeats the text as typed, so the user confirms
    // only an entry that could be read as a number.
    if (!rtl::TryPointStrToFloat(typed, hours)) {
        ui::ShowMessage(QStringLiteral("Die blokkie bevat nie 'n geldige waarde nie!"));
        return;
    }
    if (!yes(QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan die ") + typed + QStringLiteral(" ?")))
        return;
    fillHoursWorked(hours);
}

// Asks nothing and checks nothing: the caller must have made sure of the filter bar, the number
// and the user's consent.
void TSpoedForm::fillHoursWorked(double hours)
{
    forFilteredSheets([&](Table &sheets) {
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("UreGewerk")).SetAsFloat(hours);
        sheets.Post();
    });
    // The walk ends past the last pay sheet; this brings the grid back to the first.
    fd().Table16->First();
}

void TSpoedForm::Fillcolumnwith1Click()
{
    if (!filterBarHolds())
        return;
    TFormHoursWorkedChoice dialog(this);
    dialog.ShowModal();
}

// Every employee the piecework page lists, whatever the filter bar says.
void TSpoedForm::Fill1Click()
{
    QString typed = QStringLiteral("0");
    if (!ui::InputQuery(QStringLiteral("Number"), QStringLiteral("Number for PieceWHrs"), typed))
        return;
    double hours = 0;
    if (!rtl::TryPointStrToFloat(typed, hours)) {
        ui::ShowMessage(QStringLiteral("Please fill in a valid number."));
        return;
    }
    if (!yes(QStringLiteral("Fill all PieceWHrs Records with ") + typed + QStringLiteral(" ?")))
        return;
    // This walks the personnel table and not the pay sheets, so it has its own loop in place of
    // forFilteredSheets and makes no call to filterBarHolds. The number is stored in the field
    // Verlofbegin.
    Table &staff = *fd().Table12;
    staff.CheckBrowseMode();
    {
        store::ControlsOff off(staff);
        store::Transaction walk(staff.database());
        for (staff.First(); !staff.Eof(); staff.Next()) {
            staff.Edit();
            staff.FieldByName(QStringLiteral("Verlofbegin")).SetAsFloat(hours);
            staff.Post();
        }
        walk.commit();
    }
    staff.First();
}

// ---------------------------------------------------------------- setup days

namespace {

// Works on the day the table stands on and posts at once, so the flag does not wait for the grid
// to move. With the table closed or without days it does nothing.
void setHoliday(bool holiday)
{
    Table &days = *fd().TableBSUre;
    if (!days.Active() || days.IsEmpty())
        return;
    days.Edit();
    days.FieldByName(QStringLiteral("Holiday")).SetAsBoolean(holiday);
    days.Post();
}

}  // namespace

void TSpoedForm::Thisdayisaholiday1Click()
{
    setHoliday(false);
}

void TSpoedForm::Changethisdayisnotaholiday1Click()
{
    setHoliday(true);
}

// ---------------------------------------------------------------- pay groups

// Every pay sheet with the group loses it, filtered or not; the pay sheets
// stay unfiltered until the filter bar is next applied.
void TSpoedForm::BitBtn11Click()
{
    QString typed = QStringLiteral("0");
    if (!ui::InputQuery(QStringLiteral("Betaalgroep te reset"), QStringLiteral("Nommer"), typed))
        return;
    int group = 0;
    if (!rtl::TryStrToInt(typed, group)) {
        ui::ShowMessage(QStringLiteral("Ongeldige nommer"));
        return;
    }
    if (!yes(QStringLiteral("Verwyder die betaalgroep nommer by alle persone wat die nommer het - ongeselekteerdes ook?"),
             ui::mtWarning))
        return;
    Table &sheets = *fd().Table16;
    // The open edit is settled while the old filter and order still stand, before either is
    // changed.
    sheets.CheckBrowseMode();
    // The filter goes before the walk for two reasons: pay sheets it hides must be reached too,
    // and clearing the group could otherwise drop a sheet from a filter on that field in the
    // middle of the loop. With no filter left, forFilteredSheets passes over only the sheets
    // without number.
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
    sheets.SetIndexName(QStringLiteral("Numeries"));
    try {
        forFilteredSheets([&](Table &sheet) {
            store::Field &payGroup = sheet.FieldByName(QStringLiteral("BetaalGrp"));
            // Sheets of other groups are left without an Edit, so they are not rewritten.
            if (payGroup.AsInteger() != group)
                return;
            sheet.Edit();
            // The field is made null, not zero, so the sheet carries no group number at all.
            payGroup.Clear();
            sheet.Post();
        });
    } catch (...) {
        // After an error the table is still brought back to its first sheet, and the exception
        // goes on so that the caller learns of it.
        sheets.First();
        throw;
    }
    sheets.First();
}

}  // namespace kv::fastentry
