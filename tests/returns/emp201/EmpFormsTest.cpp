// The monthly employer amounts: the EMP dialog that hands the processed
// totals to the posting, and the hand posting of chosen periods.

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/EmpDetail.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/emp201/UnitEMPPost.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kv::returns::test {

namespace {

class EmpForms : public ::testing::Test {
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
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        fd().closeAll();
        for (store::Table *t : {fd().Table6, fd().EMP_Detail}) {
            store::OpenFor open(*t);
            t->EmptyTable();
        }
        store::Table &company = *fd().Tablemagt;
        store::OpenFor open(company);
        company.First();
        company.Edit();
        company.FieldByName(QStringLiteral("Belastingjaar")).SetAsFloat(2026);
        company.FieldByName(QStringLiteral("BPerDatum")).SetValue(QDate(2025, 3, 1));
        company.FieldByName(QStringLiteral("EPerDatum")).SetValue(QDate(2025, 3, 31));
        company.Post();
        QFile::remove(payrun::empDetailPath(s_payroll->payrollFolder()));
        dialogs().clear();
    }

    void TearDown() override
    {
        fd().closeAll();
        s_payroll->onModal({});
        data::ProgramFolder = m_programFolder;
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    static void writeTotals(double sdl, double uif, double paye)
    {
        payrun::writeEmpDetail(payrun::empDetailPath(s_payroll->payrollFolder()), {sdl, uif, paye});
    }

    static void addPeriod(int number, const QDate &begin, double uif, QVariant sdl, double paye)
    {
        store::Table &calendar = *fd().Table6;
        store::OpenFor open(calendar);
        calendar.Append();
        calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(number);
        calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
        calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(begin.addDays(6));
        calendar.FieldByName(QStringLiteral("PayableUIF")).SetAsCurrency(uif);
        calendar.FieldByName(QStringLiteral("PayableSDL")).SetValue(sdl);
        calendar.FieldByName(QStringLiteral("PAYE")).SetAsCurrency(paye);
        calendar.Post();
    }

    // The stored employer amounts in the order they were written, one text a row.
    static QStringList storedAmounts()
    {
        store::Table rows(QStringLiteral("check"));
        rows.SetDatabaseName(s_payroll->programFolder());
        rows.SetTableName(QStringLiteral("EMP_Detail"));
        rows.SetIndexFieldNames(QStringLiteral("Inc"));
        rows.Open();
        QStringList texts;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList fields;
            for (const char *name : {"FinYear", "Month", "Code", "Payroll", "Amount", "BPer", "EPer", "BDate", "EDate"})
                fields << rows.FieldByName(QString::fromLatin1(name)).AsString();
            fields << (rows.FieldByName(QStringLiteral("DateStamp")).IsNull() ? "no stamp" : "stamped");
            texts << fields.join(QLatin1Char(' '));
        }
        rows.Close();
        return texts;
    }

    // The pay-sheet form's `CDS_EMP`.
    static std::unique_ptr<store::ClientDataSet> amountsDataSet()
    {
        auto cds = std::make_unique<store::ClientDataSet>(QStringLiteral("CDS_EMP"));
        createEmpAmounts(*cds);
        return cds;
    }

    static kv::test::TestPayroll *s_payroll;

private:
    QString m_programFolder;
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")}};
};

kv::test::TestPayroll *EmpForms::s_payroll = nullptr;

// ---------------------------------------------------------------- the EMP dialog

TEST_F(EmpForms, TheDialogShowsTheProcessedTotalsAndCountsAsCancelledUntilOkay)
{
    writeTotals(12.5, 240, 0);
    auto amounts = amountsDataSet();
    quint8 cancelled = 0;
    TFormEMP form(*amounts, cancelled);
    EXPECT_TRUE(form.HasTotals());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(form.Caption(), "EMP");
    EXPECT_EQ(form.Label1->text(), "R240.00");  // every amount with its cents
    EXPECT_EQ(form.Label2->text(), "R12.50");
    EXPECT_EQ(form.Label3->text(), "R0.00");
    EXPECT_EQ(form.Label4->text(), "TOETS");
    EXPECT_EQ(form.Label5->text(), "2025/03/01");
    EXPECT_EQ(form.Label6->text(), "2025/03/31");
    EXPECT_EQ(form.DatePicker1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(form.ComboBox1->currentText(), "Mar");
    EXPECT_EQ(form.ComboBox1->count(), 12);
}

// The month offered is the one the period ends in: a week from 29 March to
// 4 April goes to April; a company record without an end date offers none.
TEST_F(EmpForms, TheMonthOfferedIsTheOneThePeriodEndsIn)
{
    writeTotals(0, 40.87, 0);
    const struct {
        QDate begin, end;
        int month;
    } cases[] = {{QDate(2025, 3, 22), QDate(2025, 3, 28), 3},
                 {QDate(2025, 3, 29), QDate(2025, 4, 4), 4},
                 {QDate(2025, 12, 27), QDate(2026, 1, 2), 1},
                 {QDate(2025, 3, 29), QDate(), 0}};
    for (const auto &c : cases) {
        store::Table &company = *fd().Tablemagt;
        {
            store::OpenFor open(company);
            company.First();
            company.Edit();
            company.FieldByName(QStringLiteral("BPerDatum")).SetValue(c.begin);
            company.FieldByName(QStringLiteral("EPerDatum")).SetValue(c.end.isValid() ? QVariant(c.end) : QVariant());
            company.Post();
        }
        auto amounts = amountsDataSet();
        quint8 cancelled = 0;
        TFormEMP form(*amounts, cancelled);
        EXPECT_EQ(form.ComboBox1->currentIndex(), c.month - 1) << c.end.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(EmpForms, OkayWantsAMonthThenHandsOverOneRow)
{
    writeTotals(12.5, 240, 310.75);
    auto amounts = amountsDataSet();
    quint8 cancelled = 0;
    TFormEMP form(*amounts, cancelled);

    form.ComboBox1->setCurrentIndex(-1);
    form.BitBtn1Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().text, "Select a month first.");
    EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    EXPECT_EQ(form.ModalResult(), ui::mrNone);
    EXPECT_TRUE(amounts->IsEmpty());
    EXPECT_EQ(cancelled, 1);

    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("Apr")));
    form.DatePicker1->setDate(QDate(2025, 1, 1));
    form.BitBtn1Click();
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(amounts->RecordCount(), 1);
    amounts->First();
    EXPECT_DOUBLE_EQ(amounts->FieldByName(QStringLiteral("UIF")).AsCurrency(), 240);
    EXPECT_DOUBLE_EQ(amounts->FieldByName(QStringLiteral("Paye")).AsCurrency(), 310.75);
    EXPECT_DOUBLE_EQ(amounts->FieldByName(QStringLiteral("SDL")).AsCurrency(), 12.5);
    EXPECT_EQ(amounts->FieldByName(QStringLiteral("FinYear")).AsString(), "2025");
    EXPECT_EQ(amounts->FieldByName(QStringLiteral("Month")).AsString(), "Apr");
    EXPECT_EQ(amounts->FieldByName(QStringLiteral("Date")).AsDate(), QDate::currentDate());
}

TEST_F(EmpForms, CancelAndTheWindowsCloseBoxHandOverNothing)
{
    writeTotals(1, 2, 3);
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        auto amounts = amountsDataSet();
        quint8 cancelled = 0;
        TFormEMP form(*amounts, cancelled);
        form.ComboBox1->setCurrentIndex(0);
        s_payroll->onModal([&](ui::Form &shown) {
            if (closeBox)
                shown.close();
            else
                static_cast<TFormEMP &>(shown).BitBtn2->click();
            return int(ui::mrNone);
        });
        EXPECT_EQ(form.ShowModal(), ui::mrCancel);
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(amounts->IsEmpty());
    }
}

