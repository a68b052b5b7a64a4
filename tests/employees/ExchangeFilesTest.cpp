#include "employees/ExchangeFiles.h"
#include "employees/Indiens.h"
#include "employees/ServiceRecords.h"
#include "employees/TaxNumberFiles.h"

#include "EmployeePaySheetTest.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QFile>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::employees {
namespace {

using toolstest::EmployeeTablesTest;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(ExchangeDates, WrittenYearFirstAndReadEitherWay)
{
    const rtl::RegionalOverride regional({QLatin1Char(','), QLatin1Char(' '), QStringLiteral("dd/MM/yyyy")});
    EXPECT_EQ(exchangeDate(QDate(2018, 6, 1)), QStringLiteral("2018/06/01"));
    EXPECT_EQ(exchangeDate(QDate()), QString());
    EXPECT_EQ(exchangeDate(QDate(1899, 12, 30)), QString());
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"2018/06/01", {2018, 6, 1}}, {"2018-6-1", {2018, 6, 1}}, {"01/06/2018", {2018, 6, 1}},
        {"2018/02/30", {}},           {"06/30/2018", {}},          {"yesterday", {}},
    };
    for (const auto &c : cases) {
        QDate read;
        EXPECT_EQ(readExchangeDate(QString::fromUtf8(c.text), read), c.date.isValid()) << c.text;
        if (c.date.isValid()) {
            EXPECT_EQ(read, c.date) << c.text;
        }
    }
}

class ExchangeFiles : public EmployeeTablesTest {
protected:
    ExchangeFiles() { employees().SetIndexName(QStringLiteral("Numeries")); }

    QString payrollFile(const char *name) const { return QDir(m_payroll.payrollFolder()).filePath(QString::fromUtf8(name)); }

    // Every stored field of an employee, for "nothing changed".
    QVariantMap employeeRecord(int number)
    {
        const auto rows = rowsOf(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), number);
        return rows.empty() ? QVariantMap() : rows.front();
    }

    void addSmith()
    {
        addEmployee(1, "SMITH J",
                    {{"Handelsnaam", "SMITH"}, {"Volle voorname", "JOHN PETER"}, {"Voorletters", "JP"},
                     {"Huwelikstatus", "Getroud"}, {"Geslag", "Manlik"}, {"Geboortedatum", QDate(1980, 1, 1)},
                     {"ID nommer", "8001015009087"}, {"Paspoortno", ""}, {"AardPersoon", "A"},
                     {"Belasting nr", 1234567890.0}, {"Bank", "ABSA"}, {"Taknommer", "632005"},
                     {"Bankrekeningnr", "4071234567"}, {"AccountType", 1}, {"AccountHolder", "SMITH J"},
                     {"Branchname", "PRETORIA"}, {"HolderRelation", 1}});
    }

    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")}};
    test::UrlRecorder m_desktop;
};

