// The fast-entry form's lifecycle: creation, showing, closing and
// destruction, the settings it keeps, the pay-group notes, the English
// captions and the switch of the employee table for the piecework page.

#include "fastentry/SpoedF.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "fastentry/ImportEmployeeWorkHoursUnit.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>

namespace kv::fastentry {

// Both dates are set in FormCreate from the company record, after the calendar's dates have been
// copied into it.
QDate PeriodStart;
QDate PeriodEnd;
TSpoedForm *SpoedForm = nullptr;

namespace {

using store::Table;

using data::fd;

QString payrollFile(const QString &name)
{
    return QDir(data::payrollFolder()).filePath(name);
}

ini::IniFile verwerkIni()
{
    return ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")));
}

ini::IniFile resetIni()
{
    return ini::IniFile(payrollFile(QStringLiteral("RESET.INI")));
}

const QString kNotesFile = QStringLiteral("BGroep.txt");

// The Monday on or before the date.
QDate mondayOf(const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday moves by 1 - 3 = -2 days and a Monday
    // by 0.
    return date.addDays(1 - date.dayOfWeek());
}

// Names the form for the life of the modal run.
class ShownForm {
public:
    explicit ShownForm(TSpoedForm *form) { SpoedForm = form; }
    // Runs also when the modal run throws, so the pointer does not outlive the form.
    ~ShownForm() { SpoedForm = nullptr; }
    ShownForm(const ShownForm &) = delete;
    ShownForm &operator=(const ShownForm &) = delete;
};

}  // namespace

void showSpoedForm(SpoedPage firstPage, QWidget *owner)
{
    TSpoedForm form(firstPage, owner);
    // Declared after the form and so destroyed first: SpoedForm is already null while the form's
    // destructor runs its handlers.
    ShownForm shown(&form);
    form.ShowModal();
}

TSpoedForm::TSpoedForm(SpoedPage firstPage, QWidget *parent) : ui::Form(parent), m_firstPage(firstPage)
{
    // The controls must exist before FormCreate, which fills them.
    createControls();
    FormCreate();
    // Set only after FormCreate has finished. Until then showEvent and pageChanged do nothing, so
    // choosing the first page there switches no table mode, and the current page is recorded here
    // instead.
    m_created = true;
    m_closed = false;
    m_currentPage = PageControl1->currentIndex();
}

TSpoedForm::~TSpoedForm()
{
    if (!m_created)
        return;
    // FormClose sets m_closed as its last step, so a form whose closing failed or never ran gets
    // its close steps here, before FormDestroy.
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
    ui::guarded(this, [this] { FormDestroy(); });
    m_created = false;
}

// ---------------------------------------------------------------- creation

void TSpoedForm::FormCreate()
{
    data::TFormdata &m = fd();
    m.Table16->Refresh();
    Table &company = *m.Tablemagt;
    company.First();
    // When the calendar has the company's period, its begin and end dates overwrite those in the
    // company record before the period is read back below. Otherwise the dates already stored
    // there stand.
    if (m.Table6->Active() && m.Table6->FindKey({company.FieldByName(QStringLiteral("Periode")).Value()})) {
        company.Edit();
        company.FieldByName(QStringLiteral("BPerDatum")).SetValue(m.Table6->FieldByName(QStringLiteral("Begindatum")).Value());
        company.FieldByName(QStringLiteral("EPerDatum")).SetValue(m.Table6->FieldByName(QStringLiteral("Einddatum")).Value());
        company.Post();
    }
    PeriodStart = company.FieldByName(QStringLiteral("BPerDatum")).AsDate();
    PeriodEnd = company.FieldByName(QStringLiteral("EPerDatum")).AsDate();
    DateTimePicker1->setDate(data::rulesToday());
    fillLists();

    Memo1->clear();
    if (QFile::exists(payrollFile(kNotesFile)))
        Memo1->setPlainText(rtl::ReadTextFile(payrollFile(kNotesFile)).join(QLatin1Char('\n')));
    // The screen's top-left corner and the whole screen: maximised.
    if (QScreen *screen = this->screen()) {
        move(screen->availableGeometry().topLeft());
        resize(ui::sizeOnScreen(*this, screen->availableGeometry().size()));
    }
    setWindowState(Qt::WindowMaximized);

    PageControl1->setCurrentIndex(m_firstPage);
    Edit2->setText(resetIni().ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9")));
    titleSlotColumns();
    if (data::mainWindow().Eng())
        SetEnglishCaptions();
    CheckBox6Click();
}

// The workgroups, job titles and accounts of the lists.
void TSpoedForm::fillLists()
{
    data::TFormdata &m = fd();
    {
        // The block ends both guards before the next table is opened.
        store::OpenFor open(*m.Table4);
        store::ControlsOff off(*m.Table4);
        for (m.Table4->First(); !m.Table4->Eof(); m.Table4->Next())
            ComboBox4->addItem(m.Table4->FieldByName(QStringLiteral("Werkspan")).AsString());
    }
    {
        store::OpenFor open(*m.Table10);
        store::ControlsOff off(*m.Table10);
        for (m.Table10->First(); !m.Table10->Eof(); m.Table10->Next())
            ComboBox2->addItem(m.Table10->FieldByName(QStringLiteral("Posbenaming")).AsString());
    }
    // Qt selects the first item added to an empty combo box, so these two are put back to no
    // choice. The account list below keeps its first item chosen, if it has one.
    ComboBox4->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    store::OpenFor open(*m.Table1);
    store::ControlsOff off(*m.Table1);
    for (m.Table1->First(); !m.Table1->Eof(); m.Table1->Next())
        RekList->addItem(m.Table1->FieldByName(QStringLiteral("Beskrywing")).AsString());
    RekList->setCurrentIndex(RekList->count() > 0 ? 0 : -1);
}

// The slot columns take the descriptions of the pay sheet that is current.
void TSpoedForm::titleSlotColumns()
{
    store::DataSet &sheet = *fd().Table16;
    // Without a current pay sheet the descriptions, and with them the titles, are empty text.
    const auto description = [&](const QString &field) {
        return sheet.Active() && !sheet.IsEmpty() ? sheet.FieldByName(field).AsString() : QString();
    };
    const auto title = [](ui::DBGrid *grid, const QString &field, const QString &text) {
        // The column is read, changed and set back whole, so its other settings are kept.
        ui::GridColumn column = grid->Column(field);
        column.title = text;
        grid->SetColumn(column);
    };
    for (int n = 1; n <= 10; ++n) {
        const QString earning = description(QStringLiteral("Beskr%1").arg(n));
        // Slot 8's description field is spelt with a small b, unlike those of the other nine
        // slots.
        const QString deduction = description(n == 8 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(n));
        title(VGrid1, QStringLiteral("Hoev%1").arg(n), earning);
        title(TGrid1, QStringLiteral("Tarief%1").arg(n), earning);
        title(VGrid2, QStringLiteral("Bedr%1").arg(n), earning);
        title(AGrid1, QStringLiteral("Bedrag%1").arg(n), deduction);
        // The summary grid shows earnings 1 to 3 and deductions 3 to 5, so slot 3 titles two of
        // its columns, Bedr3 and Bedrag3.
        if (n <= 3)
            title(AGrid2, QStringLiteral("Bedr%1").arg(n), earning);
        if (n >= 3 && n <= 5)
            title(AGrid2, QStringLiteral("Bedrag%1").arg(n), deduction);
    }
}

void TSpoedForm::SetEnglishCaptions()
{
    // kRegister67, kRegister8 and kPiecework have no entry here and keep the captions they were
    // created with.
    const std::pair<int, const char *> captions[] = {
        {kRegister12, "Register week 1 and 2"}, {kRegister34, "Register week 3 and 4"},
        {kRegister5, "Register week 5 and setup"}, {kQuantities, "Quantities"},
        {kTariffs, "Tariffs"},                  {kEarnings, "Earnings"},
        {kDeductions, "Deductions"},            {kSummary, "Summary"},
        {kLeave, "Leave"},                      {kPayGroups, "Pay groups and multi dismissal"}};
    for (const auto &[page, caption] : captions)
        PageControl1->setTabText(page, QString::fromLatin1(caption));
    VoltooiButton->setText(QStringLiteral("Exit"));
}

// ---------------------------------------------------------------- showing

void TSpoedForm::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would load the saved settings over what the user has
    // changed since.
    if (!event->spontaneous() && m_created && !m_closed)
        ui::guarded(this, [this] { FormShow(); });
}

void TSpoedForm::FormShow()
{
    const ini::IniFile settings = verwerkIni();
    CheckBox8->setChecked(settings.ReadBool(QStringLiteral("SPOED"), QStringLiteral("AUTOSV"), false));
    // This factor comes from VERWERK.INI, whereas Edit2 took its own from RESET.INI in FormCreate;
    // both fall back to 9.
    Edit50->setText(settings.ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9")));
    const int linked = settings.ReadInteger(QStringLiteral("SPOED"), QStringLiteral("LINKEDACC"), -1);
    // The saved number is a position in the list, not the slot shown there. One outside the list
    // selects nothing: with 7 items, 0 to 6 are accepted and 7 becomes -1.
    ComboBox7->setCurrentIndex(linked >= 0 && linked < ComboBox7->count() ? linked : -1);
    CheckBox9->setChecked(settings.ReadBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), true));
    CheckBox8Click();
    dateSetupDays();
}

