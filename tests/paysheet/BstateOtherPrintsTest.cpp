// The pay-sheet form's other prints and small commands: the name box that
// opens with "Redigeer", the biometric clocking program, the menus of the
// piecework payslips, lists and reprint, and the account page's detail
// through the account list.

#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "payrun/Lening.h"
#include "payslips/DotMatrix.h"
#include "payslips/Herdruk.h"
#include "platform/ini/IniFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

class OtherPrints : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        addEmployee(4, QStringLiteral("Dlamini S"));
        addSheet(4, QStringLiteral("Dlamini S"), {{"Werkspan", "A"}, {"Betaal", "Betaal"}});
        addSheet(9, QStringLiteral("Pieterse K"), {{"Werkspan", "A"}, {"Betaal", "Betaal"}});
    }
    void TearDown() override
    {
        QFile::remove(settingsFile());
        PaySheetForm::TearDown();
    }

    static QString settingsFile() { return data::programSettingsPath(); }
    static void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Waits for a file that a started program writes.
    static bool waitFor(const QString &path)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path) && timer.elapsed() < 10000)
            QTest::qWait(20);
        QTest::qWait(50);
        return QFile::exists(path);
    }

    QTemporaryDir dir;
};

TEST_F(OtherPrints, TheNameBoxIsReadOnlyUntilRedigeer)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_EQ(f.NaamText->text(), QStringLiteral("Dlamini S"));
        EXPECT_TRUE(f.NaamText->isReadOnly());
        EXPECT_EQ(f.NaamText->toolTip(), QStringLiteral("Sien regskliek menu"));
        EXPECT_EQ(f.NaamText->contextMenuPolicy(), Qt::CustomContextMenu);
        ASSERT_EQ(f.NaamMenu->actions().size(), 1);
        EXPECT_EQ(f.NaamMenu->actions()[0]->text(), QStringLiteral("Redigeer"));
        typeInto(f.NaamText, QStringLiteral("x"));
        EXPECT_EQ(f.NaamText->text(), QStringLiteral("Dlamini S"));

        f.Redigeer1->trigger();
        EXPECT_FALSE(f.NaamText->isReadOnly());
        EXPECT_EQ(f.NaamText->palette().color(QPalette::Base), QColor(Qt::white));
        f.NaamText->selectAll();
        typeInto(f.NaamText, QStringLiteral("Dlamini SP"));
        f.Volgendewerker1Click();
        // It stays editable for the next pay sheet.
        EXPECT_FALSE(f.NaamText->isReadOnly());
    });
    EXPECT_EQ(stored(4, QStringLiteral("Naam")).toString(), QStringLiteral("Dlamini SP"));
}

TEST_F(OtherPrints, BiometricClockingStartsTheConfiguredProgramAlone)
{
    const QString marker = QDir(dir.path()).filePath(QStringLiteral("started"));
    const QString program = QDir(dir.path()).filePath(QStringLiteral("clock stand-in.sh"));
    writeFile(program, "#!/bin/sh\necho \"$#\" > '" + marker.toUtf8() + ".tmp'\nmv '" + marker.toUtf8() + ".tmp' '" +
                           marker.toUtf8() + "'\n",
              true);
    ini::IniFile(settingsFile()).WriteString(QStringLiteral("Programs"), QStringLiteral("BiometricClock"), program);
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        auto *item = f.findChild<QAction *>(QStringLiteral("Opsie3BiometrieseBrenvoxklok1"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("Opsie3 : Biometriese Brenvox klok"));
        EXPECT_EQ(item->toolTip(), QStringLiteral("Vir daaglikse bywoning of vir ontvangerkenning van kontant"));
        dialogs().answer(ui::mrNo, QStringLiteral("Clock the workers ?"));
        item->trigger();
        dialogs().answer(ui::mrYes, QStringLiteral("Clock the workers ?"));
        f.SpeedButton54->click();
        ASSERT_TRUE(waitFor(marker));
    });
    EXPECT_EQ(readFile(marker), "0\n");  // no arguments
    EXPECT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].type, ui::mtInformation);
}

TEST_F(OtherPrints, ClockingWithoutTheProgramTellsTheClerk)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        dialogs().answer(ui::mrYes);
        f.SpeedButton54Click();
        EXPECT_TRUE(dialogs().last().text.contains(QLatin1String("[Programs]"))) << dialogs().last().text.toStdString();
        ini::IniFile(settingsFile())
            .WriteString(QStringLiteral("Programs"), QStringLiteral("BiometricClock"),
                         QDir(dir.path()).filePath(QStringLiteral("BrenvoxC")));
        dialogs().answer(ui::mrYes);
        f.SpeedButton54Click();
        EXPECT_TRUE(dialogs().last().text.contains(QLatin1String("BrenvoxC")));
        EXPECT_EQ(dialogs().last().type, ui::mtWarning);
    });
}

