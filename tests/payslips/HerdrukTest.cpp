// The reprint form of stored text pay sheets: the list, the viewer, and
// both print commands sent to a port mapped to a device file.

#include "PayslipFixture.h"

#include "payslips/DotMatrix.h"
#include "payslips/Herdruk.h"
#include "platform/rtl/RtlErrors.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>

using namespace kv;
using namespace kv::payslips;
using namespace kv::payslips::test;

namespace {

// A stored sheet as the text print wrote it: Windows-1252 with CR LF.
const QByteArray kStored = QByteArray("PAY SHEET    Kovaldi Toets\r\n") + "  7  Jos\xe9 Smit\r\n" + ".\r\n";

class HerdrukTest : public PayslipTest {
protected:
    HerdrukTest()
    {
        device = QDir(dir.path()).filePath(QStringLiteral("lpt1"));
        settings = QDir(dir.path()).filePath(QStringLiteral("Kovaldi.ini"));
        writeFile(device, QByteArray());
        writeFile(settings, "[RawPrinters]\r\nLPT1=" + device.toUtf8() + "\r\n");
        writeFile(inPayroll(QStringLiteral("week10.bbs")), kStored);
    }

    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    QString inPayroll(const QString &name) const { return QDir(m_payroll.payrollFolder()).filePath(name); }


    // Highlights `length` characters from `from` in the viewer.
    static void highlight(THerdrukForm &form, int from, int length)
    {
        QTextCursor cursor = form.View->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        form.View->setTextCursor(cursor);
    }

    QTemporaryDir dir;
    QString device;
    QString settings;
};

}  // namespace

TEST_F(HerdrukTest, ListsTheStoredSheetsOfThePayrollFolder)
{
    writeFile(inPayroll(QStringLiteral("MAART.BBS")), "x\r\n");
    writeFile(inPayroll(QStringLiteral("notes.txt")), "x\r\n");
    QDir(m_payroll.payrollFolder()).mkdir(QStringLiteral("old.bbs"));
    QStringList names = storedTextSheets(m_payroll.payrollFolder());
    names.sort();
    EXPECT_EQ(names, (QStringList{"MAART.BBS", "week10.bbs"}));

    THerdrukForm form(nullptr, settings);
    EXPECT_EQ(QDir(form.folder()), QDir(m_payroll.payrollFolder()));
    EXPECT_EQ(form.BSList->count(), 2);
    EXPECT_FALSE(form.BSList->isEditable());
    EXPECT_EQ(form.BSList->currentIndex(), 0);
    const int week = form.BSList->findText(QStringLiteral("week10.bbs"));
    form.BSList->setCurrentIndex(week);
    form.BSListChange();
    EXPECT_EQ(form.View->toPlainText(), QString::fromUtf8("PAY SHEET    Kovaldi Toets\n  7  José Smit\n.\n"));
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_FALSE(form.EmptyNote->isVisible());
}

TEST_F(HerdrukTest, CaptionsFollowTheLanguage)
{
    m_window.english = false;
    THerdrukForm afrikaans(nullptr, settings);
    EXPECT_EQ(afrikaans.Caption(), "Herdruk Betaalstate");
    EXPECT_EQ(afrikaans.BitBtn3->text(), "Druk geselekteerde betaalstate");
    EXPECT_EQ(afrikaans.BitBtn2->text(), "Voltooi");
    m_window.english = true;
    THerdrukForm english(nullptr, settings);
    EXPECT_EQ(english.Caption(), "Reprint Pay Sheets");
    EXPECT_EQ(english.Label1->text(), "Available Pay Sheet History");
    EXPECT_EQ(english.BitBtn1->text(), "Print all current pay sheets");
    EXPECT_EQ(english.BitBtn2->text(), "OK");
    EXPECT_EQ(english.size(), QSize(630, 454));
}

TEST_F(HerdrukTest, AnEmptyFolderDisablesBothPrints)
{
    QFile::remove(inPayroll(QStringLiteral("week10.bbs")));
    THerdrukForm form(nullptr, settings);
    EXPECT_EQ(form.BSList->count(), 0);
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    EXPECT_FALSE(form.EmptyNote->isHidden());
    EXPECT_TRUE(form.EmptyNote->text().contains(QLatin1String("no stored pay sheets")));
    EXPECT_TRUE(form.View->toPlainText().isEmpty());
}