// The setup days take the dates of the period's weeks, from the Monday on
// or before the period's first day.
void TSpoedForm::dateSetupDays()
{
    data::TFormdata &m = fd();
    Table &days = *m.TableBSUre;
    if (!days.Active())
        days.Open();
    // For a period that begins on a Wednesday the first record gets the Monday two days earlier,
    // the second record the Tuesday, and so on in the table's order.
    QDate date = mondayOf(m.Tablemagt->FieldByName(QStringLiteral("BPerDatum")).AsDate());
    // An invalid QDate stays invalid through mondayOf, so without a usable period start the setup
    // days keep the dates they have.
    if (!date.isValid())
        return;
    {
        store::ControlsOff off(days);
        store::Transaction transaction(days.database());
        for (days.First(); !days.Eof(); days.Next()) {
            days.Edit();
            days.FieldByName(QStringLiteral("Date")).SetValue(date);
            days.Post();
            date = date.addDays(1);
        }
        transaction.commit();
    }
    days.First();
}

// ---------------------------------------------------------------- closing

void TSpoedForm::done(int result)
{
    // The close steps run before the dialog ends. If they fail, the form stays open with m_closed
    // still false, and closing can be tried again.
    if (!m_closed && !ui::guarded(this, [this] { FormClose(); }))
        return;
    ui::Form::done(result);
}

