/*
 * Shows a fixed help text on the import file format in a read-only box with one button. The
 * constructor joins the lines of formatLines into the memo and connects the button, whose handler
 * ends the dialog. Nothing here reads an import file, so the text has to be kept in step with the
 * format by hand.
 */
#include "paysheet/ImportFormatF.h"

#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::paysheet {

namespace {

// Wide enough for the example lines; the rows of hyphens scroll.
constexpr QSize kDesignSize{760, 560};

}  // namespace

const QStringList &TFormImportFormat::formatLines()
{
    // Built once, on the first call, and shared by later callers, so the returned reference stays
    // valid. One entry is one line on screen, and some sentences run on into the next entry;
    // inserting a line between those would split them. Each example record holds the employee's
    // number and ten values. In "104,8.5,3,1,4,,0,7,8,9,10" the two adjoining commas leave value 5
    // empty, which keeps the old quantity, while the 0 after them overwrites value 6.
    static const QStringList lines = {
        QStringLiteral("This InfoBox shows the format of the import and export files."),
        QStringLiteral("1. The file must be plain text.  2. Each line represents one record  3. Each field in a record must be seperated "),
        QStringLiteral("with a comma 4. The Fields itself must not contain a comma  5. The last field should not be followed by a comma  "),
        QStringLiteral("6. Do not put spaces between the lines"),
        QString(164, QLatin1Char('-')),
        QStringLiteral("Import Earnings"),
        QStringLiteral("File Example :"),
        QStringLiteral("104,8.5,3,1,4,,0,7,8,9,10"),
        QStringLiteral("105,6,6,7,7,5,6,7,8,8,5"),
        QStringLiteral(""),
        QStringLiteral("First Record :"),
        QStringLiteral("104 = Employee's number"),
        QStringLiteral("8.5 = Normal working hours -qty of earning1"),
        QStringLiteral("3 = Overtime Rate 1.5 - new qty of earning 2"),
        QStringLiteral("1 = Overtime Rate 2.0 -new  qty of earning 3"),
        QStringLiteral("4 = new qty of earning 4"),
        QStringLiteral("Empty string = qty of earning 5 - because it is empty the existing qty value in the payrol will be kept"),
        QStringLiteral("0 = new qty of earning 6 - because it is zero (0), the existing qty value in the payroll will be replaced with value "),
        QStringLiteral("zero."),
        QStringLiteral("7 = new qty of earning 7"),
        QStringLiteral("8 = new qty of earning 8"),
        QStringLiteral("9 = new qty of earning 9"),
        QStringLiteral("10 = new qty of earning 10"),
        QString(164, QLatin1Char('-')),
        QStringLiteral("Import Deductions"),
        QStringLiteral("File example:"),
        QStringLiteral("104,104.12,30,25.24,254,,0,54,58,5,68"),
        QStringLiteral(""),
        QStringLiteral("First Record :"),
        QStringLiteral("104 = Employee's number"),
        QStringLiteral("104.12 = New amount of deduction1"),
        QStringLiteral("30 = New amount of deduction 2"),
        QStringLiteral("25.24 = New amount of deduction 3"),
        QStringLiteral("254 = New amount of deduction 4"),
        QStringLiteral("Empty string = amount of deduction 5 - because it is empty the existing amount  in the payrol will be kept"),
        QStringLiteral("0 = New amount of deduction 6 - because it is zero (0), the existing amount in the payroll will be replaced with "),
        QStringLiteral("value zero."),
        QStringLiteral("54 = New amount of deduction 7"),
        QStringLiteral("58 = New amount of deduction 8"),
        QStringLiteral("5 = New amount of deduction 9"),
        QStringLiteral("68 = New amount of deduction 10"),
        QString(133, QLatin1Char('-')),
    };
    return lines;
}

TFormImportFormat::TFormImportFormat(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("FormImportFormat"));
    SetCaption(QStringLiteral("Formats"));
    // The memo and the button get the form as parent, so Qt deletes them with it; the member
    // pointers do not own them and must not be deleted separately.
    Memo5 = new QPlainTextEdit(this);
    Memo5->setObjectName(QStringLiteral("Memo5"));
    Memo5->setReadOnly(true);
    // Without wrapping, an entry stays on one line; the rows of 164 hyphens would otherwise fold
    // over several.
    Memo5->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo5->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The separator goes between entries only, so the text ends with the last row of hyphens and
    // no blank line follows.
    Memo5->setPlainText(formatLines().join(QLatin1Char('\n')));
    Button1 = new QPushButton(QStringLiteral("Okay"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Lets Enter close the box as well as a click.
    Button1->setDefault(true);
    // Created without a parent; addLayout below hands it to the form's layout, which then owns it.
    // The equal stretches on both sides keep the button centred.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    // The stretch of 1 gives the memo the extra height when the form grows, while the button row
    // keeps its own.
    layout->addWidget(Memo5, 1);
    layout->addLayout(buttons);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormImportFormat::Button1Click);
    resize(ui::sizeOnScreen(*this, kDesignSize));
}

void TFormImportFormat::Button1Click()
{
    // Setting a result ends the modal display. The box has no other choice to report and changes
    // no data.
    SetModalResult(ui::mrOk);
}

}  // namespace kv::paysheet