TEST_F(HerdrukTest, PrintAllSendsTheStoredFileAsItStands)
{
    THerdrukForm form(nullptr, settings);
    form.View->setPlainText(QStringLiteral("typed over the viewer"));  // never reaches the printer
    dialogs().answer(ui::mrYes, "Print to LPT1 ?");
    form.BitBtn1Click();
    EXPECT_EQ(readFile(device), kStored);
    EXPECT_EQ(PrinterPort, "LPT1");
    EXPECT_FALSE(QFile::exists(inPayroll(QStringLiteral("temp.bbs"))));
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(HerdrukTest, PrintSelectedSendsTheHighlightedTextThroughTempBbs)
{
    struct Case {
        const char *what;
        int from;
        int length;
        QByteArray sent;
    };
    const std::vector<Case> cases = {
        {"one line", 0, 9, "PAY SHEET\r\n"},
        {"across a line break", 22, 14, "oets\r\n  7  Jos\xe9\r\n"},
        {"nothing highlighted", 5, 0, "\r\n"},
    };
    for (const Case &c : cases) {
        writeFile(device, QByteArray());
        THerdrukForm form(nullptr, settings);
        highlight(form, c.from, c.length);
        dialogs().answer(ui::mrYes, "Print to LPT1 ?");
        form.BitBtn3Click();
        EXPECT_EQ(readFile(inPayroll(QStringLiteral("temp.bbs"))), c.sent) << c.what;
        EXPECT_EQ(readFile(device), c.sent) << c.what;
    }
    // Text typed into the viewer prints when it is highlighted.
    writeFile(device, QByteArray());
    THerdrukForm form(nullptr, settings);
    form.View->setPlainText(QStringLiteral("Nuwe lyn"));
    highlight(form, 0, 8);
    dialogs().answer(ui::mrYes);
    form.BitBtn3Click();
    EXPECT_EQ(readFile(device), "Nuwe lyn\r\n");

    // Opened again, the form lists "temp.bbs" among the stored sheets.
    THerdrukForm again(nullptr, settings);
    EXPECT_GE(again.BSList->findText(QStringLiteral("temp.bbs")), 0);
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(HerdrukTest, DeclinedPortsAndAPortWithoutPrinterSendNothing)
{
    m_window.english = false;
    THerdrukForm form(nullptr, settings);
    highlight(form, 0, 9);
    dialogs().answer(ui::mrNo, "Druk na LPT1 ?").answer(ui::mrNo, "Druk na LPT2 ?");
    form.BitBtn1Click();
    EXPECT_EQ(dialogs().last().text, "Daar word slegs voorsiening gemaak vir LPT1 en LPT2");
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    dialogs().answer(ui::mrNo).answer(ui::mrNo);
    form.BitBtn3Click();
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    EXPECT_FALSE(QFile::exists(inPayroll(QStringLiteral("temp.bbs"))));

    // LPT2 has no printer: the error names it; nothing is written or sent.
    dialogs().answer(ui::mrNo).answer(ui::mrYes, "Druk na LPT2 ?");
    EXPECT_THROW(form.BitBtn3Click(), rtl::InOutError);
    dialogs().answer(ui::mrNo).answer(ui::mrYes);
    EXPECT_THROW(form.BitBtn1Click(), rtl::InOutError);
    EXPECT_FALSE(QFile::exists(inPayroll(QStringLiteral("temp.bbs"))));
    EXPECT_EQ(readFile(device), QByteArray());
    EXPECT_EQ(dialogs().problems(), QString());
}

TEST_F(HerdrukTest, APrintButtonShowsTheFailureAndTheFormStaysOpen)
{
    THerdrukForm form(nullptr, settings);
    form.show();
    dialogs().answer(ui::mrNo).answer(ui::mrYes, "Print to LPT2 ?");
    form.BitBtn1->click();
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_TRUE(dialogs().last().text.contains(QLatin1String("LPT2"))) << dialogs().last().text.toStdString();
    EXPECT_TRUE(form.isVisible());
}
