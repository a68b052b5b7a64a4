// The payroll dialog's list and opening a payroll through it.

#include "OpenFixture.h"

#include "platform/ini/IniFile.h"
#include "platform/zip/Zip.h"
#include "shell/PasswordDlg.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace kv;

namespace {

using OpenBoxdirTest = test::OpenFixture;

// Builds the payroll dialog over real folders and checks the list it makes, then selects a payroll
// and clicks OK to follow the opening through. The log-in comes up inside that click, so
// driveModalForms or a handler given to onModal has to be in place before it; tag 1 lets the user
// in, 2 and 0 do not. The outcome is read from ModalResult, the recorded dialogs and forms, the
// main window's fields and the files on disk. A refused opening must leave the payroll and the
// window as they were.
TEST_F(OpenBoxdirTest, ListsEachPayrollWithItsCompanyAndSkipsUnreadableOnes)
{
    setCompanies(payroll.payrollFolder(), {"Toets Bpk", "Tweede"});
    setCompanies(addPayroll("ABC"), {"ABC Handel"});
    const QString bad = addPayroll("BAD");
    exec(bad, "DROP TABLE %1.FIRMA");
    exec(bad, "CREATE TABLE %1.FIRMA(x PRIMARY KEY) WITHOUT ROWID");  // no cursor can read it

    shell::TOpenBoxdir dialog;

    // BAD is left out at the cost of one error message, and the order is by name although TOETS
    // was there first. Of TOETS only the first company is shown.
    EXPECT_EQ(column(dialog.StelList, 0), (QStringList{"ABC", "TOETS"}));
    EXPECT_EQ(column(dialog.StelList, 1), (QStringList{"ABC Handel", "Toets Bpk"}));
    ASSERT_EQ(payroll.dialogs().shown().size(), 1u);
    EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
    EXPECT_EQ(dialog.Caption(), "Open");
    EXPECT_FALSE(dialog.OKButton->isEnabled());
}

TEST_F(OpenBoxdirTest, ListsADamagedPayrollWithItsDamage)
{
    setCompanies(payroll.payrollFolder(), {"Toets Bpk"});
    // Two depths of damage: without its header the file is no database to SQLite at all, while a
    // damaged FIRMA is reported as a malformed image. Both stay in the list with that message in
    // place of the company, and no dialog comes up.
    damageDatabase(addPayroll("KOP"), QString());  // over the file's header
    damageDatabase(addPayroll("MAATSKAPPY"), "FIRMA");

    shell::TOpenBoxdir dialog;

    EXPECT_EQ(column(dialog.StelList, 0), (QStringList{"KOP", "MAATSKAPPY", "TOETS"}));
    EXPECT_EQ(column(dialog.StelList, 1), (QStringList{"Damaged database: file is not a database",
                                                       "Damaged database: database disk image is malformed",
                                                       "Toets Bpk"}));
    EXPECT_TRUE(payroll.dialogs().shown().empty()) << payroll.dialogs().texts().join('\n').toStdString();
}

TEST_F(OpenBoxdirTest, RefusedLogInsWriteNoArchive)
{
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");
    // Three tries, each with a wrong password and then Cancel.
    payroll.onModal([](ui::Form &form) {
        auto *login = qobject_cast<shell::TPasswordDlg *>(&form);
        if (!login)
            return int(ui::mrOk);
        login->Wagwoord->setText("verkeerd");
        login->OKBtnClick();
        login->CancelBtnClick();
        return int(ui::mrCancel);
    });
    for (int attempt = 0; attempt < 3; ++attempt)
        dialog.OKButton->click();

    EXPECT_EQ(payroll.dialogs().shown().size(), 3u);  // one refusal of the password each
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
    EXPECT_TRUE(QDir(program()).entryList({"*_autobk_*"}, QDir::Files).isEmpty());
    const ini::IniFile settings(programFile("Autobackup.ini"));
    // -1 is the default for a missing key, so it shows that no counter was written. Had the
    // refused tries counted, the archive below would not be number 10.
    EXPECT_EQ(settings.ReadInteger("AUTOBACKUP", "TELLER", -1), -1);

    // The next open that logs in takes the first number.
    driveModalForms(1);
    dialog.OKButton->click();
    EXPECT_EQ(dialog.ModalResult(), ui::mrOk);
    EXPECT_TRUE(QFile::exists(programFile("TOETS_autobk_10.zip")));
}

TEST_F(OpenBoxdirTest, DamagedPayrollOpensWithoutABackupAndNamesTheFile)
{
    const QString folder = payroll.payrollFolder();
    damageDatabase(folder, "Trsaksie");
    driveModalForms(1);
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");

    dialog.OKButton->click();

    // The damage stops the backup and not the opening: the clerk gets in, with one message that
    // names the file.
    EXPECT_EQ(dialog.ModalResult(), ui::mrOk);
    ASSERT_EQ(payroll.dialogs().shown().size(), 1u) << payroll.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
    EXPECT_TRUE(payroll.dialogs().last().text.contains(QDir::toNativeSeparators(folder + "/kovaldi.sqlite")))
        << payroll.dialogs().last().text.toStdString();
    EXPECT_FALSE(QFile::exists(programFile("TOETS_autobk_10.zip")));
    const ini::IniFile settings(programFile("Autobackup.ini"));
    // No archive was made, so its number is not used up either.
    EXPECT_EQ(settings.ReadInteger("AUTOBACKUP", "TELLER", -1), -1);
}

TEST_F(OpenBoxdirTest, OpensThePayrollAfterALogIn)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Eerste", "Tweede", "Derde"});
    // Taken away so that the opening has to make the table again, which tableExists checks below.
    exec(folder, "DROP TABLE %1.Trsaksie");
    driveModalForms(1);
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");
    EXPECT_EQ(dialog.SelectedStelsel(), "TOETS");
    EXPECT_EQ(dialog.StaticText1->text(), "TOETS");

