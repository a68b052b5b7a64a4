// The files written beside a transaction stand or fall with it: the
// reconciliation file, the registration bundle and the certificate run,
// each with its fault list, against the failures between the files and the
// commit (after each the tables are as they were and the earlier files are
// there byte for byte, no new file in place) and against a kill between the
// commit and the files' placement (the next opening of the payroll puts
// them in place). Two copies that write the same file leave the file of the
// later commit.

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/Startup.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"
#include "returns/certificates/CertificateRun.h"
#include "returns/sarsfiles/ReconciliationFile.h"
#include "returns/sarsfiles/RegistrationBundle.h"
#include "platform/store/StagedFiles.h"
#include "../ReconFixture.h"
#include "support/KilledChild.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace kv::returns::test {

namespace {

const QString kFaults = QStringLiteral("FOUTE.TXT");

// The payroll of the suite: a test payroll of its own, or in a child the
// one of the parent that runs it.
struct Payroll {
    std::unique_ptr<kv::test::TestPayroll> own;
    QString program, folder;
};
Payroll *s_payroll = nullptr;

QString folder()
{
    return s_payroll->folder;
}

QString pathOf(const QString &name)
{
    return QDir(folder()).filePath(name);
}

store::Database &database()
{
    return *store::Session::instance().database(folder());
}

struct Writer {
    const char *name;
    const char *file;  // the declaration file; none for the certificate run
    std::function<void()> run;
};

ReconciliationRequest reconciliation()
{
    ReconciliationRequest r;
    r.payrollFolder = folder();
    r.period = QStringLiteral("202602");
    r.fileName = QStringLiteral("IRP5.26F");
    r.minimumWage = QStringLiteral("2000");
    r.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    return r;
}

RegistrationBundleRequest bundle()
{
    RegistrationBundleRequest r;
    r.payrollFolder = folder();
    r.period = QStringLiteral("202602");
    r.fileName = QStringLiteral("IRP5.15F");
    r.now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    return r;
}

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> list{
        {"reconciliation", "IRP5.26F", [] { writeReconciliationFile(reconciliation()); }},
        {"bundle", "IRP5.15F", [] { writeRegistrationBundle(bundle()); }},
        {"certificates", nullptr,
         [] {
             CertificateRun({QStringLiteral("202602"), QStringLiteral("2026"), 2027}).apply([] {});
         }},
    };
    return list;
}

// The payroll folder's files with their bytes ("<folder>" for a folder),
// the database and its companions left out.
QMap<QString, QByteArray> files()
{
    QMap<QString, QByteArray> found;
    for (const QFileInfo &entry :
         QDir(folder()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.fileName().startsWith(QLatin1String(store::databaseFileName()))
            || entry.fileName() == QLatin1String(store::inUseFileName()))
            continue;
        found.insert(entry.fileName(), entry.isDir() ? QByteArray("<folder>") : fileBytes(entry.filePath()));
    }
    return found;
}

// One line a file, as a failure shows them.
std::string shown(const QMap<QString, QByteArray> &files)
{
    std::string lines;
    for (auto file = files.begin(); file != files.end(); ++file)
        lines += file.key().toStdString() + ": " + file.value().left(60).toStdString() + "\n";
    return lines;
}

// What the builds write: the register, the employee's fields, the creator's
// date and the certificate rows.
QString tables()
{
    store::Database &db = database();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CertificateNumbers")).toString() + QLatin1Char('|')
           + db.scalar(QStringLiteral("SELECT IFNULL(IRP5, '') || ',' || IFNULL(Betaalper, '') || ',' || "
                                      "IFNULL(Certificate, '') || ',' || IFNULL(Betaalpergewerk, '') FROM AANSTEL"))
                 .toString()
           + QLatin1Char('|') + db.scalar(QStringLiteral("SELECT IFNULL(Datum, '') FROM Skepper")).toString()
           + QLatin1Char('|')
           + db.scalar(QStringLiteral("SELECT group_concat(Kode || '=' || Bedrag) FROM (SELECT * FROM Tax ORDER BY "
                                      "Kode)"))
                 .toString()
           + QLatin1Char('|') + db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tax1")).toString();
}

