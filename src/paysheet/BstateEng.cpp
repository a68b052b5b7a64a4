// The pay-sheet form's English texts. The form is designed in Afrikaans;
// in English mode its creation puts these captions over the design ones.
// Controls not listed keep their Afrikaans captions, and so do the texts
// that handlers set at run time. Four information labels are emptied.

#include "paysheet/Bstate.h"

#include "platform/ui/DataControls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace kv::paysheet {

namespace {

struct EnglishCaption {
    const char *control;
    const char *text;
};

// Control by control, in the order they are set.
constexpr EnglishCaption kCaptions[] = {
    {"DBCheckBox1", "Account setup differs for this person"},
    {"DBCheckBox2", "Print field on envelope"},
    {"CheckBox11", "Clocking system present"},
    {"TabSheet39", "Functions"},
    {"TabSheet22", "Evaluation"},
    {"TabSheet23", "Admin"},
    {"TabSheet11", "Employee"},
    {"TabSheet12", "Bank Transfers"},
    {"TabSheet3", "Accounts Report"},
    {"TabSheet10", "Statistics"},
    {"TabSheet13", "Setup"},
    {"TabSheet2", "Video Tutorials"},
    {"TabSheet6", "Tariff"},
    {"TabSheet8", "Messages"},
    {"TabSheet9", "Workgroup"},
    {"TabSheet7", "Period"},
    {"TabSheet36", "Grading"},
    {"TabSheet35", "Departments"},
    {"TabSheet34", "Positions"},
    {"TabSheet20", "Compulsory setup"},
    {"TabSheet25", "Letters"},
    {"TabSheet26", "Clothing issued"},
    {"TabSheet27", "Tools issued"},
    {"TabSheet28", "Appointment detail"},
    {"TabSheet31", "Personal details"},
    {"TabSheet30", "Photo"},
    {"TabSheet29", "Reference numbers"},
    {"TabSheet33", "Appointment and dismissal dates"},
    {"TabSheet24", "Bank"},
    {"BitBtn2", "Options"},
    {"BitBtn3", "Print Account Summary"},
    {"BitBtn9", "Current message for all"},
    {"BitBtn10", "Print Account Detail"},
    {"BitBtn13", "Calc overtime rates"},
    {"BitBtn21", "Convert Hrs->Days"},
    {"BitBtn23", "Old payslips"},
    {"BitBtn50", "Add to"},
    {"BitBtn48", "Accum. Hours"},
    {"BitBtn49", "Carry over to QTY Column"},
    {"BitBtn29", "Edit"},
    {"BitBtn33", "Clothing to Excel"},
    {"BitBtn34", "Tools to Excel"},
    {"BitBtn36", "Edit"},
    {"Button2", "Increment period"},
    {"Button3", "Remove period"},
    {"Button4", "Tariff adjustment"},
    {"SpeedButton21", "Calculations for current employee"},
    {"SpeedButton39", "Print Letter"},
    {"Label32", "Earnings"},
    {"Label44", "Deductions"},
    {"Label2", "Set"},
    {"Label42", "Rst"},
    {"Label30", "Amount"},
    {"Label31", "Tariff"},
    {"Label23", "Unit"},
    {"Label43", "Amount"},
    {"Label6", "Indicator"},
    {"Label10", "Clearance no"},
    {"Label17", "Code"},
    {"Label18", "Code"},
    {"Label8", "Number"},
    {"Label19", "Gross Earnings"},
    {"Label22", "Cash portion"},
    {"Label11", "Taxable Amount"},
    {"Label20", "Total deductions"},
    {"Label21", "Calculated"},
    {"Label4", "Net Payment"},
    {"Label27", "Tax"},
    {"Label29", "UIF"},
    {"Label33", "Formula"},
    {"Label68", "Number of hours per day must be completed"},
    {"Label72", ""},
    {"Label81", ""},
    {"Label84", ""},
    {"Label85", ""},
    {"Label96", "The reference numbers printed in the summary report can be setup for each person - see page "
                "Employee/References"},
    {"AccountLabel", "Account"},
    {"Label109", "Date of emloyment - will appear on paysheet"},
    {"Label193", "Deduction1 refnr"},
    {"Label194", "Deduction2 refnr"},
    {"Label195", "Deduction3 refnr"},
    {"Label196", "Deduction4 refnr"},
    {"Label197", "Deduction5 refnr"},
    {"Label198", "Deduction6 refnr"},
    {"Label199", "Deduction7 refnr"},
    {"Label200", "Deduction8 refnr"},
    {"Label201", "Deduction9 refnr"},
    {"Label202", "Deduction10 refnr"},
    {"Label229", "If the pay method is either Bank transfer or Cheque, the field BANK is compulsory"},
    {"TerugButton", "Cancel"},
};

struct EnglishTitles {
    const char *grid;
    std::initializer_list<const char *> titles;
};

// Column titles of the grids, in column order.
const EnglishTitles kGridTitles[] = {
    {"DBGrid1", {"Grp", "Code", "Description", "Group description"}},
    {"DBGrid3", {"Workgroup", "Male", "Female"}},
    {"DBGrid4", {"Workgroup"}},
    {"DBGrid6", {"Position", "Hours or days", "Hour or day tariff", "Description"}},
    {"DBGrid7", {"Department"}},
    {"DBGrid8", {"Per", "Start date", "End date", "Complete"}},
    {"DBGrid9", {"Grading", "Description"}},
    {"DBGrid10", {"Department", "Members", "Planned costs", "Actual costs", "Hours worked"}},
    {"DBGrid11", {"Employm date", "Dismissal date"}},
};

// A page of a page control gets its tab's text.
bool setTabText(QWidget *page, const QString &text)
{
    QWidget *stack = page->parentWidget();
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    if (index < 0)
        return false;
    tabs->setTabText(index, text);
    return true;
}

void setCaption(QWidget *control, const QString &text)
{
    if (setTabText(control, text))
        return;
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
}

}  // namespace

// Controls that the form does not hold (pages built later) are passed over.
void TFormbstaat::SetEnglishCaptions()
{
    SetCaption(QStringLiteral("Do Wages"));
    for (const EnglishCaption &c : kCaptions)
        if (auto *control = findChild<QWidget *>(QString::fromLatin1(c.control)))
            setCaption(control, QString::fromUtf8(c.text));
    for (const EnglishTitles &g : kGridTitles) {
        auto *grid = findChild<ui::DBGrid *>(QString::fromLatin1(g.grid));
        if (!grid)
            continue;
        QList<ui::GridColumn> columns = grid->dataSetModel()->columns();
        int i = 0;
        for (const char *title : g.titles) {
            if (i >= columns.size())
                break;
            columns[i++].title = QString::fromUtf8(title);
        }
        grid->SetColumns(columns);
    }
}

QString hoursFactorWarning(const QString &text, bool english)
{
    if (english)
        return QStringLiteral(
                   "The number of hours per day (DEELTAL) in RESET.INI is \"%1\", which is not a positive "
                   "number. 9 hours per day is used; please correct it on the Setup page.")
            .arg(text);
    return QStringLiteral(
               "Die DEELTAL (aantal werksure per dag) in RESET.INI is \"%1\", wat nie 'n positiewe getal "
               "is nie. 9 uur per dag word gebruik; stel dit asseblief reg op die Opstelling-blad.")
        .arg(text);
}

}  // namespace kv::paysheet
