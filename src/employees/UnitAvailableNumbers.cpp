#include "employees/UnitAvailableNumbers.h"

#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "employees/EmployeeReports.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::employees {

TFormAvailableNumbers::TFormAvailableNumbers(QWidget *parent) : ui::Form(parent)
{
    createControls();
}

void TFormAvailableNumbers::createControls()
{
    setObjectName(QStringLiteral("FormAvailableNumbers"));
    SetCaption(QStringLiteral("Available Employee Numbers"));
    Label1 = new QLabel(QStringLiteral("Number of available numbers to print"), this);
    Edit1 = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    SetCancelButton(BitBtn2);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormAvailableNumbers::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormAvailableNumbers::BitBtn2Click);

    auto *count = new QHBoxLayout;
    count->addWidget(Label1);
    count->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttons);
}

void TFormAvailableNumbers::BitBtn1Click()
{
    m_numbers.clear();
    const QString typed = Edit1->text();
    if (typed.isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please enter Number of available Numbers to print."));
        return;
    }
    const int count = rtl::StrToInt(typed);
    if (count < 1) {
        ui::ShowMessage(QStringLiteral("Please enter a number of 1 or more."));
        return;
    }
    store::Table &employees = *data::Formdata->Table12;
    m_numbers = freeEmployeeNumbers(takenEmployeeNumbers(employees), count);
    previewEmployeeReport(availableNumbersReport(m_numbers));
}

void TFormAvailableNumbers::BitBtn2Click()
{
    SetModalResult(ui::mrCancel);
}

}  // namespace kv::employees
