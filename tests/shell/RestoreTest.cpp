// The payroll's backup list and restoring a ticked archive over the payroll.

#include "OpenFixture.h"

#include "data/open/PayrollArchive.h"
#include "platform/rtl/Regional.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace kv;

namespace {

// Adds the steps that lead up to a restore through the dialog, and the checks on what it leaves
// behind in the program folder and the data module.
class RestoreTest : public test::OpenFixture {
protected:
    // The dialog showing the backups of TOETS with the first one ticked.
    void showAndTick(shell::TOpenBoxdir &dialog)
    {
        // A failed assertion in here ends only this helper, not the test that called it. Setting
        // the check state from code raises no click, so the click handler is called by hand to let
        // the dialog notice the tick.
        select(dialog, "TOETS");
        dialog.BitBtn3->click();
        ASSERT_GE(dialog.StelselList1->topLevelItemCount(), 1);
        dialog.StelselList1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.StelselList1Click();
    }

    bool workFoldersLeft() const
    {
        // The name starts with a dot, so without QDir::Hidden the list would be empty even when a
        // work folder was left.
        return !QDir(program()).entryList({".kovaldi-restore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty();
    }

    QString companyThroughDataModule()
    {
        // Reads through the data module's shared table instead of a new one, to show that this
        // table can be opened again after a restore and sees the current data. It is closed again
        // because the next restore replaces the file beneath it.
        store::Table *firma = payroll.formdata().Tablemagt;
        firma->Open();
        firma->First();
        const QString name = firma->FieldByName("FirmaNaam").AsString();
        firma->Close();
        return name;
    }
};

TEST_F(RestoreTest, BackupListShowsOnlyThePayrollsOwnArchives)
{
    // Fixes the separators and date format until the test ends, so the expected date text doesn't
    // depend on the machine's settings.
    const rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")});
    for (const char *name : {"TOETS.ZIP", "toets.z01", "TOETS_1.ZIP", "TOETS_autobk_5.zip", "TOETSX.ZIP", "ABC.ZIP"})
        writeFile(programFile(name), "x");
    QDir().mkpath(programFile("TOETS.zdir"));
    // Opened for reading and writing because the time can only be set on an open file; the content
    // stays as it is.
    QFile archive(programFile("TOETS.ZIP"));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    archive.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)), QFileDevice::FileModificationTime);
    archive.close();
    shell::TOpenBoxdir dialog;
    select(dialog, "TOETS");

    dialog.BitBtn3->click();

    // The folder TOETS.zdir is left out although its name would fit. A case-sensitive sort by name
    // would have put TOETS.ZIP first; ignoring case, "z01" comes before "zip".
    EXPECT_EQ(column(dialog.StelselList1, 0), (QStringList{"toets.z01", "TOETS.ZIP"}));
    EXPECT_EQ(dialog.StelselList1->topLevelItem(1)->text(1), "05/03/2024 14:30:00");
    EXPECT_TRUE(dialog.Panel1->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.OKButton->isEnabled());
}

TEST_F(RestoreTest, RestoreBringsBackThePayrollAndLeavesTheProgramDatabase)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Voor"});
    data::writePayrollArchive(programFile("TOETS.ZIP"), folder, program());
    // After the backup: a changed company record (through the data module,
    // whose tables then know the payroll's connection), a new file, and a
    // change to the program folder's database.
    store::Table *firma = payroll.formdata().Tablemagt;
    firma->Open();
    firma->Edit();
    firma->FieldByName("FirmaNaam").SetAsString("Na");
    firma->Post();
    firma->Close();
    writeFile(folder + "/nuut.txt", "na die rugsteun");
    exec(program(), "CREATE TABLE %1.Merker(x)");
    shell::TOpenBoxdir dialog;
    showAndTick(dialog);

    // A No to the final warning restores nothing and disables the button.
    payroll.dialogs().answer(ui::mrYes, "Restore selected company - are you sure?").answer(ui::mrNo, "Final warning");
    // The answers are used in order: Yes to the first question, No to the final warning.
    dialog.BitBtn2->click();
    EXPECT_FALSE(dialog.BitBtn2->isEnabled());
    EXPECT_EQ(companyThroughDataModule(), "Na");

    // The archive is still ticked but the button is disabled, and click() on a disabled button
    // does nothing. Running the list's click handler again enables it.
    dialog.StelselList1Click();
    payroll.dialogs().answer(ui::mrYes).answer(ui::mrYes);
    dialog.BitBtn2->click();

    EXPECT_TRUE(payroll.dialogs().problems().isEmpty()) << payroll.dialogs().problems().toStdString();
    EXPECT_EQ(payroll.dialogs().last().text, "Restoring of selected payroll complete");
    EXPECT_EQ(payroll.dialogs().last().type, ui::mtInformation);
    // Checked twice: through the data module's table, which had used the payroll before the
    // restore, and through a newly made table.
    EXPECT_EQ(companyThroughDataModule(), "Voor");
    EXPECT_EQ(companies(folder), QStringList{"Voor"});
    // The file was made after the backup, so it is gone only if the restore replaces the folder's
    // contents instead of unpacking over them.
    EXPECT_FALSE(QFile::exists(folder + "/nuut.txt"));
    // Merker was also made after the backup; putting back an archived program database would have
    // lost it.
    EXPECT_TRUE(tableExists(program(), "Merker"));
    EXPECT_FALSE(workFoldersLeft());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_GE(window.closes, 1);
}