// A payroll not processed yet, or a file too short to hold the record.
TEST_F(EmpForms, WithoutAWholeRecordTheDialogTellsTheClerkToProcessFirst)
{
    const QString path = payrun::empDetailPath(s_payroll->payrollFolder());
    for (int bytes : {-1, 0, 23}) {
        SCOPED_TRACE(bytes);
        QFile::remove(path);
        if (bytes >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, '\1'));
        }
        dialogs().clear();
        auto amounts = amountsDataSet();
        quint8 cancelled = 0;
        TFormEMP form(*amounts, cancelled);
        EXPECT_FALSE(form.HasTotals());
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(dialogs().texts(), QStringList{"Please click on VERWERK/PROCESS first, then UPDATE the period."});
    }
}

// ---------------------------------------------------------------- EMP Post

TEST_F(EmpForms, PostStoresUifSdlAndPayeOfEachSelectedPeriodInTurn)
{
    addPeriod(1, QDate(2025, 3, 1), 20, 5.0, 100);
    addPeriod(2, QDate(2025, 3, 8), 21, QVariant(), 101);  // no SDL stored
    addPeriod(3, QDate(2025, 3, 15), 22, 7.0, 102);
    addPeriod(4, QDate(2025, 3, 22), 23, 8.0, 103);
    TFormEMPPost form({1, 2, 4});
    EXPECT_EQ(form.Caption(), "EMP Post");
    EXPECT_EQ(form.DatePicker1->date(), QDate(2026, 1, 1));
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("Mar")));
    form.SpeedButton2Click();

    EXPECT_EQ(dialogs().texts(), QStringList{"Done"});
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
    EXPECT_EQ(storedAmounts(), (QStringList{
                                   "2026 Mar UIF TOETS 20 1 1 2025/03/01 2025/03/07 stamped",
                                   "2026 Mar SDL TOETS 5 1 1 2025/03/01 2025/03/07 stamped",
                                   "2026 Mar PAYE TOETS 100 1 1 2025/03/01 2025/03/07 stamped",
                                   "2026 Mar UIF TOETS 21 2 2 2025/03/08 2025/03/14 stamped",
                                   "2026 Mar SDL TOETS 0 2 2 2025/03/08 2025/03/14 stamped",
                                   "2026 Mar PAYE TOETS 101 2 2 2025/03/08 2025/03/14 stamped",
                                   "2026 Mar UIF TOETS 23 4 4 2025/03/22 2025/03/28 stamped",
                                   "2026 Mar SDL TOETS 8 4 4 2025/03/22 2025/03/28 stamped",
                                   "2026 Mar PAYE TOETS 103 4 4 2025/03/22 2025/03/28 stamped",
                               }));
    EXPECT_FALSE(fd().EMP_Detail->Active());
}