    dialog.OKButton->click();

    EXPECT_EQ(dialog.ModalResult(), ui::mrOk);
    // The birthday list is the main window's to show, once the dialog is done.
    EXPECT_EQ(shownForms, QStringList{"kv::shell::TPasswordDlg"});
    EXPECT_EQ(payroll.dialogs().texts(), QStringList{"Auto backup complete"});
    EXPECT_EQ(window.stelsel, "TOETS");
    // Three companies went in; the window is switched to the first, and the other two are gone
    // from FIRMA afterwards.
    EXPECT_EQ(window.switchedTo, QStringList{"Eerste"});
    EXPECT_EQ(companies(folder), QStringList{"Eerste"});
    // The opening changes the current directory of the whole process, so relative paths now
    // resolve against the payroll's folder.
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_TRUE(tableExists(folder, "Trsaksie"));

    data::TFormdata &formdata = payroll.formdata();
    // The tables do not share one folder: Tablemagt follows the payroll that was opened, while
    // EMP_Detail and Recon_Detail stay with the program's.
    EXPECT_EQ(formdata.Tablemagt->DatabaseName(), folder);
    EXPECT_EQ(formdata.EMP_Detail->DatabaseName(), program());
    EXPECT_EQ(formdata.Recon_Detail->DatabaseName(), program());
    ASSERT_EQ(formdata.CDS_StelselNaam->RecordCount(), 1);
    formdata.CDS_StelselNaam->First();
    EXPECT_EQ(formdata.CDS_StelselNaam->FieldByName("StelselNaam").AsString(), "TOETS");

    // The first automatic archive of a new installation is number 10.
    EXPECT_TRUE(QFile::exists(programFile("TOETS_autobk_10.zip")));
    const ini::IniFile settings(programFile("Autobackup.ini"));
    EXPECT_EQ(settings.ReadString("AUTOBACKUP", "STELSEL", ""), "TOETS");
    EXPECT_EQ(settings.ReadInteger("AUTOBACKUP", "TELLER", -1), 10);
}

// What a killed program left in the payroll folder: a file it staged for
// a transaction that never committed, which nobody holds (opening the
// payroll removes it), and a workbook another program is still writing
// (not the opening's to remove). Neither goes into the automatic backup.
TEST_F(OpenBoxdirTest, OpeningRemovesAFileOfATransactionThatNeverCommittedAndBacksUpNoHalfWrittenFile)
{
    const QString folder = payroll.payrollFolder();
    // Both names end in .tmp, but only this one has .staged. in it. Clearing by the ending alone
    // would also take the workbook that is still being written.
    const QString staged = folder + "/IRP5.26F.staged.0badf00d.tmp";
    const QString workbook = folder + "/Verslag.xlsx.1234abcd.tmp";
    writeFile(staged, "never committed");
    writeFile(workbook, "being written");
    driveModalForms(1);
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");

    dialog.OKButton->click();

    EXPECT_EQ(dialog.ModalResult(), ui::mrOk);
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_TRUE(QFile::exists(workbook));
    QStringList names;
    for (const zip::ZipEntry &entry : zip::ZipArchive(programFile("TOETS_autobk_10.zip")).entries())
        names << entry.name;
    // The database's entry shows that the archive was really filled; an empty one would pass the
    // .tmp check by itself.
    EXPECT_TRUE(names.contains("TOETS/kovaldi.sqlite")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.filter(".tmp").isEmpty()) << names.join(' ').toStdString();
}

