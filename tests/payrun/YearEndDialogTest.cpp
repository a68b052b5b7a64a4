// The year-end dialog: its questions in order, the refresh of the company's
// period dates in the open payroll, the name refused before anything is
// made, the taken name after the last warning, and a run to the end with
// its closing messages and "Foute.txt".

#include "payrun/Jaarafsl.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace kv::payrun::test {
namespace {

class YearEndDialog : public ::testing::Test {
protected:
    YearEndDialog()
        : m_previous(QDir::currentPath()), m_previousProgram(data::ProgramFolder),
          m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")})
    {
        data::ProgramFolder = m_payroll.programFolder();
        QDir::setCurrent(m_payroll.payrollFolder());
        store::Database &db = *store::Session::instance().database(m_payroll.payrollFolder());
        db.exec(QStringLiteral("DELETE FROM PERIODES"));
        db.exec(QStringLiteral("INSERT INTO PERIODES (Periodenr, Opdateer, Begindatum, Einddatum) VALUES "
                               "(12, 'JA', '2026-02-01', '2026-02-28'), (13, 'NEE', '2026-03-01', '2026-03-31')"));
        db.exec(QStringLiteral("UPDATE FIRMA SET Periode = 13, BPerDatum = '2026-01-01', EPerDatum = '2026-01-31'"));
    }
    ~YearEndDialog() override
    {
        data::ProgramFolder = m_previousProgram;
        QDir::setCurrent(m_previous);
    }

    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }
    QString programEntry(const char *name) const { return QDir(m_payroll.programFolder()).filePath(QLatin1String(name)); }
    QString companyDates()
    {
        return kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("FIRMA"), {}, {}, QStringLiteral("BPerDatum"))
                   .toString()
               + QLatin1Char(' ')
               + kv::test::storedValue(m_payroll.payrollFolder(), QStringLiteral("FIRMA"), {}, {}, QStringLiteral("EPerDatum"))
                     .toString();
    }
    // Yes to the first two questions; the second shows the new period 1.
    void throughTheDates()
    {
        dialogs().answer(ui::mrYes, QStringLiteral("Proceed with year end?"));
        dialogs().answer(ui::mrYes, QStringLiteral("Your next pay period will be from 2026/03/01 to 2026/03/31. If not "
                                                   "so, first correct or update the last period. Proceed with Year End?"));
    }

    QString m_previous, m_previousProgram;
    rtl::RegionalOverride m_regional;
    kv::test::TestMainWindow m_window{true, QStringLiteral("TOETS")};
    kv::test::TestPayroll m_payroll;
};

TEST_F(YearEndDialog, ARunMakesTheNewPayrollAndSaysWhereToWorkOn)
{
    TJaarafsDlg dialog;
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("TOETS"));
    dialog.Edit1->setText(QStringLiteral("Wage2026"));
    throughTheDates();
    dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING - Year End procedure will start - are you sure?"));
    dialog.BitBtn1Click();
    EXPECT_TRUE(dialog.YearEndDone());
    EXPECT_TRUE(QDir(programEntry("Wage2026")).exists());
    EXPECT_EQ(companyDates(), QStringLiteral("2026-03-01 2026-03-31"));  // refreshed in the open payroll
    const QStringList texts = dialogs().texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Year End Done - In the future you must work on Wage2026"));
    EXPECT_EQ(texts.last(),
              QStringLiteral("You can now clear balances on payslips and transactions of debt accounts - See "
                             "\"Wages/Special functions/Consol/Accounts page/Remove and Consolidate button\" - TO BE "
                             "DONE ON Wage2026 .You are currently in TOETS."));
    EXPECT_TRUE(QFile::exists(QStringLiteral("Foute.txt")));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

// Hands every dialog to the scripted service and, when a dialog's text
// holds `when`, runs `then` first: something that happens while the run
// shows its messages.
class DialogsThatAlsoDo : public ui::DialogService {
public:
    DialogsThatAlsoDo(QString when, std::function<void()> then)
        : m_when(std::move(when)), m_then(std::move(then)), m_next(ui::setDialogService(this))
    {
    }
    ~DialogsThatAlsoDo() override { ui::setDialogService(m_next); }
    int message(const ui::MessageRequest &request) override
    {
        if (m_then && request.text.contains(m_when))
            std::exchange(m_then, nullptr)();
        return m_next->message(request);
    }
    bool input(const ui::InputRequest &request, QString &value) override { return m_next->input(request, value); }
    QString chooseFile(const ui::FileRequest &request) override { return m_next->chooseFile(request); }

private:
    QString m_when;
    std::function<void()> m_then;
    ui::DialogService *m_next;
};

// The error file written at the close names what could not be carried
// over: when it cannot be written the clerk is told which file and why, and
// the dialog still closes.
TEST_F(YearEndDialog, AnErrorFileThatCannotBeWrittenAtTheCloseIsTold)
{
    TJaarafsDlg dialog;
    dialog.Edit1->setText(QStringLiteral("Wage2026"));
    throughTheDates();
    dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING"));
    const QString errorFile = QDir::current().absoluteFilePath(QStringLiteral("Foute.txt"));
    DialogsThatAlsoDo blocker(QStringLiteral("Year End Done"), [&] {
        // A folder now stands where the error file is to be written.
        ASSERT_TRUE(QFile::remove(errorFile));
        ASSERT_TRUE(QDir().mkdir(errorFile));
    });
    dialog.BitBtn1Click();
    EXPECT_TRUE(dialog.YearEndDone());
    const ui::ShownDialog &told = dialogs().last();
    EXPECT_EQ(told.type, ui::mtError);
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("Cannot ")) && told.text.contains(QLatin1Char('"') + errorFile + QStringLiteral("\": ")))
        << told.text.toStdString();
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

TEST_F(YearEndDialog, ABadNameIsRefusedBeforeTheLastWarningAndNoLeavesTheRefreshedDates)
{
    TJaarafsDlg dialog;
    dialog.Edit1->setText(QStringLiteral("Wage-26"));
    throughTheDates();
    dialog.BitBtn1Click();
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("The company name is incorrect. Do not include special characters."));
    EXPECT_FALSE(dialog.YearEndDone());
    EXPECT_FALSE(QFile::exists(QStringLiteral("Foute.txt")));

    dialogs().answer(ui::mrYes, QStringLiteral("Proceed with year end?"));
    dialogs().answer(ui::mrNo, QStringLiteral("Your next pay period"));
    dialog.BitBtn1Click();
    EXPECT_EQ(companyDates(), QStringLiteral("2026-03-01 2026-03-31"));
    EXPECT_FALSE(dialog.YearEndDone());
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

TEST_F(YearEndDialog, TheOpenPayrollsNameInOtherLettersIsRefusedAfterTheLastWarning)
{
    const QStringList before = QDir(m_payroll.programFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    TJaarafsDlg dialog;
    dialog.Edit1->setText(QStringLiteral("toets"));
    throughTheDates();
    dialogs().answer(ui::mrYes, QStringLiteral("LAST WARNING"));
    dialog.BitBtn1Click();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("The name of the new company is invalid"));
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_TRUE(dialog.YearEndDone());  // the dialog closes and the payroll is closed after it
    EXPECT_EQ(QDir(m_payroll.programFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

}  // namespace
}  // namespace kv::payrun::test
