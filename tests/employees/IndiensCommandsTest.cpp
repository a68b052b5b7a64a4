// The employee form's commands: the black list, removing commas from
// names, adding an employee without the set-up, the fields the pop-up
// menus unlock, the biometric page with its outside programs, and the
// commands that are not part of this version yet.

#include "employees/IndiensTest.h"
#include "employees/UnitIndiensReportDesigner.h"
#include "platform/report/Preview.h"

#include "platform/ini/IniFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace kv::employees::test {
namespace {

using store::Table;

// ---------------------------------------------------------------- the black list

class BlackList : public EmployeeFormTest {
protected:
    BlackList()
    {
        addEmployees({{1, "Botha A", "Aktief", "8001015009087"},
                      {2, "Cele B", "Aktief", ""},
                      {3, "Dube C", "Aktief", "80010150090871234"}});
        goTo(1);
        staff().Edit();
        staff().FieldByName("Volle voorname").SetAsString("Anna");
        staff().FieldByName("Posadreslyn1").SetAsString("Posbus 1");
        staff().FieldByName("Posadreslyn3").SetAsString("Pretoria");
        staff().FieldByName("Poskode").SetAsString("0001");
        staff().Post();
        Table &company = *fd().Tablemagt;
        company.First();
        company.Edit();
        company.FieldByName("FirmaNaam").SetAsString("Toets Bpk");
        company.FieldByName("Telefoon").SetAsString("012 345");
        company.FieldByName("Epos").SetAsString("info@toets.co.za");
        company.Post();
        data::mainWindow().SetGebruiker("Klerk");
    }

