/*
 * Lets the clerk choose a stored text pay sheet (*.bbs) from the payroll folder, look at it and
 * send it to the printer on LPT1 or LPT2. The constructor builds the controls and then fills the
 * list, which also loads the first file into the view. Both print buttons end in printFile, which
 * asks for the port, opens the printer and sends a file's bytes unchanged. Printing the whole
 * sheet sends the stored file itself, while printing the highlighted part first writes that text
 * to a temporary file in the same folder. The current entry of the list decides what is shown and
 * whether anything can be printed.
 */
#include "payslips/Herdruk.h"

#include "data/Globals.h"
#include "payslips/DotMatrix.h"
#include "platform/os/RawPrinter.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kv::payslips {

namespace {

// The name ends in .bbs like the stored sheets, so once written it is listed with them the next
// time the form opens. Each print of highlighted text uses this one name again.
const QString kTempName = QStringLiteral("temp.bbs");

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened throws with its path and the system's reason. An empty file is
    // no error and gives no bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::InOutError(QStringLiteral("The stored pay sheet \"%1\" cannot be read: %2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()),
                              path);
    return file.readAll();
}

// The highlighted text as the lines of a file: its line breaks end lines,
// and the last line is ended too; nothing highlighted is one empty line.
QStringList selectedLines(const QString &selection)
{
    // Qt's selectedText marks line breaks with the Unicode paragraph separator instead of a
    // newline, so without the replacement the whole selection would come out as one line. A
    // selection that runs past the end of a line adds an empty last line.
    QString text = selection;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

}  // namespace

QStringList storedTextSheets(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.bbs")});
    // Hidden and system files are asked for explicitly, since QDir leaves them out otherwise. The
    // result holds bare file names, so callers join them with the folder again, and a folder that
    // does not exist gives an empty list.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Unsorted);
    return dir.entryList();
}

THerdrukForm::THerdrukForm(QWidget *parent, const QString &settingsPath)
    : ui::Form(parent), m_folder(data::payrollFolder()), m_settingsPath(settingsPath),
      m_english(data::mainWindow().Eng())
{
    // The folder and the language are fixed when the form is created. createControls has to come
    // before FormCreate, which fills and relabels the widgets it makes.
    setObjectName(QStringLiteral("HerdrukForm"));
    createControls();
    FormCreate();
}

