/*
 * Drives the blacklist form through its own click handlers and compares what it leaves behind:
 * rows in its table, text in its boxes, dialogs shown and the bytes of the files it builds. The
 * fixture writes a company record before it creates the form, because the listings take company,
 * telephone, fax and e-mail from that record. The tests queue the answer to a question or file
 * chooser before the click that raises it. Listing, export and import share the form's one table,
 * so a test can list people, export them, change the table and import the file again.
 */
#include "employees/Blacklist.h"
#include "employees/ExchangeFiles.h"
#include "employees/UnitSwartlys.h"

#include "data/Globals.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

// Google Test finds this by argument-dependent lookup, so it stands in the global namespace, where
// QString itself is declared. The quotes make leading and trailing blanks visible in a failure
// message.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::employees {
namespace {

// The member order matters: m_payroll is built first and destroyed last, so the form goes before
// the payroll it works on. m_form is a pointer because the form must not be created until the
// constructor body has written the company record.
class BlacklistForm : public ::testing::Test {
protected:
    BlacklistForm()
    {
        // The installation's company record lists the people.
        store::Table company;
        company.SetDatabaseName(data::ProgramFolder);
        company.SetTableName(QStringLiteral("FIRMA"));
        company.Open();
        company.First();
        // Edits the record if there is one and appends otherwise, so the table does not gain a
        // second company.
        company.IsEmpty() ? company.Append() : company.Edit();
        company.FieldByName("FirmaNaam").SetAsString(QStringLiteral("Kovaldi Toets"));
        company.FieldByName("Telefoon").SetAsString(QStringLiteral("0123456789"));
        company.FieldByName("Faks").SetAsString(QStringLiteral("0123456780"));
        company.FieldByName("Epos").SetAsString(QStringLiteral("kantoor@example.com"));
        company.Post();
        m_form = std::make_unique<TFormSwartlys>();
    }

    QString programFile(const char *name) const { return QDir(data::ProgramFolder).filePath(QString::fromLatin1(name)); }

    // Sets these five boxes and no others. The address, cell phone and date boxes keep what an
    // earlier step put there, so a test that needs them sets them itself.
    void fill(const QString &id, const QString &surname = QStringLiteral("Smit"),
              const QString &names = QStringLiteral("Jan Piet"), const QString &reason = QStringLiteral("Diefstal"),
              const QString &contact = QStringLiteral("Marie"))
    {
        form().EditID->setText(id);
        form().EditVan->setText(surname);
        form().EditNaam->setText(names);
        form().EditRede->setText(reason);
        form().EditKontak->setText(contact);
    }

    // Walks the form's own table in its current order and moves its cursor to the end. A caller
    // that then wants the fields of a certain row must position the table again.
    QStringList listed()
    {
        QStringList ids;
        store::Table &t = form().list();
        for (t.First(); !t.Eof(); t.Next())
            ids << t.FieldByName("IDNommer").AsString();
        return ids;
    }

    // Reads in binary, so the CRLF line ends can be compared. A file that does not open is a test
    // failure, which tells a missing file from an empty one; ASSERT_TRUE cannot be used in a
    // function that returns a value.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // A failed ASSERT_TRUE ends this helper but not the test that called it.
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    TFormSwartlys &form() { return *m_form; }
    ui::ScriptedDialogs &dialogs() { return m_payroll.dialogs(); }