TEST_F(ExchangeFiles, TaxNumbersByteForByteAndOpened)
{
    const QString path = exportTaxNumbers(fd());
    EXPECT_EQ(path, payrollFile("TaxNumbers.csv"));
    EXPECT_EQ(bytesOf(path), QByteArray("TAX NUMBERS EXPORTED FROM KOVALDI\r\nNumber,Name,ID number,Tax Number\r\n"));

    addSmith();
    addEmployee(2, QString::fromUtf8("Vlië, K \"Kobus\""), {{"ID nommer", "8506155123081"}});
    addEmployee(3, "ZULU T", {{"Belasting nr", 123456782.0}});
    exportTaxNumbers(fd());
    EXPECT_EQ(bytesOf(path), QByteArray("TAX NUMBERS EXPORTED FROM KOVALDI\r\n"
                                        "Number,Name,ID number,Tax Number\r\n"
                                        "1,SMITH J,8001015009087,1234567890\r\n"
                                        "2,\"Vli\xEB, K \"\"Kobus\"\"\",8506155123081,\r\n"
                                        "3,ZULU T,,0123456782\r\n"));
    EXPECT_EQ(m_desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
}

TEST_F(ExchangeFiles, Irp5DataRoundTrip)
{
    addSmith();
    addEmployee(2, QString::fromUtf8("Coetzée, A \"Sakkie\""),
                {{"Handelsnaam", QString::fromUtf8("Coetzée")}, {"Geboortedatum", QDate(1975, 12, 31)},
                 {"Paspoortno", "P12,345"}, {"HolderRelation", 3}});
    addEmployee(3, "Empty", {{"Geboortedatum", QVariant()}});
    const QString path = exportIrp5Data(fd());
    const QStringList lines = rtl::ReadTextFile(path);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("IRP5 DATA"));
    EXPECT_EQ(lines[1].count(QLatin1Char(',')), 18);
    EXPECT_EQ(lines[2], QStringLiteral("1,SMITH J,SMITH,JOHN PETER,JP,Getroud,Manlik,1980/01/01,8001015009087,,A,"
                                       "1234567890,ABSA,632005,4071234567,1,SMITH J,PRETORIA,1"));
    EXPECT_EQ(lines[4], QStringLiteral("3,Empty,,,,,,,,,,,,,,,,,"));
    const QVariantMap before[] = {employeeRecord(1), employeeRecord(2), employeeRecord(3)};

    // Everything exchanged is changed, then the file puts it back.
    for (int n : {1, 2, 3}) {
        goToEmployee(n);
        employees().Edit();
        for (const QString &field : irp5DataFields().mid(1))
            employees().FieldByName(field).SetAsString(field == "Geboortedatum" ? "02/02/2002"
                                                       : field == "Belasting nr" || field == "AccountType"
                                                               || field == "HolderRelation"
                                                           ? "7"
                                                           : "x");
        employees().Post();
    }
    dialogs().answer(ui::mrYes, QStringLiteral("Import IRP5 data")).openFile(path);
    importIrp5Data(fd(), false);
    EXPECT_EQ(dialogs().last().initialDir, m_payroll.payrollFolder());
    for (int n : {1, 2, 3})
        EXPECT_EQ(employeeRecord(n), before[n - 1]) << n;
    EXPECT_EQ(employees().IndexFieldNames(), employeeOrderFields(EmployeeOrder::Numeries));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().toStdString();
}

TEST_F(ExchangeFiles, Irp5DataByNumberAndNameFillsOnlyEmptyNumbers)
{
    addSmith();
    addEmployee(2, "Botha C", {{"ID nommer", "7505055009083"}});
    const QString path = payrollFile("IRP5data.csv");
    const auto line = [](QStringList fields) {
        while (fields.size() < 19)
            fields << QString();
        return fields.join(QLatin1Char(',')).toLatin1() + "\n";  // LF endings
    };
    writeBytes(path, "IRP5 DATA\nheading\n"
                         + line({"1", "SMITH J", "NEW", "", "", "", "", "", "9999999999999", "P1", "", "555"})
                         + line({"2", "BOTHA C", "NEW"}));  // the name differs in case
    dialogs().answer(ui::mrYes).openFile(path);
    importIrp5Data(fd(), true);
    const QVariantMap smith = employeeRecord(1);
    EXPECT_EQ(smith.value("Handelsnaam").toString(), QStringLiteral("NEW"));
    EXPECT_EQ(smith.value("ID nommer").toString(), QStringLiteral("8001015009087"));
    EXPECT_EQ(smith.value("Belasting nr").toDouble(), 1234567890.0);
    EXPECT_EQ(smith.value("Paspoortno").toString(), QStringLiteral("P1"));  // was empty
    EXPECT_TRUE(smith.value("Bank").isNull());                              // the others are always set
    EXPECT_TRUE(employeeRecord(2).value("Handelsnaam").isNull());
}