void THerdrukForm::createControls()
{
    SetCaption(QStringLiteral("Herdruk Betaalstate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(630, 454);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 3);
    layout->setSpacing(3);
    Label1 = new QLabel(QStringLiteral("Beskikbare betaalstaat geskiedenis"));
    Label1->setObjectName(QStringLiteral("Label1"));
    BSList = new QComboBox;
    BSList->setObjectName(QStringLiteral("BSList"));
    BSList->setEditable(false);
    EmptyNote = new QLabel;
    EmptyNote->setObjectName(QStringLiteral("EmptyNote"));
    EmptyNote->setWordWrap(true);
    EmptyNote->hide();
    View = new QPlainTextEdit;
    View->setObjectName(QStringLiteral("View"));
    View->setFixedSize(620, 326);
    // No wrapping, together with the fixed-width font below, keeps the columns of the pay sheet
    // under each other; a wrapped line would break them.
    View->setLineWrapMode(QPlainTextEdit::NoWrap);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    BitBtn3 = new QPushButton(QStringLiteral("Druk geselekteerde betaalstate"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn1 = new QPushButton(QStringLiteral("Druk alle betaalstate"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Bevel1 = new QFrame;
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    BitBtn2 = new QPushButton(QStringLiteral("Voltooi"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    layout->addWidget(Label1);
    layout->addWidget(BSList);
    layout->addWidget(View);
    auto *prints = new QHBoxLayout;
    prints->addWidget(EmptyNote, 1);
    prints->addStretch(1);
    prints->addWidget(BitBtn3);
    prints->addWidget(BitBtn1);
    layout->addLayout(prints);
    layout->addWidget(Bevel1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);
    SetCancelButton(BitBtn2);

    // Qt emits activated only when the user picks an entry, not when the code sets the index,
    // which is why FormCreate calls BSListChange itself for the first file.
    ui::connectGuarded(BSList, &QComboBox::activated, this, &THerdrukForm::BSListChange);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &THerdrukForm::BitBtn1Click);
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &THerdrukForm::BitBtn3Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &THerdrukForm::BitBtn2Click);
    // move takes the top left corner, so half the form's size is taken off the screen's centre. On
    // a free area of 1920 by 1040, the 630 by 454 form goes to (645, 293).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void THerdrukForm::FormCreate()
{
    // The controls are created with Afrikaans texts, and ToEng replaces them only for an English
    // user.
    if (english())
        ToEng();
    BSList->addItems(storedTextSheets(m_folder));
    const bool any = BSList->count() > 0;
    // With no stored sheets both print buttons are disabled and the note beside them says why.
    BitBtn1->setEnabled(any);
    BitBtn3->setEnabled(any);
    EmptyNote->setVisible(!any);
    EmptyNote->setText(english() ? QStringLiteral("The payroll folder holds no stored pay sheets (*.bbs) to print.")
                                 : QStringLiteral("Daar is geen gestoorde betaalstate (*.bbs) in die lêergids van "
                                                  "die betaalstelsel om te druk nie."));
    if (any) {
        BSList->setCurrentIndex(0);
        BSListChange();
    }
}

void THerdrukForm::ToEng()
{
    SetCaption(QStringLiteral("Reprint Pay Sheets"));
    Label1->setText(QStringLiteral("Available Pay Sheet History"));
    BitBtn3->setText(QStringLiteral("Print currently selected pay sheets"));
    BitBtn1->setText(QStringLiteral("Print all current pay sheets"));
    BitBtn2->setText(QStringLiteral("OK"));
}

void THerdrukForm::BSListChange()
{
    // The index is -1 while the list is empty.
    if (BSList->currentIndex() < 0)
        return;
    const QString path = QDir(m_folder).filePath(BSList->currentText());
    // The stored bytes are Windows-1252 with CR LF, so they are decoded and given plain newlines
    // for the view only; printing goes back to the file. If the read throws, the view keeps its
    // former text.
    QString text = rtl::fromWindows1252(fileBytes(path));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    View->setPlainText(text);
}

// "LPT1" or "LPT2" as the clerk chooses; empty, after the no-port message,
// when both are declined.
QString THerdrukForm::choosePort(bool asError)
{
    // asError changes only the kind of message box, error or warning. Either way the caller gets
    // an empty port and stops.
    if (askStatementPort(english()).isEmpty())
        ui::MessageDlg(english() ? QStringLiteral("LPT1 and LPT2 is the only ports that can be used")
                                 : QStringLiteral("Daar word slegs voorsiening gemaak vir LPT1 en LPT2"),
                       asError ? ui::mtError : ui::mtWarning, ui::mbOK);
    return PrinterPort;
}

// Sends the file raw to the chosen port's printer. The printer is found
// (and a device opened) before `prepare` writes anything.
void THerdrukForm::printFile(bool asError, const QString &path, const std::function<void()> &prepare)
{
    if (BSList->currentIndex() < 0)
        return;
    const QString port = choosePort(asError);
    if (port.isEmpty())
        return;
    os::RawPrinter printer(port, m_settingsPath.isEmpty() ? data::programSettingsPath() : m_settingsPath);
    // prepare has to run before fileBytes below, because for highlighted text it writes the very
    // file that is then read. Coming after the port question and the printer, it leaves the
    // temporary file untouched when the clerk declines or the printer cannot be opened.
    if (prepare)
        prepare();
    printer.Write(fileBytes(path));
    printer.Close();
}

void THerdrukForm::BitBtn1Click()
{
    // With an empty list this path is just the folder, but printFile returns on the missing index
    // before using it.
    printFile(true, QDir(m_folder).filePath(BSList->currentText()));
}

void THerdrukForm::BitBtn3Click()
{
    const QString temp = QDir(m_folder).filePath(kTempName);
    // The selection is taken from the view when printFile calls this function, not when the button
    // handler starts. With nothing highlighted, a single empty line is written and printed.
    printFile(false, temp, [this, temp] {
        rtl::WriteTextFile(temp, selectedLines(View->textCursor().selectedText()));
    });
}

void THerdrukForm::BitBtn2Click()
{
    SetModalResult(ui::mrOk);
}

}  // namespace kv::payslips