    test::TestPayroll m_payroll;
    // The short date has the month first; the import test relies on this to read 03/04/2022 as 4
    // March.
    rtl::RegionalOverride m_regional{{QLatin1Char('.'), QLatin1Char(','), QStringLiteral("MM/dd/yyyy")}};
    std::unique_ptr<TFormSwartlys> m_form;
};

TEST_F(BlacklistForm, ListingRefusesWhatIsMissingAndKeepsTheContact)
{
    // One box is wrong in each row and the other four are filled, so the message can be due to
    // that box alone. The lengths 12 and 14 lie on either side of the accepted 13.
    const struct {
        const char *what;
        QStringList boxes;  // id, surname, names, reason, contact
        const char *message;
    } refusals[] = {
        {"12 characters", {"800101500908", "Smit", "Jan", "Diefstal", "Marie"}, "ID nommer se aantal syfers is verkeerd!"},
        {"14 characters", {"80010150090871", "Smit", "Jan", "Diefstal", "Marie"}, "ID nommer se aantal syfers is verkeerd!"},
        {"no number", {"", "Smit", "Jan", "Diefstal", "Marie"}, "ID nommer se aantal syfers is verkeerd!"},
        {"no surname", {"8001015009087", "", "Jan", "Diefstal", "Marie"},
         "Persoon se van is nie ingevul nie - stel eers reg"},
        {"no names", {"8001015009087", "Smit", "", "Diefstal", "Marie"},
         "Persoon se naam is nie ingevul nie - stel eers reg"},
        {"no reason", {"8001015009087", "Smit", "Jan", "", "Marie"},
         "Rede vir plasing op Swartlys is nie ingevul nie - stel eers reg"},
        {"no contact", {"8001015009087", "Smit", "Jan", "Diefstal", ""}, "Kontak persoon is nie ingevul nie - stel eers reg"},
    };
    for (const auto &r : refusals) {
        fill(r.boxes[0], r.boxes[1], r.boxes[2], r.boxes[3], r.boxes[4]);
        dialogs().answer(ui::mrYes, QStringLiteral("Plaas bogenoemde persoon op die SWARTLYS - is u seker?"));
        form().PlaasOpLysClick();
        // Compares the last dialog, so the refusal has to come after anything else the click
        // shows.
        EXPECT_EQ(dialogs().last().text, QString::fromUtf8(r.message)) << r.what;
        EXPECT_TRUE(listed().isEmpty()) << r.what;
    }

    fill(QStringLiteral("ABCDEFGHIJKLM"));  // only the length is tested
    form().EditSelfoon->setText(QStringLiteral("0821234567"));
    form().DateTimePicker1->setDate(QDate(2024, 5, 17));
    // Answering No must also leave the boxes filled: the second click lists the same person
    // without another call of fill().
    dialogs().answer(ui::mrNo);
    form().PlaasOpLysClick();
    EXPECT_TRUE(listed().isEmpty());
    dialogs().answer(ui::mrYes);
    form().PlaasOpLysClick();
    ASSERT_EQ(listed(), QStringList{"ABCDEFGHIJKLM"});
    // No repositioning is needed after listed() here, since the table holds a single row.
    store::Table &t = form().list();
    EXPECT_EQ(t.FieldByName("Van").AsString(), QStringLiteral("Smit"));
    EXPECT_EQ(t.FieldByName("LysMaatskappy").AsString(), QStringLiteral("Kovaldi Toets"));
    EXPECT_EQ(t.FieldByName("Telefoon").AsString(), QStringLiteral("0123456789"));
    EXPECT_EQ(t.FieldByName("Faksimilie").AsString(), QStringLiteral("0123456780"));
    EXPECT_EQ(t.FieldByName("Epos").AsString(), QStringLiteral("kantoor@example.com"));
    EXPECT_EQ(t.FieldByName("Kontak").AsString(), QStringLiteral("Marie"));
    EXPECT_EQ(t.FieldByName("Selfoon").AsString(), QStringLiteral("0821234567"));
    EXPECT_EQ(t.FieldByName("DatumGelys").AsDate(), QDate(2024, 5, 17));
    // The boxes about the person are emptied for the next one, while the contact and his cell
    // phone number stay.
    EXPECT_TRUE(form().EditID->text().isEmpty());
    EXPECT_TRUE(form().EditRede->text().isEmpty());
    EXPECT_EQ(form().EditKontak->text(), QStringLiteral("Marie"));
    EXPECT_EQ(form().EditSelfoon->text(), QStringLiteral("0821234567"));

    // Same ID number under another surname: the ID number alone decides, and the stored row keeps
    // Smit.
    fill(QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("Ander"));
    dialogs().answer(ui::mrYes);
    form().PlaasOpLysClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Die betrokke persoon is reeds gelys"));
    form().list().First();
    EXPECT_EQ(form().list().FieldByName("Van").AsString(), QStringLiteral("Smit"));

    form().EditToets->setText(QStringLiteral("ABCDEFGHIJKLM"));
    form().CheckClick();
    EXPECT_EQ(form().EditUitslag->text(), QStringLiteral("Persoon is gelys"));
    // The first 12 of the 13 characters are no match, and the lookup answers "not listed" instead
    // of complaining about the length.
    form().EditToets->setText(QStringLiteral("ABCDEFGHIJKL"));
    form().CheckClick();
    EXPECT_EQ(form().EditUitslag->text(), QStringLiteral("Persoon is nie gelys nie"));
}

TEST_F(BlacklistForm, ExportThenImportGivesTheSameList)
{
    // An empty list still builds a file, of zero bytes and without a heading line.
    form().UitvoerClick();
    EXPECT_EQ(dialogs().last().text, QString::fromUtf8("Lêer \"Afkeur.lys\" is suksesvol gebou"));
    EXPECT_TRUE(bytesOf(programFile("Afkeur.lys")).isEmpty());

    // The surname holds a comma and an accented letter and the names hold quotes, so this row
    // needs both quoting and a character encoding.
    fill(QStringLiteral("8001015009087"), QString::fromUtf8("Coetzée, J"), QStringLiteral("Jan \"Boet\""));
    form().DateTimePicker1->setDate(QDate(2024, 5, 17));
    dialogs().answer(ui::mrYes);
    form().PlaasOpLysClick();
    fill(QStringLiteral("7505055009083"), QStringLiteral("Botha"), QStringLiteral("Karel"));
    form().EditAdres1->setText(QStringLiteral("Posbus 12"));
    form().DateTimePicker1->setDate(QDate(2023, 1, 2));
    dialogs().answer(ui::mrYes);
    form().PlaasOpLysClick();
    form().UitvoerClick();
    const QByteArray file = bytesOf(programFile("Afkeur.lys"));
    // Rows come in ID number order, not in the order of listing, and dates as year/month/day
    // despite the regional setting. Fields with a comma or a quote are quoted, with inner quotes
    // doubled, and é is the single byte E9. The literal is split after \xE9 because the following
    // e would otherwise be read as another hexadecimal digit.
    EXPECT_EQ(file, QByteArray("7505055009083,Botha,Karel,Posbus 12,,,,Diefstal,Kovaldi Toets,Marie,0123456789,"
                               "0123456780,,kantoor@example.com,2023/01/02\r\n"
                               "8001015009087,\"Coetz\xE9""e, J\",\"Jan \"\"Boet\"\"\",,,,,Diefstal,Kovaldi Toets,Marie,"
                               "0123456789,0123456780,,kantoor@example.com,2024/05/17\r\n"));
    {
        const test::UrlRecorder desktop;
        form().ExcelClick();
        EXPECT_EQ(bytesOf(programFile("Afkeur.csv")), file);
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(programFile("Afkeur.csv"))});
    }

    // Another user's file: one listed here already, one new, LF endings,
    // the short date of that computer and a line without its last fields.
    const QString other = QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("Afkeur.lys"));
    writeBytes(other, "8001015009087,Changed,,,,,,Anders,,,,,,,2020/01/01\n"
                      "9001015009088,Nuut,Piet,,,,,Bedrog,Ander Firma,Koos,,,,,03/04/2022\n"
                      "9101015009089,Kort\n");
    dialogs().openFile(other);
    form().InvoerClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Invoer voltooi"));
    // The chooser is the last dialog but one, as the completion message came after it.
    const ui::ShownDialog &chooser = dialogs().shown().at(dialogs().shown().size() - 2);
    EXPECT_EQ(chooser.kind, ui::DialogKind::OpenFile);
    EXPECT_EQ(chooser.caption, QStringLiteral("Locate Black list = Afkeur.lys"));
    EXPECT_EQ(chooser.initialDir, data::ProgramFolder);
    EXPECT_EQ(chooser.filter, QStringLiteral("Teksfiles|*.lys|Excel import files|*.csv"));
    EXPECT_EQ(chooser.defaultExt, QStringLiteral("lys"));
    EXPECT_EQ(listed(), QStringList({"7505055009083", "8001015009087", "9001015009088", "9101015009089"}));
    // listed() left the cursor at the end, so the row is looked up by its key first.
    form().list().FindKey({QStringLiteral("8001015009087")});
    EXPECT_EQ(form().list().FieldByName("Van").AsString(), QString::fromUtf8("Coetzée, J"));
    form().list().FindKey({QStringLiteral("9001015009088")});
    EXPECT_EQ(form().list().FieldByName("DatumGelys").AsDate(), QDate(2022, 3, 4));

    // The exported file read back into an empty list is the same list.
    store::Table &t = form().list();
    // The loop has no step because Delete itself brings the next row under the cursor; it ends
    // when the table is empty.
    for (t.First(); !t.IsEmpty();)
        t.Delete();
    // The file still holds the two rows exported above, and the new export overwrites it, so the
    // comparison is with the bytes kept in memory.
    dialogs().openFile(programFile("Afkeur.lys"));
    form().InvoerClick();
    form().UitvoerClick();
    EXPECT_EQ(bytesOf(programFile("Afkeur.lys")), file);
}