TEST_F(ExchangeFiles, AnIrp5FileWithABadLineChangesNothing)
{
    addSmith();
    addEmployee(2, "Botha C");
    const QVariantMap before[] = {employeeRecord(1), employeeRecord(2)};
    // A line of the file: the number and name, then `set` at their columns
    // (from 3), the others empty, `count` fields in all.
    const auto line = [](const QString &start, std::map<int, QString> set = {}, int count = 19) {
        QStringList fields = start.split(QLatin1Char('|'));
        while (fields.size() < count)
            fields << (set.count(int(fields.size()) + 1) ? set[int(fields.size()) + 1] : QString());
        return rtl::toWindows1252(fields.join(QLatin1Char(','))) + "\r\n";
    };
    const QByteArray good = line(QStringLiteral("2|Botha C|BOTHA"));
    const struct {
        const char *what;
        QByteArray line;
        int refusedLine;
    } cases[] = {
        {"18 fields", line(QStringLiteral("1|SMITH J"), {}, 18), 4},
        {"20 fields", line(QStringLiteral("1|SMITH J"), {}, 20), 4},
        {"a comma not quoted", line(QStringLiteral("1|SMITH| J"), {}, 20), 4},
        {"a heading where none belongs",
         "Number,Name,Surname,First Two Names,Initials,MaritalStatus,Gender,DOB,IDnr,PassportNr,NatureOfPerson,"
         "TaxNumber,BankName,BranchCode,AccountNumber,AccountType,AccountHolder,BranchName,AccountRelation\r\n",
         4},
        {"a date in no order", line(QStringLiteral("1|SMITH J"), {{8, "1980/13/45"}}), 4},
        {"a tax number of letters", line(QStringLiteral("1|SMITH J"), {{12, "ABC"}}), 4},
        {"initials too long", line(QStringLiteral("1|SMITH J"), {{5, "ABCDEF"}}), 4},
        {"account type beyond 16 bits", line(QStringLiteral("1|SMITH J"), {{16, "70000"}}), 4},
        {"a quote not closed", line(QStringLiteral("1|\"SMITH J")), 4},
    };
    const QString path = payrollFile("IRP5data.csv");
    for (const auto &c : cases) {
        writeBytes(path, "IRP5 DATA\r\nheading\r\n" + good + c.line);
        dialogs().answer(ui::mrYes).openFile(path);
        try {
            importIrp5Data(fd(), false);
            ADD_FAILURE() << c.what << ": imported";
        } catch (const ImportRefused &e) {
            EXPECT_EQ(e.line(), c.refusedLine) << c.what;
            EXPECT_TRUE(e.message().contains(QStringLiteral("Line %1 of").arg(c.refusedLine))) << c.what;
        }
        EXPECT_EQ(employeeRecord(1), before[0]) << c.what;
        EXPECT_EQ(employeeRecord(2), before[1]) << c.what;
        EXPECT_EQ(employees().State(), store::DataSetState::Browse) << c.what;
    }

    // A file that is no text file, or beyond the bounds of one, is refused
    // by its reader, naming the file and the line.
    const struct {
        const char *what;
        QByteArray line;
        const char *reason;
    } unreadable[] = {
        {"a NUL byte", QByteArray("1,SMITH J") + '\0' + QByteArray(17, ',') + "\r\n", "line 4 holds a NUL character"},
        {"a line of 70 000 characters", line(QStringLiteral("1|") + QString(70000, QLatin1Char('S'))),
         "line 4 is longer than 65536 characters"},
    };
    for (const auto &c : unreadable) {
        writeBytes(path, "IRP5 DATA\r\nheading\r\n" + good + c.line);
        dialogs().answer(ui::mrYes).openFile(path);
        try {
            importIrp5Data(fd(), false);
            ADD_FAILURE() << c.what << ": imported";
        } catch (const rtl::InOutError &e) {
            EXPECT_EQ(e.path(), path) << c.what;
            EXPECT_TRUE(e.message().contains(path)) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(employeeRecord(2), before[1]) << c.what;
    }

    // No, and a cancelled file dialog, change nothing either.
    dialogs().answer(ui::mrNo);
    importIrp5Data(fd(), false);
    dialogs().answer(ui::mrYes).openFile(QString());
    importIrp5Data(fd(), false);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Invalid file!"));
    EXPECT_EQ(employeeRecord(2), before[1]);
}

TEST_F(ExchangeFiles, TaxNumbersFromAPlainList)
{
    addSmith();
    addEmployee(2, "Botha C");
    addEmployee(3, "Naidoo R");
    addEmployee(4, "Zulu T");
    const QString path = payrollFile("taxno.csv");
    writeBytes(path, "2,9876543210\r\n1,1111111111\r\n77,1\r\n3,\"5555555555\"\r\n4,0123456782\r\n");
    const QString question = QStringLiteral("Import Tax numbers form csv file - are you sure?");
    dialogs().answer(ui::mrYes, question).openFile(path);
    importTaxNumbersFromCsv(fd());
    EXPECT_EQ(employeeRecord(2).value("Belasting nr").toDouble(), 9876543210.0);
    EXPECT_EQ(employeeRecord(1).value("Belasting nr").toDouble(), 1234567890.0);  // never overwritten
    EXPECT_EQ(employeeRecord(3).value("Belasting nr").toDouble(), 5555555555.0);
    EXPECT_EQ(employeeRecord(4).value("Belasting nr").toDouble(), 123456782.0);  // the number of "0123456782"

    goToEmployee(3);
    employees().Edit();
    employees().FieldByName("Belasting nr").Clear();
    employees().Post();
    writeBytes(path, "Number,Tax\r\n3,5555555555\r\n");
    dialogs().answer(ui::mrYes, question).openFile(path);
    importTaxNumbersFromCsv(fd());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Ongeldige werknemer nommer, prosedure eindig!"));
    EXPECT_TRUE(employeeRecord(3).value("Belasting nr").isNull());

    // Every line is checked before an employee changes: a bad number, or a
    // line with more fields than a number and a tax number, after a good
    // line leaves that line's employee as it was.
    writeBytes(path, "3,5555555555\r\nNumber,Tax\r\n");
    dialogs().answer(ui::mrYes, question).openFile(path);
    importTaxNumbersFromCsv(fd());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Ongeldige werknemer nommer, prosedure eindig!"));
    EXPECT_TRUE(employeeRecord(3).value("Belasting nr").isNull());
    writeBytes(path, "3,5555555555\r\n2,12,34\r\n");
    dialogs().answer(ui::mrYes, question).openFile(path);
    try {
        importTaxNumbersFromCsv(fd());
        ADD_FAILURE() << "imported";
    } catch (const ImportRefused &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().contains(QStringLiteral("it has 3 fields"))) << e.message().toStdString();
    }
    EXPECT_TRUE(employeeRecord(3).value("Belasting nr").isNull());

    dialogs().answer(ui::mrYes, question).openFile(payrollFile("missing.csv"));
    importTaxNumbersFromCsv(fd());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Import File not found!"));
}