void TSpoedForm::VoltooiButtonClick()
{
    Close();
}

// Called by FormClose and again by FormDestroy. No linked slot is stored as -1, which FormShow
// reads back as no choice.
void TSpoedForm::writeSpoedSettings()
{
    ini::IniFile settings = verwerkIni();
    settings.WriteBool(QStringLiteral("SPOED"), QStringLiteral("AUTOSV"), CheckBox8->isChecked());
    settings.WriteInteger(QStringLiteral("SPOED"), QStringLiteral("LINKEDACC"), ComboBox7->currentIndex());
}

void TSpoedForm::FormClose()
{
    // Makes a second call harmless once the close steps have gone through.
    if (m_closed)
        return;
    data::TFormdata &m = fd();
    writeSpoedSettings();
    m.Table16->CheckBrowseMode();
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        box->setChecked(false);
    PageControl1->setCurrentIndex(kDeductions);
    // Called whatever page was open, because pageChanged links the employees again only when the
    // piecework page is left.
    linkedMode();
    numberAllPaySheets();
    m.TableBSUre->Close();
    m.Table16->Refresh();
    m.Table12->Refresh();
    // Set last, so an error in a step above leaves the form counted as open. It also has to stay
    // false during the page change above, which pageChanged would otherwise ignore.
    m_closed = true;
}

// Every pay sheet, in employee-number order, numbered 1 to n.
void TSpoedForm::numberAllPaySheets()
{
    Table &sheets = *fd().Table16;
    ProgressBar2->SetMin(0);
    ProgressBar2->SetMax(sheets.RecordCount());
    ProgressBar2->SetPosition(0);
    ProgressBar2->SetStep(1);
    ProgressBar2->show();
    // Filter and index are changed before renumber, which counts over the pay sheets the filter
    // leaves in the current order. With either left as it was, the numbers would miss pay sheets
    // or follow another order.
    sheets.SetFiltered(false);
    sheets.SetFilter(QString());
    sheets.SetIndexName(QStringLiteral("Numeries"));
    try {
        renumber(true);
    } catch (...) {
        // The bar is put away on failure too, and the error goes on to FormClose, which then does
        // not mark the form as closed.
        ProgressBar2->SetPosition(0);
        ProgressBar2->hide();
        throw;
    }
    ProgressBar2->SetPosition(0);
    ProgressBar2->hide();
}

void TSpoedForm::FormDestroy()
{
    writeSpoedSettings();
    // The factor goes back to the file and key from which FormCreate fills Edit2 at the next
    // opening.
    resetIni().WriteString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), Edit2->text());
}

// ---------------------------------------------------------------- notes and the cloud import

void TSpoedForm::BitBtn10Click()
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give a list of one empty line, so empty notes are written as
    // no lines at all.
    rtl::WriteTextFile(payrollFile(kNotesFile), text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void TSpoedForm::BitBtn9Click()
{
    if (!filterBarHolds())
        return;
    TFormImport window(this);
    window.ShowModal();
}

// ---------------------------------------------------------------- the piecework page

void TSpoedForm::pageChanged(int index)
{
    // Ignores page changes made while the form is being built or after its close steps are done.
    if (!m_created || m_closed)
        return;
    const int previous = m_currentPage;
    // Updated before the table is switched, so it matches the shown page even if the switch
    // throws.
    m_currentPage = index;
    // Only entering or leaving the piecework page switches the employee table; going from tariffs
    // to earnings does nothing here.
    if (previous == kPiecework && index != kPiecework)
        linkedMode();
    if (index == kPiecework && previous != kPiecework)
        pieceworkMode();
}

}  // namespace kv::fastentry