TEST_F(EmpForms, PostChecksTheMonthBeforeTheSelection)
{
    addPeriod(1, QDate(2025, 3, 1), 20, 5.0, 100);
    {
        TFormEMPPost form({});
        form.SpeedButton2Click();
        EXPECT_EQ(dialogs().texts(), QStringList{"Please select a month first."});
        form.ComboBox1->setCurrentIndex(0);
        dialogs().clear();
        form.SpeedButton2Click();
        EXPECT_EQ(dialogs().texts(), QStringList{"Make sure the selected rows are highlighted."});
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
    }
    {
        TFormEMPPost form({1});
        dialogs().clear();
        form.SpeedButton2Click();
        EXPECT_EQ(dialogs().texts(), QStringList{"Please select a month first."});
    }
    EXPECT_EQ(storedAmounts(), QStringList());
}

TEST_F(EmpForms, CancelWritesNothing)
{
    addPeriod(1, QDate(2025, 3, 1), 20, 5.0, 100);
    TFormEMPPost form({1});
    form.ComboBox1->setCurrentIndex(0);
    s_payroll->onModal([](ui::Form &shown) {
        static_cast<TFormEMPPost &>(shown).SpeedButton1->click();
        return int(ui::mrNone);
    });
    EXPECT_EQ(form.ShowModal(), ui::mrCancel);
    EXPECT_EQ(storedAmounts(), QStringList());
    EXPECT_TRUE(dialogs().shown().empty());
}

}  // namespace

}  // namespace kv::returns::test