TEST_F(ExchangeFiles, TaxNumbersFromTheCertificateFileMatchTheIdNumber)
{
    addSmith();
    addEmployee(2, "Botha C", {{"ID nommer", "7505055009083"}});
    addEmployee(3, "No ID");
    const QString path = payrollFile("sars.csv");
    // Values in double quotes, as the reconciliation file writes them.
    writeBytes(path, "\"2010\",\"3160\",\"1\",\"3060\",\"8001015009087\",\"3100\",\"0123456789\",\"9999\"\r\n"
                     "2010,3160,2,3060,7505055009084,3100,1112223334,9999\r\n"
                     "2010,3160,3,3060,,3100,4445556667,9999\r\n"
                     "2010,3160,1,3060,8001015009087,9999\r\n");
    dialogs().answer(ui::mrYes, QStringLiteral("Import Tax numbers form SARS csv file - are you sure?")).openFile(path);
    importTaxNumbersFromSars(fd());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Import complete"));
    EXPECT_EQ(employeeRecord(1).value("Belasting nr").toDouble(), 123456789.0);  // overwritten
    EXPECT_TRUE(employeeRecord(2).value("Belasting nr").isNull());               // ID differs in one digit
    EXPECT_TRUE(employeeRecord(3).value("Belasting nr").isNull());               // no ID of its own
}

// ---- service records

class ServiceRecordFiles : public ExchangeFiles {
protected:
    void addRecord(int number, QDate start, QDate end, const QString &equity = {}, const QString &reason = {})
    {
        goToEmployee(number);
        QVariantMap values{{"Nommer", number}, {"EquityReason", equity}, {"RedeVirOntslag", reason}};
        if (start.isValid())
            values.insert("Indiensdatum", start);
        if (end.isValid())
            values.insert("Ontslagdatum", end);
        addRow(periods(), values);
    }
    std::vector<QVariantMap> recordsOf(int number) { return rowsOf(QStringLiteral("Ontslag"), "Nommer", number); }
};

