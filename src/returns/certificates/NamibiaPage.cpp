#include "returns/certificates/NamibiaPage.h"

#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/certificates/CertificateExport.h"
#include "returns/certificates/NamibianCertificates.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

// What the help page tells: the codes the certificate shows and what it
// takes from the records.
const char *const kHelpText =
    "Namibian tax certificates\n"
    "\n"
    "The certificate is made from the payment history: each history row carries the certificate code of its "
    "account (set the codes in the account setup, then re-code the history on the page \"Payment history\").\n"
    "\n"
    "Income:\n"
    "3601  Salary, wages\n"
    "3606  Commission\n"
    "3805  Tax value of free housing\n"
    "3602  Tax value of housing allowance\n"
    "3603  Mortgage bond subsidies\n"
    "3604  Entertainment allowance\n"
    "3605  Vehicle subsidies\n"
    "3816  Tax value of company vehicles\n"
    "3701  Travelling allowance\n"
    "3713  Other allowances\n"
    "3607  Provident fund refund\n"
    "3810  Medical aid contributions (employer)\n"
    "\n"
    "Deductions:\n"
    "4472  Pension fund\n"
    "4473  Provident fund\n"
    "4475  Retirement fund\n"
    "4474  Assurance or study policy\n"
    "4005  Medical aid deductions\n"
    "4101  PAYE\n"
    "\n"
    "Fill in on the company record the registered name and the employer's identification number, and on the "
    "page \"Creator info\" the first and last day of the financial year. Fill in on each employee record the "
    "income tax reference, surname and initials, the spouse's initials, the identity number, the postal and "
    "residential addresses and the employment periods.\n"
    "\n"
    "Then type the fund names and registration numbers on the page \"Namibia\", press \"NAM Verwerk\" and "
    "preview the certificates.";

}  // namespace

NamibiaPage::NamibiaPage(QWidget *page, QWidget *helpPage) : QWidget(page)
{
    setObjectName(QStringLiteral("NamibiaPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    NamibiaGrid = new ui::DBGrid(this);
    NamibiaGrid->setObjectName(QStringLiteral("NamibiaGrid"));
    NamibiaGrid->SetDataSource(fd().DSNam);
    QList<ui::GridColumn> columns;
    for (const QString &field : namibianAmountFields())
        columns << ui::GridColumn(field, field);
    NamibiaGrid->SetColumns(columns);
    layout->addWidget(NamibiaGrid, 1);
    layout->addWidget(createFundBoxes());

    auto *buttons = new QHBoxLayout;
    Button12 = new QPushButton(QStringLiteral("NAM Verwerk"), this);
    Button12->setObjectName(QStringLiteral("Button12"));
    Button11 = new QPushButton(QStringLiteral("Namibia IRP5"), this);
    Button11->setObjectName(QStringLiteral("Button11"));
    buttons->addWidget(Button12);
    buttons->addWidget(Button11);
    buttons->addStretch();
    layout->addLayout(buttons);
    NamibiaProgress = new ui::ProgressBar(this);
    NamibiaProgress->setObjectName(QStringLiteral("NamibiaProgress"));
    NamibiaProgress->hide();
    layout->addWidget(NamibiaProgress);

    auto *pageLayout = qobject_cast<QBoxLayout *>(page->layout());
    if (!pageLayout)
        pageLayout = new QVBoxLayout(page);
    pageLayout->insertWidget(0, this, 1);

    NamibiaHelp = new QPlainTextEdit(helpPage);
    NamibiaHelp->setObjectName(QStringLiteral("NamibiaHelp"));
    NamibiaHelp->setReadOnly(true);
    NamibiaHelp->setPlainText(QString::fromUtf8(kHelpText));
    auto *helpLayout = qobject_cast<QBoxLayout *>(helpPage->layout());
    (helpLayout ? helpLayout : new QVBoxLayout(helpPage))->addWidget(NamibiaHelp);

    ui::connectGuarded(Button12, &QPushButton::clicked, this, &NamibiaPage::Button12Click);
    ui::connectGuarded(Button11, &QPushButton::clicked, this, &NamibiaPage::Button11Click);
}

// "Registration Numbers": a name box and a number box per fund.
QWidget *NamibiaPage::createFundBoxes()
{
    auto *group = new QGroupBox(QStringLiteral("Registration Numbers"), this);
    group->setObjectName(QStringLiteral("GroupBoxRegistration"));
    auto *grid = new QGridLayout(group);
    struct Fund {
        const char *caption, *code;
        ui::DBEdit **name, **number;
    };
    const Fund funds[] = {{"Pension Fund Name", "4472", &EditN4472, &EditR4472},
                          {"Provident Fund Name", "4473", &EditN4473, &EditR4473},
                          {"Retirement Fund Name", "4475", &EditN4475, &EditR4475},
                          {"Assurance Company Name", "4474", &EditN4474, &EditR4474}};
    // Two funds a row: the caption, the name and the number of each.
    int place = 0;
    for (const Fund &fund : funds) {
        const int row = place / 2;
        int column = place % 2 * 3;
        grid->addWidget(new QLabel(QString::fromLatin1(fund.caption), group), row, column++);
        for (auto [edit, letter] : {std::pair{fund.name, 'N'}, std::pair{fund.number, 'R'}}) {
            const QString field = QLatin1Char(letter) + QString::fromLatin1(fund.code);
            *edit = new ui::DBEdit(group);
            (*edit)->setObjectName(QStringLiteral("Edit") + field);
            (*edit)->SetDataSource(fd().DSNam);
            (*edit)->SetDataField(field);
            grid->addWidget(*edit, row, column++);
        }
        ++place;
    }
    for (int column : {1, 4})
        grid->setColumnStretch(column, 2);
    for (int column : {2, 5})
        grid->setColumnStretch(column, 1);
    return group;
}

// Asks, makes the certificates and tells each code it left out; the pay
// sheet is on its first row afterwards, and nothing more is said.
void NamibiaPage::Button12Click()
{
    if (ui::MessageDlg(QStringLiteral("Generate Namibia IRP5s ?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    NamibianCertificateRun run;
    if (run.paySheets() == 0)
        return;
    if (!run.yearIsSet()) {
        ui::MessageDlg(QString::fromUtf8(kNamibianYearNotSet), ui::mtInformation, ui::mbOK);
        return;
    }
    if (const QString why = run.noCodedAmount(); !why.isEmpty()) {
        ui::MessageDlg(why, ui::mtWarning, ui::mbOK);
        return;
    }
    NamibiaProgress->SetMin(0);
    NamibiaProgress->SetMax(run.paySheets());
    NamibiaProgress->SetPosition(0);
    NamibiaProgress->SetStep(1);
    NamibiaProgress->show();
    const auto hide = qScopeGuard([this] { NamibiaProgress->hide(); });
    run.apply([](const QString &warning) { ui::MessageDlg(warning, ui::mtWarning, ui::mbOK); },
              [this] {
                  NamibiaProgress->StepIt();
                  NamibiaProgress->repaint();
              });
}

void NamibiaPage::Button11Click()
{
    report::ShowPreview(*FR_NamIrp5(*fd().Table16), this);
}

}  // namespace kv::returns