TEST_F(OtherPrints, MenusCarryTheOtherPrints)
{
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        const std::pair<const char *, const char *> items[] = {
            {"A5PieceworkPayslip1", "A5 Piecework Payslip"},   {"A5PieceworkPayslip2", "A5 Piecework Payslip"},
            {"A5PiceworkPayslip1", "A5 Piecework Payslip"},    {"PayslipwithPiecework1", "Payslip with Piecework"},
            {"PayslipwithPiecework2", "Payslip with Piecework"}, {"PayslipwithPiecework3", "Payslip with Piecework"},
            {"Sigbladverdienstes1", "Sigblad verdienstes"},    {"Sigbladaftrekkings1", "Sigblad aftrekkings"},
            {"Hoeveelhede151", "Hoeveelhede 1-5"},             {"Hoeveelhede6101", "Hoeveelhede 6 -10"},
            {"SkuldBalanse1", "Skuld Balanse"},                {"Rekeningnommer131", "Rekening nommer 13"},
            {"BydraersverslaeRek13tot201", "Bydraers verslae Rek13 tot 20"},
            {"HaskveldLabourCosting1", "Haskveld Labour Costing"}, {"DoenArbeidtoedeling1", "Doen Arbeidtoedeling"},
            {"Costing1", "Costing"},                           {"HerdrukvanA5Teksstate1", "Herdruk van A5 Teksstate"},
        };
        for (const auto &[name, caption] : items) {
            auto *action = f.findChild<QAction *>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->text(), QString::fromUtf8(caption)) << name;
        }
        // The contributions report opens the contribution pairs.
        {
            QStringList shown;
            ui::ScopedModalHook hook([&](ui::Form &form) {
                shown << QString::fromLatin1(form.metaObject()->className());
                return int(ui::mrOk);
            });
            f.findChild<QAction *>(QStringLiteral("BydraersverslaeRek13tot201"))->trigger();
            EXPECT_EQ(shown, QStringList{QStringLiteral("kv::paysheet::TBydraeForm")});
        }

        // The reprint opens its form on the payroll's stored sheets.
        QFile stored(payrollFile(QStringLiteral("week1.bbs")));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write("sheet\r\n");
        stored.close();
        int reprints = 0;
        ui::ScopedModalHook hook([&](ui::Form &shown) {
            auto *reprint = qobject_cast<payslips::THerdrukForm *>(&shown);
            EXPECT_NE(reprint, nullptr);
            if (reprint) {
                ++reprints;
                EXPECT_EQ(reprint->BSList->currentText(), QStringLiteral("week1.bbs"));
            }
            return int(ui::mrOk);
        });
        f.findChild<QAction *>(QStringLiteral("HerdrukvanA5Teksstate1"))->trigger();
        EXPECT_EQ(reprints, 1);
        QFile::remove(payrollFile(QStringLiteral("week1.bbs")));
    });
}

TEST_F(OtherPrints, AccountDetailPrintsTheChosenAccountsStatement)
{
    setCompany({{"FirmaNaam", "Toets Boerdery"}, {"Koevert", "A5 Teksstaat"}});
    setAccount(13, {{"Beskrywing", "Winkelskuld"}});
    {
        store::Table rows(QStringLiteral("rows"));
        rows.SetDatabaseName(payroll().payrollFolder());
        rows.SetTableName(QStringLiteral("SKULD1"));
        rows.Open();
        rows.Append();
        rows.FieldByName(QStringLiteral("Rekening")).SetAsInteger(13);
        rows.FieldByName(QStringLiteral("Klok")).SetAsInteger(4);
        rows.FieldByName(QStringLiteral("Balans")).SetAsFloat(75);
        rows.Post();
    }
    const QString device = QDir(dir.path()).filePath(QStringLiteral("lpt1"));
    writeFile(device, QByteArray());
    ini::IniFile(settingsFile()).WriteString(QStringLiteral("RawPrinters"), QStringLiteral("LPT1"), device);
    TFormbstaat form;
    showAndDrive(form, [&](TFormbstaat &f) {
        EXPECT_EQ(f.BitBtn10->text(), QStringLiteral("Druk Rekening Detail"));
        // Nothing chosen yet.
        f.BitBtn10->click();
        EXPECT_EQ(dialogs().last().text, QStringLiteral("First select an account"));
        const int entry = f.DBLookupComboBox1->findText(QStringLiteral("Winkelskuld"));
        ASSERT_GE(entry, 0);
        f.DBLookupComboBox1->setCurrentIndex(entry);
        emit f.DBLookupComboBox1->activated(entry);
        dialogs().answer(ui::mrYes, QStringLiteral("Druk na LPT1 ?")).answer(ui::mrNo, QStringLiteral("Druk almal ?"));
        f.BitBtn10->click();
        EXPECT_FALSE(payrun::ledgerDialog().isVisible());
    });
    const QByteArray sent = readFile(device);
    EXPECT_TRUE(sent.startsWith("Toets Boerdery\r\n.\r\nWinkelskuld\r\n.\r\n.\r\n4 Dlamini SBalans : " +
                                QByteArray(7, ' ') + "75.00\r\n"))
        << sent.toStdString();
    EXPECT_EQ(readFile(payrollFile(QStringLiteral("RSTAAT.TXT"))), sent);
    payrun::releaseLedgerDialog();
}

}  // namespace
}  // namespace kv::paysheet::test