// A payroll made by an earlier version has no source codes: opening it
// gives it its country's list, and the codes the clerk gave the accounts
// stay as they were.
TEST_F(OpenBoxdirTest, OpeningAnEarlierPayrollListsItsCountrysSourceCodes)
{
    const QString folder = payroll.payrollFolder();
    // An empty Kodes plays the earlier payroll. The country is set before the opening because it
    // decides which list is filled in, and account 1 gets a code that the opening must not
    // overwrite.
    exec(folder, "DELETE FROM %1.Kodes");
    exec(folder, "UPDATE %1.FIRMA SET BelastingTabelle = 'Namibia'");
    exec(folder, "UPDATE %1.REKENING SET Kode = '3615' WHERE \"No\" = 1");
    driveModalForms(1);
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");

    dialog.OKButton->click();

    ASSERT_EQ(dialog.ModalResult(), ui::mrOk);
    EXPECT_EQ(test::storedValue(folder, "Kodes", "Kode", "3605", "Beskrywing").toString(), "Vehicle subsidies");
    EXPECT_EQ(test::storedValue(folder, "REKENING", "No", 1, "Kode").toString(), "3615");
}

TEST_F(OpenBoxdirTest, RefusedLogInLeavesNoPayrollOpenAndTheDialogOpen)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Eerste", "Tweede"});
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");
    // Neither answer logs in. One dialog serves both rounds, so the second also shows that a
    // refusal leaves it usable; the records are emptied first so that each round is judged on its
    // own entries.
    for (int tag : {2, 0}) {
        SCOPED_TRACE(tag);
        shownForms.clear();
        window.switchedTo.clear();
        driveModalForms(tag);

        dialog.OKButton->click();

        EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
        EXPECT_EQ(shownForms, QStringList{"kv::shell::TPasswordDlg"});
        EXPECT_TRUE(window.stelsel.isEmpty());
        EXPECT_TRUE(window.switchedTo.isEmpty());
        // A successful opening ends in the payroll's folder; after a refused one the program's
        // folder must be current.
        EXPECT_EQ(QDir::currentPath(), program());
        EXPECT_FALSE(payroll.formdata().Tablewagwd->Active());
        // The cut down to one company belongs to an opening that logged in, so both are still
        // there.
        EXPECT_EQ(companies(folder), (QStringList{"Eerste", "Tweede"}));
        EXPECT_TRUE(dialog.OKButton->isEnabled());
    }
}

TEST_F(OpenBoxdirTest, AnOpenDataModuleTableRefusesTheOpen)
{
    driveModalForms(1);
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");
    // Left active at the moment of the click. The refusal comes before the log-in, which is why no
    // form is shown.
    payroll.formdata().Tablemagt->Open();

    dialog.OKButton->click();

    EXPECT_TRUE(payroll.dialogs().texts().contains("Tablemagt - is active"));
    EXPECT_TRUE(shownForms.isEmpty());
    EXPECT_TRUE(window.stelsel.isEmpty());
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
}

TEST_F(OpenBoxdirTest, UnreadablePayrollIsRefusedAndLeftAsItIs)
{
    for (const QString name : {"KORRUP", "WEG"}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = addPayroll(name);
        const QString database = folder + "/kovaldi.sqlite";
        driveModalForms(1);
        shell::TOpenBoxdir dialog;
        // The payroll is listed while still sound and spoiled only afterwards, so it is the
        // opening itself that must find the damage.
        select(dialog, name);
        // Lets go of the database before its file is changed, so that the next use opens what is
        // then on disk.
        store::Session::instance().close(folder);
        // KORRUP gets 26 characters 200 times, 5200 bytes without SQLite's header; WEG loses its
        // whole folder.
        if (name == "KORRUP")
            writeFile(database, QByteArray("dit is geen databasis nie ").repeated(200));
        else
            QDir(folder).removeRecursively();
        const QByteArray before = readFile(database);
        payroll.dialogs().clear();

        dialog.OKButton->click();

        ASSERT_EQ(payroll.dialogs().shown().size(), 1u);
        EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
        EXPECT_TRUE(payroll.dialogs().last().text.contains(folder)) << payroll.dialogs().last().text.toStdString();
        if (name == "KORRUP") {
            EXPECT_TRUE(payroll.dialogs().last().text.contains("file is not a database"));
        }
        EXPECT_EQ(readFile(database), before);
        // KORRUP keeps its folder, while the attempt to open WEG must not make that folder again.
        EXPECT_EQ(QFileInfo::exists(folder), name == "KORRUP");
        EXPECT_TRUE(window.stelsel.isEmpty());
        EXPECT_TRUE(shownForms.isEmpty());
        EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
        EXPECT_FALSE(QFile::exists(programFile(name + "_autobk_10.zip")));
    }
}

}  // namespace
