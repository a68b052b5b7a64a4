#include "attendance/UnitImportFormatForm5000A.h"

#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::attendance {

namespace {

// Wide enough for the rules lines; the row of hyphens scrolls.
constexpr QSize kDesignSize{700, 460};

}  // namespace

const QStringList &TFormImportFormatForm5000A::formatLines()
{
    static const QStringList lines = {
        QStringLiteral("This InfoBox shows the format of the import and export files."),
        QStringLiteral("1. The file must be plain text.  2. Each line represents one record  3. Each "),
        QStringLiteral("field in a record must be seperated with a comma 4. The Fields itself must "),
        QStringLiteral("not contain a comma  5. The last field should not be followed by a comma  "),
        QStringLiteral("6. Do not put spaces between the lines"),
        QString(108, QLatin1Char('-')),
        QStringLiteral("CSV Import"),
        QStringLiteral("File Exaple :"),
        QStringLiteral("2023/01/01,06:08:52,1,101,Johan,101,User"),
        QString(),
        QStringLiteral("First Record :"),
        QStringLiteral("2023/01/01 = Clock Date"),
        QStringLiteral("06:08:52 = Clock Time"),
        QStringLiteral("1 = Terminal Id"),
        QStringLiteral("101 = User Id"),
        QStringLiteral("Johan = Employee Name"),
        QStringLiteral("101 = Employee ID"),
        QStringLiteral("User = Class (Type of User)"),
    };
    return lines;
}

TFormImportFormatForm5000A::TFormImportFormatForm5000A(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormImportFormatForm5000A"));
    SetCaption(QStringLiteral("Import Format"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setPlainText(formatLines().join(QLatin1Char('\n')));
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    SetCancelButton(Button1);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormImportFormatForm5000A::Button1Click);
    resize(ui::sizeOnScreen(*this, kDesignSize));
}

void TFormImportFormatForm5000A::Button1Click()
{
    SetModalResult(ui::mrOk);
}

}  // namespace kv::attendance