TEST_F(BlacklistForm, AFileWithABadLineAddsNothing)
{
    const QString path = QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("Afkeur.lys"));
    // The second line is bad in each case: a 16th field, month 31 in a date, 31 characters where
    // 30 fit, or an empty first field.
    const struct {
        const char *what;
        QByteArray bad;
        const char *why;
    } cases[] = {
        {"16 fields", "9001015009088,A,B,,,,,R,,,,,,,2020/01/01,extra\r\n", "at most 15"},
        {"a date in no order", "9001015009088,A,B,,,,,R,,,,,,,2020/31/01\r\n", "is not a date"},
        {"a surname too long", "9001015009088," + QByteArray(31, 'x') + ",B\r\n", "holds at most 30"},
        {"no ID number", ",A,B\r\n", "no ID number"},
    };
    for (const auto &c : cases) {
        // A good line comes first, so an import that wrote rows as it read them would leave one
        // person listed.
        writeBytes(path, "8001015009087,Goed,Jan,,,,,R,,,,,,,2020/01/01\r\n" + c.bad);
        dialogs().openFile(path);
        try {
            form().InvoerClick();
            // Reached only if the import threw nothing.
            ADD_FAILURE() << c.what;
        } catch (const ImportRefused &e) {
            EXPECT_EQ(e.line(), 2) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << e.message().toStdString();
        }
        EXPECT_TRUE(listed().isEmpty()) << c.what;
    }
    // An empty file name stands for a cancelled chooser. That no answer is pending afterwards
    // shows that the click did open the chooser.
    dialogs().openFile(QString());
    form().InvoerClick();  // cancelled: nothing shown
    EXPECT_EQ(dialogs().pending(), 0);
    // A file that cannot be opened ends in a message, not in an ImportRefused exception as for a
    // bad line.
    dialogs().openFile(QDir(m_payroll.payrollFolder()).filePath(QStringLiteral("none.lys")));
    form().InvoerClick();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("File I/O error."));
}

}  // namespace
}  // namespace kv::employees