TEST_F(ServiceRecordFiles, ExportThenImportGivesTheSameRecordsOnce)
{
    addEmployee(1, "SMITH J");
    addEmployee(2, "Botha C");
    addRecord(1, {2015, 1, 5}, {2018, 6, 30}, "Resignation", QStringLiteral("Left for a better post,\r\nin Durban"));
    addRecord(1, {2019, 2, 1}, {});
    addRecord(2, {2020, 3, 1}, {}, QString::fromUtf8("Ander, \"ë\""));
    const QString path = exportServiceRecords(fd());
    EXPECT_EQ(path, payrollFile("ServiceRecord.csv"));
    EXPECT_EQ(bytesOf(path), QByteArray("1,2015/01/05,2018/06/30,Resignation,\"Left for a better post,\"\r\n"
                                        "1,2019/02/01,,,\r\n"
                                        "2,2020/03/01,,\"Ander, \"\"\xEB\"\"\",\r\n"));

    // Importing into the same records adds nothing: the two-line reason
    // matches on its first line, which is all the file holds.
    dialogs().clear();
    EXPECT_EQ(importServiceRecords(fd()), 0);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("0 service records imported; 3 were present already."));
    EXPECT_EQ(recordsOf(1).size(), 2u);

    // Into an empty table: the first line of the reason only, once however often.
    periods().First();
    while (!periods().IsEmpty())
        periods().Delete();
    ASSERT_TRUE(recordsOf(1).empty());
    EXPECT_EQ(importServiceRecords(fd()), 2);  // employee 2's record is still there
    EXPECT_EQ(importServiceRecords(fd()), 0);
    const auto one = recordsOf(1);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].value("Indiensdatum").toDate(), QDate(2015, 1, 5));
    EXPECT_EQ(one[0].value("RedeVirOntslag").toString(), QStringLiteral("Left for a better post,"));
    EXPECT_TRUE(one[1].value("Ontslagdatum").isNull());
    EXPECT_EQ(recordsOf(2).at(0).value("EquityReason").toString(), QString::fromUtf8("Ander, \"ë\""));
}

TEST_F(ServiceRecordFiles, AnImportWithABadLineChangesNothing)
{
    addEmployee(1, "SMITH J");
    addEmployee(2, "Botha C");
    const QString path = payrollFile("ServiceRecord.csv");
    const struct {
        const char *what;
        QByteArray line;
        const char *why;
    } cases[] = {
        {"unknown employee", "77,2020/01/01,,,", "there is no employee 77"},
        {"number of letters", "A1,2020/01/01,,,", "is not an employee number"},
        {"bad date", "2,2020/31/12,,,", "is not a date"},
        {"three fields", "2,2020/01/01,", "a line needs"},
    };
    for (const auto &c : cases) {
        writeBytes(path, "1,2015/01/05,2018/06/30,Resignation,Gone\r\n" + c.line + "\r\n");
        try {
            importServiceRecords(fd());
            ADD_FAILURE() << c.what;
        } catch (const ImportRefused &e) {
            EXPECT_EQ(e.line(), 2) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << e.message().toStdString();
        }
        EXPECT_TRUE(recordsOf(1).empty()) << c.what;
    }
    // The short date of the computer reads too, and a short field is no date.
    writeBytes(path, "2,05/01/2015,1/2,,\n");
    EXPECT_EQ(importServiceRecords(fd()), 1);
    EXPECT_EQ(recordsOf(2).at(0).value("Indiensdatum").toDate(), QDate(2015, 1, 5));
    EXPECT_TRUE(recordsOf(2).at(0).value("Ontslagdatum").isNull());
}

TEST_F(ServiceRecordFiles, ValidationStopsAtTheFirstFault)
{
    using D = QDate;
    const struct {
        const char *what;
        std::vector<std::pair<D, D>> records;
        const char *fault;
        int removable;
    } cases[] = {
        {"in service", {{D(2015, 1, 5), D(2018, 6, 30)}, {D(2019, 2, 1), D()}}, "", 0},
        {"starts before the last dismissal",
         {{D(2015, 1, 5), D(2018, 6, 30)}, {D(2018, 6, 1), D()}, {D(2019, 2, 1), D()}},
         "Employment start date is before previous dismissal date for employee 1", 0},
        {"an earlier record still open", {{D(2015, 1, 5), D()}, {D(2019, 2, 1), D()}},
         "Missing dismissal date for employee 1", 0},
        {"an earlier record without its start", {{D(), D(2015, 1, 5)}, {D(2019, 2, 1), D()}},
         "Missing employment start date for employee 1", 0},
        {"no dates and a start before 1950 go", {{D(), D()}, {D(1949, 12, 31), D(1960, 1, 1)}, {D(2019, 2, 1), D()}},
         "", 2},
        {"a record that goes still limits the next", {{D(1940, 1, 1), D(2019, 1, 1)}, {D(2018, 1, 1), D()}},
         "Employment start date is before previous dismissal date for employee 1", 1},
    };
    addEmployee(1, "SMITH J");
    for (const auto &c : cases) {
        periods().First();
        while (!periods().IsEmpty())
            periods().Delete();
        for (const auto &[start, end] : c.records)
            addRecord(1, start, end);
        const ServiceDateCheck check = checkServiceDates(fd());
        EXPECT_EQ(check.fault, QString::fromUtf8(c.fault)) << c.what;
        EXPECT_EQ(int(check.removable.size()), c.removable) << c.what;
    }
}

