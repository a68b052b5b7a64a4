// The reconciliation form and its posting dialog: the boxes of a run, the
// posting of the run's figures (never the typed texts), the return and
// year of the posting, the CSV export that never overwrites, the checks on
// the message panel, and the launcher on the returns dialog.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ScriptedDialogs.h"
#include "returns/Joernl.h"
#include "returns/recon/UnitReconPost.h"
#include "returns/recon/UnitRekon.h"
#include "../ReconFixture.h"
#include "support/TableRows.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kv::returns::test {

class RekonForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->programFolder();
        fd().closeAll();
        dialogs().clear();
        for (const char *name : {"PERIODES", "Rekon", "Trsaksie", "BSTAAT", "Tax", "ETIReport", "ETIMaand"})
            emptyTableOf(s_payroll->payrollFolder(), name);
        emptyTableOf(s_payroll->programFolder(), "Recon_Detail");
        putMonthlyPeriods(s_payroll->payrollFolder(), 2);
        put("Rekon", {{"Month", "Mar"}, {"StartPer", 1}, {"EndPer", 1}});
        put("Rekon", {{"Month", "Apr"}, {"StartPer", 2}, {"EndPer", 2}});
        put("BSTAAT", {{"Nommer", 7}, {"Naam", "Botha JP"}});
        history(1, 7, 11, "4101", 100);
        history(2, 7, 11, "4101", 30);
        history(1, 7, 12, "4141", 10);
        history(2, 7, 21, "4142", 5);
        put("Tax", {{"Nommer", 7}, {"Kode", "4101"}, {"Bedrag", 180}});
        put("Tax", {{"Nommer", 7}, {"Kode", "4141"}, {"Bedrag", 20}});
        put("Tax", {{"Nommer", 7}, {"Kode", "4142"}, {"Bedrag", 5}});
        store::Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        if (company.IsEmpty())
            company.Append();
        else
            company.Edit();
        company.FieldByName(QStringLiteral("Belastingjaar")).SetAsFloat(2026);
        company.Post();
    }

    void TearDown() override
    {
        EXPECT_EQ(dialogs().problems(), QString());
        fd().closeAll();
        data::ProgramFolder = m_programFolder;
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    static void put(const char *table, FieldValues values) { putValues(s_payroll->payrollFolder(), table, values); }

    static void history(int period, int employee, int account, const char *code, double debit)
    {
        put("Trsaksie",
            {{"Periode", period}, {"Klok", employee}, {"Rekening", account}, {"Kode", code}, {"Debiet", debit}});
    }

    static std::vector<QVariantMap> posted()
    {
        return kv::test::rowsOf(s_payroll->programFolder(), QStringLiteral("Recon_Detail"));
    }

    static inline kv::test::TestPayroll *s_payroll = nullptr;
    kv::test::TestMainWindow m_window{true, QStringLiteral("TOETS")};
    QString m_programFolder;
};

TEST_F(RekonForm, ShowingReconcilesIntoTheBoxes)
{
    TFormRekon form;
    EXPECT_EQ(form.Caption(), QStringLiteral("IRP5 Rekonsiliasie"));
    form.show();
    EXPECT_EQ(dialogs().texts(), QStringList{"Done"});
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("        130.00"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("        180.00"));
    EXPECT_EQ(form.Edit4->text(), QStringLiteral("1"));
    EXPECT_EQ(form.Edit10->text(), QStringLiteral("         20.00"));
    EXPECT_TRUE(form.Edit3->isReadOnly());
    EXPECT_TRUE(form.Memo1->isHidden());
    form.Button1Click();
    EXPECT_FALSE(form.Memo1->isHidden());
    EXPECT_TRUE(form.Memo1->toPlainText().contains(QStringLiteral("PAYE not reflected on IRP Certificates")));
    form.hide();
}

TEST_F(RekonForm, PostTakesTheRunsFiguresNotTypedTexts)
{
    TFormRekon form;
    form.SpeedButton1Click();
    // Typed into the boxes, PAYE would agree; the run's 130.00 beside 180.00 does not.
    form.Edit2->setText(QStringLiteral("        180.00"));
    dialogs().clear();
    dialogs().answer(ui::mrOk, QStringLiteral("Must Reconcile before posting."));
    s_payroll->onModal([](ui::Form &shown) {
        auto &post = static_cast<TFormReconPost &>(shown);
        post.ComboBox1->setCurrentText(QStringLiteral("FEB"));
        post.SpeedButton2Click();
        return int(ui::mrCancel);
    });
    form.SpeedButton3Click();
    EXPECT_EQ(dialogs().texts(),
              (QStringList{"Must Reconcile before posting.", "PAYE does not Reconcile. Reconcile First."}));
    EXPECT_TRUE(posted().empty());
}

TEST_F(RekonForm, PostRefusesFiguresOfChangedMonths)
{
    TFormRekon form;
    form.SpeedButton1Click();
    {
        store::Table rekon;
        rekon.SetDatabaseName(s_payroll->payrollFolder());
        rekon.SetTableName(QStringLiteral("Rekon"));
        rekon.Open();
        rekon.Last();
        rekon.Edit();
        rekon.FieldByName(QStringLiteral("EndPer")).Clear();
        rekon.Post();
    }
    dialogs().clear();
    dialogs().answer(ui::mrOk, QStringLiteral("Must Reconcile before posting."));
    ui::guarded(&form, [&] { form.SpeedButton3Click(); });
    ASSERT_EQ(dialogs().texts().size(), 2);
    EXPECT_TRUE(dialogs().texts().last().contains(QStringLiteral("reconcile again before posting")));
    EXPECT_TRUE(posted().empty());
}