TEST_F(RestoreTest, NothingTickedRestoresNothingAndSaysSo)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Voor"});
    data::writePayrollArchive(programFile("TOETS.ZIP"), folder, program());
    setCompanies(folder, {"Na"});
    // Nothing can be ticked in two ways: the list was never filled, or it was filled and left
    // alone.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "backups shown, none ticked" : "backups not shown");
        shell::TOpenBoxdir dialog;
        select(dialog, "TOETS");
        if (shown)
            dialog.BitBtn3->click();
        payroll.dialogs().clear();

        dialog.BitBtn2->click();

        // Exactly one message means that the warning came instead of the confirmation questions,
        // not after them.
        ASSERT_EQ(payroll.dialogs().shown().size(), 1u) << payroll.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(payroll.dialogs().last().type, ui::mtWarning);
        EXPECT_EQ(payroll.dialogs().last().text,
                  "No backup archive was chosen: tick the one to restore in the list of backups. Nothing was restored.");
        EXPECT_EQ(companies(folder), QStringList{"Na"});
        EXPECT_EQ(window.closes, 0);
    }
}

TEST_F(RestoreTest, BackupRestoresIntoAnotherProgramFolder)
{
    const QString folder = payroll.payrollFolder();
    setCompanies(folder, {"Voor"});
    QDir().mkpath(folder + "/Verslae");
    writeFile(folder + "/Verslae/lys.txt", "lys");
    const QString written = programFile("TOETS.ZIP");
    data::writePayrollArchive(written, folder, program());
    // Unpacked once, so that the same files can be packed again below under other entry names.
    QTemporaryDir unpacked;
    zip::ZipArchive original(written);
    original.setBaseFolder(unpacked.path());
    original.extractAll();

    test::TestProgramFolder elsewhere;
    const QString target = elsewhere.addPayroll("TOETS");
    const QString archive = QDir(elsewhere.path()).filePath("TOETS.ZIP");
    // The same backup with its entries named from the root, as older
    // archives were: made in that program folder, or in one elsewhere.
    const auto rootNamed = [&](const QString &programPath) {
        zip::ZipArchive repacked(archive);
        // With "home/ander/Kovaldi" as the program path, the entry TOETS/kovaldi.sqlite becomes
        // home/ander/Kovaldi/TOETS/kovaldi.sqlite.
        for (const zip::ZipEntry &entry : original.entries())
            repacked.addFile(QDir(unpacked.path()).filePath(entry.name), programPath + '/' + entry.name);
        repacked.write();
    };
    struct Case {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"named from the program folder",
         [&] {
             // QFile::copy() fails when the target exists, so an earlier archive has to go first.
             QFile::remove(archive);
             ASSERT_TRUE(QFile::copy(written, archive));
         }},
        {"named from the root, same folder", [&] { rootNamed(data::rootRelativePath(elsewhere.path())); }},
        {"named from the root, another folder", [&] { rootNamed("home/ander/Kovaldi"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        // Puts the target in a state that differs from the backup before each case, so that no
        // case passes on the result of the one before.
        setCompanies(target, {"Ander"});
        QFile::remove(target + "/Verslae/lys.txt");

        data::restorePayrollArchive(archive, target);

        EXPECT_EQ(companies(target), QStringList{"Voor"});
        EXPECT_EQ(readFile(target + "/Verslae/lys.txt"), "lys");
        // The payroll the backup was made from must stay as it was: the restore writes to the
        // given target, whatever path the entries name.
        EXPECT_EQ(companies(folder), QStringList{"Voor"});
    }
}

TEST_F(RestoreTest, FindsThePayrollInEitherFormOfArchive)
{
    // Without a leading slash, as entry names are written in an archive.
    const QString program = "opt/Kovaldi";  // this program folder's path from the root
    // A kovaldi.sqlite at the top marks names from the program folder, so TOETS must then be at
    // the top as well; ABC/TOETS doesn't count although ABC has a database. Otherwise this
    // program's own path goes first. Elsewhere, TOETS counts only next to a program database, as
    // in home/a/K, and only if there is one such place: with both a/TOETS and b/TOETS the result
    // is empty.
    struct Case {
        const char *what;
        QStringList entries;
        const char *found;
    } cases[] = {
        {"from the program folder", {"kovaldi.sqlite", "TOETS/kovaldi.sqlite", "TOETS/a.txt"}, "TOETS"},
        {"another payroll's", {"kovaldi.sqlite", "ABC/kovaldi.sqlite"}, ""},
        {"a sub-folder of another payroll", {"kovaldi.sqlite", "ABC/kovaldi.sqlite", "ABC/TOETS/kovaldi.sqlite"}, ""},
        {"from the root, here", {"opt/Kovaldi/kovaldi.sqlite", "opt/Kovaldi/TOETS/kovaldi.sqlite"}, "opt/Kovaldi/TOETS"},
        {"from the root, here, without the program database", {"opt/Kovaldi/TOETS/kovaldi.sqlite"}, "opt/Kovaldi/TOETS"},
        {"from the root, elsewhere", {"home/a/K/kovaldi.sqlite", "home/a/K/TOETS/kovaldi.sqlite"}, "home/a/K/TOETS"},
        {"from the root, elsewhere, no program database", {"home/a/K/TOETS/kovaldi.sqlite"}, ""},
        {"from the root, two places",
         {"a/kovaldi.sqlite", "a/TOETS/kovaldi.sqlite", "b/kovaldi.sqlite", "b/TOETS/kovaldi.sqlite"},
         ""},
        {"from the root, here before elsewhere",
         {"a/kovaldi.sqlite", "a/TOETS/kovaldi.sqlite", "opt/Kovaldi/kovaldi.sqlite", "opt/Kovaldi/TOETS/kovaldi.sqlite"},
         "opt/Kovaldi/TOETS"},
        {"a name that only ends the same", {"a/kovaldi.sqlite", "a/XTOETS/kovaldi.sqlite"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data::payrollFolderInArchive(c.entries, "TOETS", program), c.found) << c.what;
}

TEST_F(RestoreTest, UnsafeOrForeignArchiveIsRefusedWithNothingChanged)
{
    const QString folder = payroll.payrollFolder();
    const QString abc = addPayroll("ABC");
    // Drops the leading slash of the absolute path to get the form of an entry name.
    const QString inside = folder.mid(1);  // the payroll's path from the root
    const QString archive = programFile("TOETS.ZIP");
    struct Case {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"an entry leaves the folder",
         [&] { writeRawZip(archive, {{inside + "/kovaldi.sqlite", "x"}, {"../../ontsnap.txt", "x"}}); }},
        {"another payroll's archive", [&] { data::writePayrollArchive(archive, abc, program()); }},
        {"no payroll at the path", [&] { writeRawZip(archive, {{inside + "/notas.txt", "x"}}); }},
        {"not an archive", [&] { writeFile(archive, "PK nie 'n argief nie"); }},
    };
    // Taken once before all cases, so damage done by one case also shows in the later ones. The
    // archive lies beside the payroll folder, not in it, and so doesn't change the file list.
    const QByteArray database = readFile(folder + "/kovaldi.sqlite");
    const QStringList files = filesBelow(folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        shell::TOpenBoxdir dialog;
        showAndTick(dialog);
        // Both questions get a Yes, so a refusal can only come from the archive and not from the
        // user.
        payroll.dialogs().clear();
        payroll.dialogs().answer(ui::mrYes).answer(ui::mrYes);

        dialog.BitBtn2->click();

        EXPECT_EQ(payroll.dialogs().last().type, ui::mtError);
        EXPECT_FALSE(payroll.dialogs().texts().contains("Restoring of selected payroll complete"));
        EXPECT_EQ(readFile(folder + "/kovaldi.sqlite"), database);
        EXPECT_EQ(filesBelow(folder), files);
        EXPECT_FALSE(workFoldersLeft());
        EXPECT_TRUE(dialog.isEnabled());
    }
    // Where ../../ontsnap.txt would land depends on the folder it is unpacked in: from a folder
    // directly below the program folder it ends up beside the program folder, from one level
    // deeper inside it. Both places are checked.
    EXPECT_FALSE(QFileInfo::exists(programFile("ontsnap.txt")));
    EXPECT_FALSE(QFileInfo::exists(programFile("../ontsnap.txt")));
}

}  // namespace