TEST_F(ServiceRecordFiles, ValidationListsWhatGoesAndAsks)
{
    addEmployee(1, "SMITH J");
    addEmployee(2, "Botha C");
    addEmployee(3, "Naidoo R");
    addRecord(1, {}, {});
    addRecord(1, {2019, 2, 1}, {});
    addRecord(2, {1901, 1, 1}, {1902, 1, 1});
    goToEmployee(3);
    dialogs().answer(ui::mrNo, QStringLiteral("Employee 1: (no date) - (no date)\nEmployee 2: 1901/01/01 - 1902/01/01"));
    EXPECT_EQ(validateServiceDates(fd()), 0);
    EXPECT_EQ(recordsOf(1).size(), 2u);
    EXPECT_EQ(recordsOf(2).size(), 1u);
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 1);

    dialogs().answer(ui::mrYes);
    EXPECT_EQ(validateServiceDates(fd()), 2);
    EXPECT_EQ(recordsOf(1).size(), 1u);
    EXPECT_TRUE(recordsOf(2).empty());

    // A fault shows, stays on its employee and removes nothing.
    addRecord(3, {}, {});
    addRecord(3, {2015, 1, 5}, {});
    addRecord(3, {2019, 2, 1}, {});
    goToEmployee(1);
    EXPECT_EQ(validateServiceDates(fd()), 0);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Missing dismissal date for employee 3"));
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_EQ(employees().FieldByName("Nommer").AsInteger(), 3);
    EXPECT_EQ(recordsOf(3).size(), 3u);
}

TEST_F(ServiceRecordFiles, GeneralEquityTakesTheDatesOfTheLastRecord)
{
    addEmployee(1, "SMITH J",
                {{"Volle voorname", "John"}, {"Handelsnaam", "Smith"}, {"ID nommer", "8001015009087"},
                 {"Geboortedatum", QDate(1980, 1, 1)}, {"Posbenaming", "Klerk"}, {"Datum indiens", QDate(2015, 1, 5)},
                 {"Datum ontslag", QDate(2018, 6, 30)}, {"Permanent", true}, {"Geslag", "Manlik"},
                 {"Designation", "African"}, {"Disabled", false}});
    addEmployee(2, "Botha C", {{"Datum indiens", QDate(2010, 1, 1)}, {"Datum ontslag", QDate(1899, 12, 30)},
                               {"Geboortedatum", QVariant()}, {"Permanent", QVariant()}});
    addRecord(1, {2015, 1, 5}, {2018, 6, 30});
    addRecord(1, {2019, 2, 1}, {});
    const QString path = generalEquityReport(fd());
    EXPECT_EQ(path, payrollFile("General_equity.csv"));
    EXPECT_EQ(rtl::ReadTextFile(path),
              QStringList({"GENERAL EQUITY",
                           "Number,Name,Surname,\"IDNo\",DOB,Job description,Date in Service,Dismissed,Appointment,"
                           "Sex,Race,Disability",
                           "1,John,Smith,8001015009087,1980/01/01,Klerk,2019/02/01,2018/06/30,True,Manlik,African,False",
                           "2,,,,,,2010/01/01,,,,,False"}));
    EXPECT_EQ(employeeRecord(1).value("Datum indiens").toDate(), QDate(2019, 2, 1));
    EXPECT_TRUE(employeeRecord(1).value("Datum ontslag").isNull());
    EXPECT_EQ(employeeRecord(2).value("Datum indiens").toDate(), QDate(2010, 1, 1));  // no records: kept
    EXPECT_EQ(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

}  // namespace
}  // namespace kv::employees