TEST_F(RekonForm, PostRecordsTheYearAndReturn)
{
    ReconFigures f;
    f.code4101 = f.certificateTax = rtl::ToCurrency(130);
    f.account12 = f.code4141 = rtl::ToCurrency(10);
    f.certificateUif = rtl::ToCurrency(20);
    TFormReconPost post(f);
    EXPECT_EQ(post.Caption(), QStringLiteral("Options"));
    EXPECT_EQ(post.DatePicker1->date(), QDate(2026, 1, 1));
    post.SpeedButton2Click();
    EXPECT_EQ(dialogs().texts(), QStringList{"Please select a Return First."});
    post.DatePicker1CloseUp();
    EXPECT_TRUE(dialogs().texts().last().startsWith(QStringLiteral("If the FinYear is incorrect")));
    post.ComboBox1->setCurrentText(QStringLiteral("AUG"));
    dialogs().clear();
    post.SpeedButton2Click();
    EXPECT_EQ(dialogs().texts(), QStringList{"Done"});
    EXPECT_EQ(post.ModalResult(), ui::mrOk);
    const std::vector<QVariantMap> rows = posted();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].value("Code").toString(), QStringLiteral("PAYE"));
    EXPECT_EQ(rows[3].value("FinYear").toString(), QStringLiteral("2026"));
    EXPECT_EQ(rows[3].value("Return").toString(), QStringLiteral("AUG"));
    EXPECT_EQ(rows[3].value("Payroll").toString(), QStringLiteral("TOETS"));
}

TEST_F(RekonForm, ExportNeverOverwrites)
{
    kv::test::UrlRecorder desktop;
    TFormRekon form;
    form.SpeedButton1Click();
    const QString path = QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("Rekonsiliasie.csv"));
    QFile::remove(path);
    dialogs().clear();
    dialogs().saveFile(path);
    form.BitBtn2Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_GE(lines.size(), 17);
    EXPECT_EQ(lines[1], "Maand,Begin Periode,Eind Periode,Rek11Tot,Tot4101,Rek12Tot,Tot4141,Rek21Tot,Tot4142,"
                        "Rek24Tot,Tot4118\r");
    EXPECT_TRUE(lines[2].startsWith("Mar,1,1,100,100,10,10,0,0,0,0")) << lines[2].toStdString();
    EXPECT_EQ(lines[4], "Rekening 11,        130.00\r");
    EXPECT_EQ(lines[13], "UIF kode 4141 op sertifikate,          20.00\r");
    ASSERT_EQ(desktop.opened.size(), 1);

    dialogs().saveFile(path);
    form.Edit1->setText(QStringLiteral("changed"));
    ui::guarded(&form, [&] { form.BitBtn2Click(); });
    EXPECT_TRUE(dialogs().texts().last().startsWith(QStringLiteral("File already exists. Cannot overwrite.")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
    EXPECT_EQ(desktop.opened.size(), 2);
}

TEST_F(RekonForm, ChecksShowOnThePanel)
{
    TFormRekon form;
    form.Button2Click();
    EXPECT_EQ(dialogs().texts(), QStringList{"All period numbers are in perfect sequential order."});
    {
        store::Table rekon;
        rekon.SetDatabaseName(s_payroll->payrollFolder());
        rekon.SetTableName(QStringLiteral("Rekon"));
        rekon.Open();
        rekon.Last();
        rekon.Edit();
        rekon.FieldByName(QStringLiteral("StartPer")).SetAsInteger(3);
        rekon.FieldByName(QStringLiteral("EndPer")).SetAsInteger(3);
        rekon.Post();
    }
    form.Button2Click();
    EXPECT_FALSE(form.Panel2->isHidden());
    EXPECT_TRUE(form.Memo3->toPlainText().startsWith(QStringLiteral("Error at row 2:")));
    form.Button3Click();
    EXPECT_TRUE(form.Panel2->isHidden());
    EXPECT_TRUE(form.Memo3->toPlainText().isEmpty());

    dialogs().clear();
    form.Button4Click();
    EXPECT_EQ(dialogs().texts(), QStringList{"No missing period numbers"});
    put("Trsaksie", {{"Klok", 12}, {"Rekening", 1}, {"Kode", ""}, {"Krediet", 50}});
    form.Button4Click();
    EXPECT_TRUE(form.Memo3->toPlainText().contains(QStringLiteral("next to the Person 12. It is recommend")));
    form.Button3Click();
    form.Button5Click();
    EXPECT_EQ(form.Memo3->toPlainText(),
              QStringLiteral("LIST OF ACCOUNTS THAT ARE NOT CODED\nFORMAT : PERIODE, EMPLOYEE, ACCOUNT\n,12,1"));
}

TEST_F(RekonForm, LauncherCleansTheMonthsAndShowsTheForm)
{
    // A bound naming no period is cleared before the form reconciles.
    put("Rekon", {{"Month", "May"}, {"StartPer", 9}, {"EndPer", 9}});
    bool exitPayRoll = false;
    TTabbedJoernaalDlg dialog(exitPayRoll);
    dialog.FormShow();
    EXPECT_EQ(dialog.SpeedButton5->text(), QStringLiteral("Rekonsiliasie"));
    QString shownCaption;
    s_payroll->onModal([&](ui::Form &shown) {
        shownCaption = shown.Caption();
        return int(ui::mrCancel);
    });
    dialog.SpeedButton5->click();
    EXPECT_EQ(shownCaption, QStringLiteral("IRP5 Rekonsiliasie"));
    const std::vector<QVariantMap> rows = kv::test::rowsOf(s_payroll->payrollFolder(), QStringLiteral("Rekon"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2].value(QStringLiteral("StartPer")).isNull());
    dialog.FormClose();
}

}  // namespace kv::returns::test