// Another copy of the program reads the payroll in a transaction of its
// own, so that the build's commit finds the file locked.
class ReadingCopy {
public:
    ReadingCopy() : m_copy(QDir(folder()).filePath(QLatin1String(store::databaseFileName())), SQLITE_OPEN_READWRITE)
    {
        sqlite3_exec(m_copy.get(), "BEGIN; SELECT COUNT(*) FROM FIRMA;", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(database().handle(), 100);  // the build need not wait long
    }
    ~ReadingCopy()
    {
        sqlite3_exec(m_copy.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(database().handle(), 10000);
    }

private:
    store::SqliteHandle m_copy;
};

}  // namespace

class FilesBesideTheCommit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_payroll = new Payroll;
        if (kv::test::childCase().isEmpty()) {
            s_payroll->own = std::make_unique<kv::test::TestPayroll>();
            s_payroll->program = s_payroll->own->programFolder();
            s_payroll->folder = s_payroll->own->payrollFolder();
        } else {
            s_payroll->program = kv::test::childValue(QStringLiteral("PROGRAM"));
            s_payroll->folder = kv::test::childValue(QStringLiteral("PAYROLL"));
            data::startDataModule(s_payroll->program);
            data::Formdata->pointAt(s_payroll->folder, s_payroll->program);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    void SetUp() override
    {
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = s_payroll->program;
        data::Formdata->closeAll();
        if (kv::test::childCase().isEmpty())
            setUpPayroll();
    }

    void TearDown() override
    {
        kv::store::setBeforeCommitHook({});
        kv::store::setAfterCommitHook({});
        data::Formdata->closeAll();
        data::ProgramFolder = m_programFolder;
    }

    // One employee with certificate rows and coded history, the company
    // and creator records, and the files of an earlier build.
    static void setUpPayroll()
    {
        const QString f = folder();
        for (const char *table : {"BSTAAT", "AANSTEL", "Ontslag", "Tax", "Tax1", "Tax2", "Tax3", "Tax4", "ETIReport",
                                  "CertificateNumbers", "Trsaksie", "Kodes"})
            emptyTableOf(f, table);
        putFirstRow(f, "FIRMA",
                    {{"FirmaNaam", "Toets Boerdery"},
                     {"LBSnommer", 7123456784.0},
                     {"Belastingjaar", 2026.0},
                     {"Adreslyn2", "Kerkstraat"},
                     {"Poskode", "7600"},
                     {"IRP5NO", "01000001"},
                     {"BetaalPeriode", "Maandeliks"}});
        putFirstRow(f, "Skepper",
                    {{"Indikator", "LIVE"},
                     {"Kontakpersoon", "J Smith"},
                     {"Telefoon", "0211234567"},
                     {"Datum", QVariant()},
                     {"FindatumEerste", QDate(2025, 3, 1)},
                     {"FindatumLaaste", QDate(2026, 2, 28)}});
        markReturnCopy(f);
        putValues(f, "BSTAAT", {{"Nommer", 1}, {"Naam", "Botha J"}});
        putValues(f, "AANSTEL",
                  {{"Nommer", 1},
                   {"Van & voorletters", "Botha J"},
                   {"Certificate", "IRP5"},
                   {"AardPersoon", "A"},
                   {"Handelsnaam", "Botha"},
                   {"RedeKode", "00 - Nie van toepassing"},
                   {"Geboortedatum", QDate(1980, 1, 1)}});
        putValues(f, "Ontslag", {{"Nommer", 1}, {"Indiensdatum", QDate(2020, 3, 1)}});
        for (const char *code : {"3601", "4102", "4141", "4142"})
            putValues(f, "Kodes", {{"Grp", 1}, {"Kode", code}, {"Beskrywing", "Code"}});
        putValues(f, "Tax", {{"Nommer", 1}, {"Grp", 1}, {"Kode", "3601"}, {"Bedrag", 1000.0}});
        putValues(f, "Tax", {{"Nommer", 1}, {"Grp", 1}, {"Kode", "4102"}, {"Bedrag", 100.0}});
        putValues(f, "Trsaksie", {{"Periode", 1}, {"Klok", 1}, {"Rekening", 1}, {"Kode", "3601"}, {"Krediet", 1200.0}});
        putValues(f, "Trsaksie", {{"Periode", 1}, {"Klok", 1}, {"Rekening", 11}, {"Kode", "4102"}, {"Debiet", 120.0}});
        QDir(pathOf(kFaults)).removeRecursively();
        for (const QString &name : files().keys())
            if (name.endsWith(QLatin1String(".tmp")))
                QFile::remove(pathOf(name));
        for (const Writer &writer : writers())
            if (writer.file)
                writeFile(QString::fromLatin1(writer.file), "the earlier file\r\n");
        writeFile(kFaults, "the earlier faults\r\n");
    }

    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // In the child: the writer of the case ("<writer> <point>") runs up to
    // the point and waits there to be killed ("before" the commit, "after"
    // it), or stops there until the parent lets it go on ("stopped").
    static void runAsTheChild()
    {
        const QStringList words = kv::test::childCase().split(QLatin1Char(' '));
        const QString point = words.value(1);
        if (point == QLatin1String("before"))
            kv::store::setBeforeCommitHook([] { kv::test::waitToBeKilled(); });
        else if (point == QLatin1String("after"))
            kv::store::setAfterCommitHook([] { kv::test::waitToBeKilled(); });
        else
            kv::store::setAfterCommitHook([] { kv::test::stopAtPoint(); });
        for (const Writer &writer : writers())
            if (words.first() == QLatin1String(writer.name))
                writer.run();
        std::_Exit(point == QLatin1String("stopped") ? 0 : 3);  // a killed child never gets here
    }

    static kv::test::KilledChild killAt(const char *writer, const char *point)
    {
        return kv::test::killAtPoint(QStringLiteral("%1 %2").arg(QLatin1String(writer), QLatin1String(point)),
                                     {{"PROGRAM", s_payroll->program}, {"PAYROLL", folder()}});
    }

    static QStringList temporaryFiles()
    {
        return QStringList(files().keys()).filter(QRegularExpression(QStringLiteral("\\.tmp$")));
    }

    // The certificate number the tables gave the employee.
    static QByteArray issuedNumber()
    {
        return database().scalar(QStringLiteral("SELECT IRP5 FROM AANSTEL")).toString().toLatin1();
    }

    kv::test::TestMainWindow m_window{true};

private:
    QString m_programFolder;
};

TEST_F(FilesBesideTheCommit, AFailureBeforeTheCommitLeavesTheTablesAndTheEarlierFiles)
{
    if (!kv::test::childCase().isEmpty())
        runAsTheChild();
    enum Point { FaultListIsAFolder, CommitRefused, KilledBeforeTheCommit };
    for (const Writer &writer : writers()) {
        for (Point point : {FaultListIsAFolder, CommitRefused, KilledBeforeTheCommit}) {
            SCOPED_TRACE(std::string(writer.name) + " " + std::to_string(point));
            setUpPayroll();
            if (point == FaultListIsAFolder) {
                QFile::remove(pathOf(kFaults));
                QDir(folder()).mkdir(kFaults);
            }
            const QMap<QString, QByteArray> filesBefore = files();
            const QString tablesBefore = tables();
            if (point == KilledBeforeTheCommit) {
                const kv::test::KilledChild child = killAt(writer.name, "before");
                ASSERT_TRUE(child.reachedPoint) << child.output.toStdString();
                // What the killed build staged lies beside, under its own
                // name, until the payroll is opened again.
                EXPECT_EQ(temporaryFiles().size(), writer.file ? 2 : 1);
                EXPECT_EQ(data::settlePayrollFiles(folder()), QStringList());
            } else {
                const std::unique_ptr<ReadingCopy> copy = point == CommitRefused ? std::make_unique<ReadingCopy>()
                                                                                 : nullptr;
                EXPECT_THROW(writer.run(), KovaldiError);
            }
            EXPECT_EQ(tables(), tablesBefore);
            EXPECT_EQ(shown(files()), shown(filesBefore));
        }
        // With nothing in the way the build writes its files and its tables.
        setUpPayroll();
        const QString tablesBefore = tables();
        writer.run();
        EXPECT_NE(tables(), tablesBefore) << writer.name;
        if (writer.file) {
            EXPECT_TRUE(fileBytes(pathOf(QString::fromLatin1(writer.file))).startsWith("2010,")) << writer.name;
        }
        EXPECT_NE(fileBytes(pathOf(kFaults)), QByteArray("the earlier faults\r\n")) << writer.name;
        EXPECT_EQ(temporaryFiles(), QStringList());
    }
}

// Killed between its commit and the moves: the tables stand and the files
// wait beside their places, and the next opening of the payroll puts them
// in place, so that the file says what the tables hold.
TEST_F(FilesBesideTheCommit, AKillAfterTheCommitLeavesTheFilesToTheNextOpening)
{
    if (!kv::test::childCase().isEmpty())
        runAsTheChild();
    for (const Writer &writer : writers()) {
        SCOPED_TRACE(writer.name);
        setUpPayroll();
        const QString tablesBefore = tables();
        const kv::test::KilledChild child = killAt(writer.name, "after");
        ASSERT_TRUE(child.reachedPoint) << child.output.toStdString();
        EXPECT_NE(tables(), tablesBefore);
        EXPECT_EQ(fileBytes(pathOf(kFaults)), QByteArray("the earlier faults\r\n"));

        EXPECT_EQ(data::settlePayrollFiles(folder()), QStringList());
        EXPECT_NE(fileBytes(pathOf(kFaults)), QByteArray("the earlier faults\r\n"));
        if (writer.file) {
            const QByteArray file = fileBytes(pathOf(QString::fromLatin1(writer.file)));
            EXPECT_TRUE(file.startsWith("2010,")) << file.left(60).toStdString();
            if (writer.file == std::string("IRP5.26F")) {  // the certificates carry the numbers issued
                EXPECT_TRUE(file.contains(issuedNumber())) << issuedNumber().toStdString();
            }
        }
        EXPECT_EQ(temporaryFiles(), QStringList());
        EXPECT_EQ(data::settlePayrollFiles(folder()), QStringList());  // nothing more to do
    }
}

// Two copies write the reconciliation file: the first commits its numbers
// and then stands still (or is killed) before its moves; the second commits
// the next numbers and puts its file in place. The file that stays is the
// second's, which says what the tables hold.
TEST_F(FilesBesideTheCommit, TwoCopiesLeaveTheFileOfTheLaterCommit)
{
    if (!kv::test::childCase().isEmpty())
        runAsTheChild();
    for (const char *first : {"stopped", "after"}) {
        SCOPED_TRACE(first);
        setUpPayroll();
        std::unique_ptr<kv::test::StoppedChild> stopped;
        if (first == std::string("stopped")) {
            stopped = std::make_unique<kv::test::StoppedChild>(QStringLiteral("reconciliation stopped"),
                                                               QMap<QString, QString>{{"PROGRAM", s_payroll->program},
                                                                                      {"PAYROLL", folder()}});
            ASSERT_TRUE(stopped->stopped()) << stopped->output().toStdString();
        } else {
            const kv::test::KilledChild child = killAt("reconciliation", "after");
            ASSERT_TRUE(child.reachedPoint) << child.output.toStdString();
        }
        const QByteArray firstNumber = issuedNumber();

        const ReconciliationResult second = writeReconciliationFile(reconciliation());
        ASSERT_NE(issuedNumber(), firstNumber);
        if (stopped) {
            EXPECT_EQ(stopped->goOn(), 0) << stopped->output().toStdString();
        }
        EXPECT_EQ(data::settlePayrollFiles(folder()), QStringList());

        const QByteArray file = fileBytes(pathOf(QStringLiteral("IRP5.26F")));
        EXPECT_EQ(file, rtl::TextFileBytes(second.lines));
        EXPECT_TRUE(file.contains(issuedNumber()));
        EXPECT_EQ(fileBytes(pathOf(kFaults)), rtl::TextFileBytes(second.faults));
        EXPECT_EQ(temporaryFiles(), QStringList());
    }
}

}  // namespace kv::returns::test