    // Lists the current employee with this reason; returns the message shown.
    QString listCurrent(const std::optional<QString> &reason)
    {
        dialogs().clear();
        dialogs().answer(ui::mrYes, "op die Swart lys ?");
        reason ? dialogs().input(*reason, "Rede vir Swartlys plasing? ") : dialogs().cancelInput();
        form().N1Click();
        EXPECT_EQ(dialogs().problems(), "");
        return dialogs().last().text;
    }
    QString check()
    {
        form().Testifblacklisted1Click();
        return dialogs().last().text;
    }
    Table &openList()
    {
        m_list.SetDatabaseName(programFolder());
        m_list.SetTableName("Blacklist");
        m_list.Open();
        return m_list;
    }

private:
    Table m_list;
};

TEST_F(BlackList, ListingWritesTheRowAndTheCheckFindsIt)
{
    EXPECT_EQ(listCurrent(QString("Diefstal")), "Die persoon is gelys");
    EXPECT_EQ(dialogs().shown().front().type, ui::mtInformation);
    EXPECT_EQ(check(), "Persoon is gelys");
    Table &list = openList();
    ASSERT_EQ(list.RecordCount(), 1);
    const std::pair<const char *, QString> fields[] = {
        {"IDNommer", "8001015009087"}, {"Van", "Botha A"},        {"Vollename", "Anna"},
        {"Rede", "Diefstal"},          {"Adreslyn1", "Posbus 1"},  {"Adreslyn2", ""},
        {"Adreslyn3", "Pretoria"},     {"Poskode", "0001"},        {"LysMaatskappy", "Toets Bpk"},
        {"Kontak", "Klerk"},           {"Telefoon", "012 345"},    {"Selfoon", ""},
        {"Epos", "info@toets.co.za"}};
    for (const auto &[field, value] : fields)
        EXPECT_EQ(list.FieldByName(field).AsString(), value) << field;
    EXPECT_EQ(list.FieldByName("DatumGelys").AsDate(), QDate::currentDate());
}

TEST_F(BlackList, WhatIsNotListedAndWhy)
{
    EXPECT_EQ(listCurrent(QString("Diefstal")), "Die persoon is gelys");
    const struct {
        int employee;
        std::optional<QString> reason;
        QString message;
        QString check;
    } cases[] = {
        {1, QString("Anything"), "Die betrokke persoon is reeds gelys", "Persoon is gelys"},
        {1, std::nullopt, "Die betrokke persoon is reeds gelys", "Persoon is gelys"},
        {2, QString("Bedrog"), "ID nommer is ongeldig!", "Persoon is nie gelys nie"},
        {3, QString("Bedrog"), "ID nommer is ongeldig!", "Persoon is nie gelys nie"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.employee);
        goTo(c.employee);
        EXPECT_EQ(listCurrent(c.reason), c.message);
        EXPECT_EQ(check(), c.check);
    }
    EXPECT_EQ(openList().RecordCount(), 1);
}

TEST_F(BlackList, AnEmptyReasonOrNoListsNobody)
{
    EXPECT_EQ(listCurrent(QString()), "Rede is plasing is leeg!");
    dialogs().clear();
    dialogs().answer(ui::mrNo);
    form().N1Click();
    EXPECT_EQ(dialogs().problems(), "");
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(openList().RecordCount(), 0);
}

// ---------------------------------------------------------------- names

TEST_F(EmployeeFormTest, RemovingCommasTakesEveryCommaAndKeepsTheBlanks)
{
    addEmployees({{1, "Botha, A"}, {2, "Cele,B,C"}, {3, "Dube C"}, {4, "Adams , Z", "Onaktief"}});
    form().Alphabeticallybutwithinactivepersonslast1Click();
    dialogs().answer(ui::mrNo, "Remove commas in names?");
    form().RemoveCommas1Click();
    goTo(1);
    EXPECT_EQ(staff().FieldByName("Van & voorletters").AsString(), "Botha, A");

    dialogs().answer(ui::mrYes, "Remove commas in names?");
    form().RemoveCommas2Click();
    const std::pair<int, const char *> expected[] = {{1, "Botha A"}, {2, "CeleBC"}, {3, "Dube C"}, {4, "Adams  Z"}};
    for (const auto &[no, name] : expected) {
        goTo(no);
        EXPECT_EQ(staff().FieldByName("Van & voorletters").AsString(), name) << no;
    }
}

TEST_F(EmployeeFormTest, AddingWithoutWorkGroupsOrPositionsSaysSoAndStaysInView)
{
    TFormIndiens &f = form();
    const struct {
        const char *name;
        std::function<void()> setUp;
    } cases[] = {
        {"nothing set up", [] {}},
        {"a work group only",
         [this] {
             fd().Table4->Append();
             fd().Table4->FieldByName("Werkspan").SetAsString("A");
             fd().Table4->Post();
         }},
        {"a position without a title",
         [this] {
             fd().Table10->Append();
             fd().Table10->FieldByName("Ure").SetAsFloat(8);
             fd().Table10->Post();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        dialogs().clear();
        f.Adanemployee1Click();
        ASSERT_EQ(dialogs().texts().size(), 1);
        const QString said = dialogs().texts().first();
        EXPECT_TRUE(said.startsWith("Poste en / of werkspanne is nie opgestel nie.")) << said.toStdString();
        // It says where the two are set up.
        EXPECT_TRUE(said.contains("\"General Setup\", \"Work Groups\"")) << said.toStdString();
        EXPECT_TRUE(said.contains("\"Job Titles Setup\"")) << said.toStdString();
        EXPECT_TRUE(f.isVisible());
    }
}

TEST_F(EmployeeFormTest, ThePopUpMenusUnlockTheNameTheStatusAndTheEquityFlags)
{
    TFormIndiens &f = form();
    EXPECT_TRUE(f.a4->ReadOnly());
    f.Edit3->trigger();
    EXPECT_FALSE(f.a4->ReadOnly());

    EXPECT_TRUE(f.DBComboBox2->isHidden());
    f.MenuItem1->trigger();
    EXPECT_FALSE(f.DBComboBox2->isHidden());

    ASSERT_EQ(f.equityFlags.size(), 7u);
    const auto allReadOnly = [&f](bool readOnly) {
        for (ui::DBComboBox *flag : f.equityFlags)
            if (flag->ReadOnly() != readOnly)
                return false;
        return true;
    };
    EXPECT_TRUE(allReadOnly(true));
    f.edit4->trigger();
    EXPECT_TRUE(allReadOnly(false));
    f.protect1->trigger();
    EXPECT_TRUE(allReadOnly(true));

    f.PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(f.PanelOther->isHidden());
    f.Otherinfo1Click();
    EXPECT_FALSE(f.PanelOther->isHidden());
    EXPECT_EQ(f.PageControl1->currentIndex(), 2);
}

// ---------------------------------------------------------------- fingerprints

QByteArray pngBytes(QColor colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Fingerprints : public EmployeeFormTest {
protected:
    Fingerprints()
    {
        addEmployees({{1, "Botha A"}, {2, "Cele B"}});
        form();
    }
    Table &prints() { return *fd().TableFPrints; }
    // What the enrolment program leaves behind: the work row and the person it names.
    void enrolled(int named, const QString &print)
    {
        Table work;
        work.SetDatabaseName(programFolder());
        work.SetTableName("fingerprint");
        work.Open();
        work.Append();
        for (int i = 1; i <= 4; ++i)
            work.FieldByName(QString("Print%1").arg(i)).SetAsString(print + QString::number(i));
        work.FieldByName("Image1").SetValue(pngBytes(Qt::red));
        work.Post();
        work.Close();
        ini::IniFile(fingerIniPath()).WriteString("RESULT", "NOMMER", QString::number(named));
    }
    int workRows()
    {
        Table work;
        work.SetDatabaseName(programFolder());
        work.SetTableName("fingerprint");
        work.Open();
        return work.RecordCount();
    }
    void yesTwice() { dialogs().answer(ui::mrYes).answer(ui::mrYes, "LAASTE WAARSKUWING"); }
    void setProgram(const QString &path, const QString &arguments)
    {
        ini::IniFile settings(data::programSettingsPath());
        settings.WriteString("Programs", "FingerprintEnrol", path);
        settings.WriteString("Programs", "FingerprintEnrolArguments", arguments);
    }
};

TEST_F(Fingerprints, ClearLeavesOneEmptyRowForTheEmployee)
{
    goTo(2);
    dialogs().answer(ui::mrYes).answer(ui::mrNo);
    form().SpeedButton19->click();
    EXPECT_EQ(prints().RecordCount(), 0);
    yesTwice();
    form().SpeedButton19->click();
    EXPECT_EQ(dialogs().problems(), "");
    ASSERT_EQ(prints().RecordCount(), 1);
    EXPECT_EQ(prints().FieldByName("No").AsInteger(), 2);
    EXPECT_TRUE(prints().FieldByName("Print1").IsNull());
    EXPECT_TRUE(prints().FieldByName("Image4").IsNull());
}

TEST_F(Fingerprints, LoadTakesTheWorkRowOnlyForTheEmployeeItNamesAndThenClearsIt)
{
    enrolled(2, "T");
    goTo(1);
    form().SpeedButton20->click();
    EXPECT_EQ(dialogs().last().text, "Daar is geen nuwe vingerafdrukke vir hierdie persoon nie.");
    EXPECT_EQ(prints().RecordCount(), 0);
    EXPECT_EQ(workRows(), 1);

    goTo(2);
    form().SpeedButton20->click();
    ASSERT_EQ(prints().RecordCount(), 1);
    EXPECT_EQ(prints().FieldByName("No").AsInteger(), 2);
    EXPECT_EQ(prints().FieldByName("Print1").AsString(), "T1");
    EXPECT_EQ(prints().FieldByName("Print4").AsString(), "T4");
    EXPECT_EQ(prints().FieldByName("Image1").AsBytes(), pngBytes(Qt::red));
    EXPECT_TRUE(prints().FieldByName("Image2").IsNull());
    EXPECT_TRUE(QFileInfo::exists(workFile("afdruk11.bmp")));
    EXPECT_EQ(workRows(), 0);
    EXPECT_FALSE(ini::IniFile(fingerIniPath()).ValueExists("RESULT", "NOMMER"));

    // A second Load finds nothing new and keeps what was loaded.
    form().SpeedButton20->click();
    EXPECT_EQ(prints().FieldByName("Print1").AsString(), "T1");
}

TEST_F(Fingerprints, AssignNamesTheEmployeeAndStartsTheConfiguredProgramWithoutWaiting)
{
    QTemporaryDir bin;
    const QString script = QDir(bin.path()).filePath("enrol.sh");
    const QString output = QDir(bin.path()).filePath("arguments.txt");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
                       .arg(output)
                       .toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    setProgram(script, "--payroll TOETS \"two words\"");
    goTo(2);

    dialogs().answer(ui::mrYes).answer(ui::mrNo);
    form().SpeedButton17->click();
    EXPECT_FALSE(ini::IniFile(fingerIniPath()).ValueExists("FIND", "NOMMER"));

    yesTwice();
    form().SpeedButton17->click();
    EXPECT_EQ(ini::IniFile(fingerIniPath()).ReadString("FIND", "NOMMER", ""), "2");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(output) && waited.elapsed() < 5000)
        QTest::qWait(20);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "--payroll\nTOETS\ntwo words\n");
    EXPECT_EQ(prints().RecordCount(), 0);  // nothing is deleted or loaded here
}

TEST_F(Fingerprints, AProgramThatIsNotSetUpOrNotAbsoluteIsNotStarted)
{
    for (const QString &path : {QString(), QString("enrol.sh")}) {
        setProgram(path, {});
        dialogs().clear();
        yesTwice();
        form().SpeedButton17->click();
        form().SpeedButton18->click();
        EXPECT_EQ(dialogs().shown().size(), 2u);  // the two questions, nothing more
    }
}

// ---------------------------------------------------------------- custom report

// "Custom Report" opens the designer over every employee record, the
// employee table back on its first record.
TEST_F(EmployeeFormTest, CustomReportOpensTheDesignerOverTheEmployees)
{
    addEmployees({{1, "Botha A"}, {2, "Cele B"}});
    TFormIndiens &f = form();
    goTo(2);
    int rows = -1;
    QString caption;
    onModal([&](ui::Form &shown) {
        auto *designer = dynamic_cast<TFormIndiensReportDesigner *>(&shown);
        EXPECT_NE(designer, nullptr);
        if (designer) {
            rows = designer->CDS_EmployeeInfo.RecordCount();
            caption = designer->Caption();
        }
        return int(ui::mrCancel);
    });
    dialogs().clear();
    f.C11->trigger();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(caption, QStringLiteral("Report Designer"));
    EXPECT_EQ(fd().Table12->FieldByName("Nommer").AsInteger(), 1);
}

// The two print buttons of the "Ander" sub-page preview the subjects of
// everyone and of the employee on show.
TEST_F(EmployeeFormTest, TheSubjectPrintButtonsPreviewTheSubjects)
{
    addEmployees({{1, "Botha A"}, {2, "Cele B"}});
    fd().Table17->Open();
    goTo(2);
    fd().Table17->Append();
    fd().Table17->FieldByName("Onderwerp").SetAsString(QStringLiteral("Bevordering tot voorman"));
    fd().Table17->Post();
    TFormIndiens &f = form();
    QList<QStringList> previewed;
    onModal([&](ui::Form &shown) {
        auto *preview = qobject_cast<report::TPreviewForm *>(&shown);
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return int(ui::mrCancel);
        QStringList texts;
        for (const report::Page &page : preview->document().pages)
            for (const report::PlacedItem &item : page.items)
                if (item.isText() && !item.text.isEmpty())
                    texts << item.text;
        previewed << texts;
        return int(ui::mrOk);
    });
    goTo(2);
    f.i4->click();
    f.i3->click();
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_TRUE(previewed[0].contains("Cele B") && previewed[0].contains("Bevordering tot voorman"));
    EXPECT_FALSE(previewed[0].contains("Botha A"));
    EXPECT_TRUE(previewed[1].contains("Botha A") && previewed[1].contains("Cele B"));
    EXPECT_TRUE(previewed[1].contains("TOETS"));  // the payroll's name, in the report of all
    EXPECT_EQ(dialogs().shown().size(), 0u);
}

// The two print buttons of the notes page ask whether to print everyone:
// Yes previews every employee's notes of that kind, No the employee on
// show; an empty note is left out.
TEST_F(EmployeeFormTest, TheNotesPrintButtonsPreviewOneOrEveryEmployee)
{
    addEmployees({{1, "Botha A"}, {2, "Cele B"}});
    fd().Table15->Open();
    for (const auto &[number, good, bad] : {std::tuple{1, "Gehelp", ""}, std::tuple{2, "", "Laat"}}) {
        goTo(number);  // the notes follow the employee on show
        fd().Table15->Append();
        fd().Table15->FieldByName("KlokNr").SetAsInteger(number);
        fd().Table15->FieldByName("Krediete").SetAsString(QString::fromUtf8(good));
        fd().Table15->FieldByName("Debiete").SetAsString(QString::fromUtf8(bad));
        fd().Table15->Post();
    }
    QList<QStringList> previewed;
    onModal([&](ui::Form &shown) {
        auto *preview = qobject_cast<report::TPreviewForm *>(&shown);
        if (!preview)
            return int(ui::mrCancel);
        QStringList texts;
        for (const report::Page &page : preview->document().pages)
            for (const report::PlacedItem &item : page.items)
                if (item.isText() && !item.text.isEmpty())
                    texts << item.text;
        previewed << texts;
        return int(ui::mrOk);
    });
    TFormIndiens &f = form();
    goTo(2);
    dialogs().answer(ui::mrYes, "Druk almal uit ?").answer(ui::mrNo, "Druk almal uit ?");
    f.SpeedButton14->click();  // the unacceptable ones, of everyone
    EXPECT_EQ(current(), 2);
    f.SpeedButton15->click();  // the good ones, of Cele B
    EXPECT_EQ(dialogs().problems(), "");
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_TRUE(previewed[0].contains("Laat"));
    EXPECT_FALSE(previewed[0].contains("Gehelp"));
    EXPECT_FALSE(previewed[1].contains("Gehelp"));  // Botha A's, not the one on show
    EXPECT_FALSE(previewed[1].contains("Laat"));
}

}  // namespace
}  // namespace kv::employees::test
