/*
 * Raises hourly tariffs by a typed percentage, in the pay sheet and the employee record together.
 * SpeedButton1Click turns the text into a factor and hands it to raiseCurrentTariff or
 * raiseEveryone. Both end in raisePaySheetTariff, which works on the row where Table16 stands, so
 * the right pay sheet must be current before it is called. The tables belong to the shared data
 * module, and a run leaves them on the rows it reached last.
 */
#include "employees/Increase.h"

#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kTarief1 = QStringLiteral("Tarief1");
constexpr int kPercentageLength = 20;

// Hides the bar again however the adjustment ends.
class ShownWhileRunning {
public:
    explicit ShownWhileRunning(QWidget *widget) : m_widget(widget) { m_widget->setVisible(true); }
    ~ShownWhileRunning() { m_widget->setVisible(false); }
    ShownWhileRunning(const ShownWhileRunning &) = delete;
    ShownWhileRunning &operator=(const ShownWhileRunning &) = delete;

private:
    QWidget *m_widget;
};

}  // namespace

double percentageOf(const QString &text)
{
    // The cut comes before the reading, so characters after the twentieth have no effect on the
    // value.
    const QString typed = text.left(kPercentageLength);
    double value = 0;
    if (rtl::TryStrToFloat(typed, value))
        return value;
    QLocale c = QLocale::c();
    // By default the C locale takes commas as group separators and would read "1,000" as a
    // thousand percent. With this option such text fails and gives 0.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = c.toDouble(typed.trimmed(), &ok);
    return ok ? value : 0.0;
}

void raisePaySheetTariff(data::TFormdata &module, double factor)
{
    Table &sheet = *module.Table16;
    Table &employee = *module.Table12;
    // The new tariff is worked out once and written to both tables: 50 with a factor of 1.1
    // becomes 55 in each, even if Uurtarief differed from Tarief1 before.
    const double raised = sheet.FieldByName(kTarief1).AsFloat() * factor;
    const int number = sheet.FieldByName(kNommer).AsInteger();
    sheet.Edit();
    sheet.FieldByName(kTarief1).SetAsFloat(raised);
    sheet.Post();
    // IsEmpty is tested first because the comparison needs a current row. The search is skipped
    // when the employee table already stands on the number.
    const bool onEmployee = !employee.IsEmpty() && employee.FieldByName(kNommer).AsInteger() == number;
    if (!onEmployee && !goToNumber(employee, kNommer, number))
        return;
    employee.Edit();
    employee.FieldByName(QStringLiteral("Uurtarief")).SetAsFloat(raised);
    employee.Post();
}

void raiseCurrentTariff(data::TFormdata &module, double factor, LeadingTable leading)
{
    Table &sheet = *module.Table16;
    if (sheet.IsEmpty())
        return;
    // When the employees lead, the pay sheet is moved to the employee's number first. An employee
    // without a pay sheet changes nothing.
    if (leading == LeadingTable::Employees) {
        Table &employee = *module.Table12;
        if (employee.IsEmpty() || !goToNumber(sheet, kNommer, employee.FieldByName(kNommer).AsInteger()))
            return;
    }
    raisePaySheetTariff(module, factor);
}

TVerhoging::TVerhoging(LeadingTable leading, QWidget *parent) : ui::Form(parent), m_leading(leading)
{
    createControls();
}

void TVerhoging::createControls()
{
    setObjectName(QStringLiteral("Verhoging"));
    SetCaption(QStringLiteral("Tariff adjustment"));

    auto *label = new QLabel(QStringLiteral("Percentage increase"), this);
    Edit1 = new QLineEdit(QStringLiteral("10"), this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Employees"), this);
    // Both buttons have RadioGroup1 as parent, which is what makes Qt treat them as alternatives.
    CurrentEmployee = new QRadioButton(QStringLiteral("Calculate for current employee"), RadioGroup1);
    Everyone = new QRadioButton(QStringLiteral("Calculate for everyone"), RadioGroup1);
    CurrentEmployee->setChecked(true);
    auto *choices = new QVBoxLayout(RadioGroup1);
    choices->addWidget(CurrentEmployee);
    choices->addWidget(Everyone);

    SpeedButton1 = new QPushButton(QStringLiteral("Process"), this);
    OKBtn = new QPushButton(QStringLiteral("Back"), this);
    ProgressBar1 = new ui::ProgressBar(this);
    ProgressBar1->setVisible(false);
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TVerhoging::SpeedButton1Click);
    ui::connectGuarded(OKBtn, &QPushButton::clicked, this, &TVerhoging::OKBtnClick);

    auto *percentage = new QHBoxLayout;
    percentage->addWidget(label);
    percentage->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(percentage);
    layout->addWidget(RadioGroup1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
}

void TVerhoging::SpeedButton1Click()
{
    data::TFormdata &module = *data::Formdata;
    // 10 gives 1.1 and -10 gives 0.9, which lowers the tariffs. Text that is no number gives 1.
    const double factor = 1 + percentageOf(Edit1->text()) / 100;
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(module.Table16->RecordCount());
    ProgressBar1->SetStep(1);
    ProgressBar1->SetPosition(0);
    ShownWhileRunning shown(ProgressBar1);
    if (CurrentEmployee->isChecked())
        raiseCurrentTariff(module, factor, m_leading);
    else
        raiseEveryone(module, factor);
}

// One transaction: a failure on the way raises no tariff at all.
void TVerhoging::raiseEveryone(data::TFormdata &module, double factor)
{
    Table &sheets = *module.Table16;
    store::Transaction walk(sheets.database());
    // raisePaySheetTariff moves Table12 but does not navigate in Table16, so this walk can go on
    // from the row just posted.
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        ProgressBar1->StepIt();
        raisePaySheetTariff(module, factor);
    }
    walk.commit();
}

void TVerhoging::OKBtnClick()
{
    // Adjustments were stored when "Process" ran, so going back undoes nothing.
    SetModalResult(ui::mrOk);
}

}  // namespace kv::employees
