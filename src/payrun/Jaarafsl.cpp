#include "payrun/Jaarafsl.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/payrolls/YearEnd.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::payrun {

namespace {

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *label(const QString &name, const QString &text)
{
    auto *l = named(new QLabel(text), name);
    l->setWordWrap(true);
    return l;
}

bool yes(const QString &question) { return ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes; }

void plainMessage(const QString &text) { ui::MessageDlg(text, ui::mtCustom, ui::mbOK); }

void paintBanner(QLabel *banner, bool red)
{
    banner->setStyleSheet(red ? QStringLiteral("QLabel { background: red; color: white; font-weight: bold; }")
                              : QStringLiteral("QLabel { background: white; color: red; font-weight: bold; }"));
}

// Makes the new year's payroll; false when its name is taken or no folder
// name (told to the clerk), and nothing was made.
bool carryIntoNewYear(const data::YearEndRun &run, QStringList &missing)
{
    try {
        ui::WaitCursor wait;
        data::runYearEnd(run, missing);
    } catch (const KovaldiError &e) {
        if (e.message() != data::kYearEndNameInvalid)
            throw;
        ui::MessageDlg(data::kYearEndNameInvalid, ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

void sayWhereToWorkOn(const QString &newName, const QString &oldName)
{
    plainMessage(QStringLiteral("Year End Done - In the future you must work on ") + newName);
    plainMessage(QStringLiteral("You can now clear balances on payslips and transactions of debt accounts - See \"")
                 + QStringLiteral("Wages/Special functions/Consol/Accounts page/Remove and Consolidate button")
                 + QStringLiteral("\" - TO BE DONE ON ") + newName + QStringLiteral(" .You are currently in ") + oldName
                 + QStringLiteral("."));
}

}  // namespace

TJaarafsDlg::TJaarafsDlg(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

void TJaarafsDlg::createControls()
{
    SetCaption(QStringLiteral("Year End Procedure"));
    Panel2 = named(new QLabel(QStringLiteral("WARNING - YEAR END PROCEDURE")), QStringLiteral("Panel2"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setMinimumHeight(32);
    paintBanner(Panel2, false);
    Edit2 = named(new QLineEdit, QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    QPalette grey = Edit2->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    Edit2->setPalette(grey);
    Edit1 = named(new QLineEdit, QStringLiteral("Edit1"));
    BitBtn1 = named(new QPushButton(QStringLiteral("Proceed with Year End")), QStringLiteral("BitBtn1"));
    BitBtn1->setStyleSheet(QStringLiteral("QPushButton { color: red; font-weight: bold; }"));
    Memo1 = named(new QPlainTextEdit, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QPalette yellow = Memo1->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 204));
    Memo1->setPalette(yellow);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("CancelBtn"));
    SetCancelButton(CancelBtn);
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(300);

    auto *names = new QGridLayout;
    names->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Company Name of the current year (Example : Wage2003)")),
                     0, 0, 1, 2);
    names->addWidget(Edit2, 1, 0);
    names->addWidget(label(QStringLiteral("Label5"), QStringLiteral("This set will remain unchanged for future reference")),
                     1, 1);
    names->addWidget(label(QStringLiteral("Label8"), QStringLiteral("Company Name for the new year (Example : Wage2004)")),
                     2, 0, 1, 2);
    names->addWidget(Edit1, 3, 0);
    names->addWidget(label(QStringLiteral("Label4"),
                           QStringLiteral("A company or dataset by this name will be created for the new year")),
                     3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addWidget(label(QStringLiteral("L1"), QStringLiteral("Year End creates a new year.  Do not use any commas, "
                                                                 "full stops or spaces in the new name.")));
    layout->addLayout(names);
    layout->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Click on the button below to start the year end. "
                                                                     "- Perform this operation only on the Main computer")));
    layout->addWidget(BitBtn1);
    layout->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Files not in use")));
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TJaarafsDlg::BitBtn1Click);
    ui::connectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
    connect(Timer1, &QTimer::timeout, this, &TJaarafsDlg::Timer1Timer);
}

void TJaarafsDlg::FormCreate()
{
    Memo1->clear();
    Edit1->clear();
    Edit2->setText(data::mainWindow().Stelsel());
    Timer1->start();
}

void TJaarafsDlg::Timer1Timer()
{
    m_bannerRed = !m_bannerRed;
    paintBanner(Panel2, m_bannerRed);
}

// The company's period dates become those of its current period in the
// calendar (a write to the open payroll), and the clerk confirms them as
// period 1 of the new year.
bool TJaarafsDlg::refreshAndConfirmDates()
{
    data::TFormdata &fd = *data::Formdata;
    store::OpenFor company(*fd.Tablemagt), calendar(*fd.Table6);
    store::Table &firma = *fd.Tablemagt;
    firma.First();
    const int period = firma.FieldByName(QStringLiteral("Periode")).AsInteger();
    if (fd.Table6->Locate(QStringLiteral("Periodenr"), period)) {
        firma.Edit();
        firma.FieldByName(QStringLiteral("BPerDatum")).SetValue(fd.Table6->FieldByName(QStringLiteral("Begindatum")).Value());
        firma.FieldByName(QStringLiteral("EPerDatum")).SetValue(fd.Table6->FieldByName(QStringLiteral("Einddatum")).Value());
        firma.Post();
    }
    m_firstBegin = firma.FieldByName(QStringLiteral("BPerDatum")).AsDate();
    m_firstEnd = firma.FieldByName(QStringLiteral("EPerDatum")).AsDate();
    return yes(QStringLiteral("Your next pay period will be from ") + rtl::DateToStr(m_firstBegin)
               + QStringLiteral(" to ") + rtl::DateToStr(m_firstEnd)
               + QStringLiteral(". If not so, first correct or update the last period. Proceed with Year End?"));
}

void TJaarafsDlg::BitBtn1Click()
{
    m_done = false;
    if (!yes(QStringLiteral("Proceed with year end?")) || !refreshAndConfirmDates())
        return;
    const QString name = Edit1->text();
    if (const QString problem = data::yearEndNameProblem(name, data::mainWindow().Eng()); !problem.isEmpty()) {
        plainMessage(problem);
        return;
    }
    if (!yes(QStringLiteral("LAST WARNING - Year End procedure will start - are you sure?")))
        return;
    runPastLastWarning();
}

void TJaarafsDlg::runPastLastWarning()
{
    rtl::WriteTextFile(QString::fromLatin1(kYearEndErrorFile), {});
    QStringList missing;
    // However the run ends from here, the closing steps run.
    try {
        const data::YearEndRun run{data::ProgramFolder, data::mainWindow().Stelsel(), Edit1->text(), m_firstBegin,
                                   m_firstEnd};
        if (carryIntoNewYear(run, missing))
            sayWhereToWorkOn(run.newName, Edit2->text());
    } catch (...) {
        closingSteps(missing);
        throw;
    }
    closingSteps(missing);
}

// However the run past the last warning ends: the error file holds what
// could not be carried over, the memo shows it, and the dialog closes. An
// error file that cannot be written is told, with the files it would hold.
void TJaarafsDlg::closingSteps(const QStringList &missing)
{
    const QString errorFile = QFileInfo(QString::fromLatin1(kYearEndErrorFile)).absoluteFilePath();
    try {
        rtl::WriteTextFile(errorFile, missing);
    } catch (const KovaldiError &e) {
        QString text = e.message() + QLatin1Char('.');
        if (!missing.isEmpty())
            text += QStringLiteral("\nThe files that could not be carried over:\n") + missing.join(QLatin1Char('\n'));
        ui::MessageDlg(text, ui::mtError, ui::mbOK);
    }
    Memo1->setPlainText(missing.join(QLatin1Char('\n')));
    m_done = true;
    SetModalResult(ui::mrOk);
}

}  // namespace kv::payrun
