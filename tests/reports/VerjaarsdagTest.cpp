#include "reports/Verjaarsdag.h"

#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kv::reports {
namespace {

using store::Table;

constexpr int kPeriod = 7;
const QString kSuffix = QStringLiteral(" years old - HAPPY BIRTHDAY");

struct Employee {
    int no;
    QString name;
    QDate birth;  // invalid: no birth date
    QString aktief = QStringLiteral("Aktief");
    double age = 45.37;
};

// A payroll whose current period is kPeriod, a short date format fixed to
// dd/MM/yyyy, the age field driven by the test, and an empty folder as the
// current folder, where the list is saved.
class BirthdayList : public ::testing::Test {
protected:
    BirthdayList() : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")})
    {
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        fd().Table12->OnCalcFields = [this](store::DataSet &ds) {
            ds.FieldByName("Ouderdom1").SetValue(m_ages.value(ds.FieldByName("Nommer").AsInteger(), 0.0));
        };
    }
    ~BirthdayList() override { QDir::setCurrent(m_previousFolder); }

    data::TFormdata &fd() { return m_payroll.formdata(); }
    QString savedPath() const { return QDir(m_folder.path()).filePath("Verjaarsdae.txt"); }

    // Makes kPeriod current and the calendar's only period; an invalid
    // begin leaves the calendar empty.
    void setPeriod(const QDate &begin, const QDate &end)
    {
        Table &company = *fd().Tablemagt;
        company.Open();
        company.First();
        company.Edit();
        company.FieldByName("Periode").SetAsInteger(kPeriod);
        company.Post();
        company.Close();
        Table &calendar = *fd().Table6;
        calendar.Open();
        calendar.EmptyTable();
        if (begin.isValid()) {
            calendar.Append();
            calendar.FieldByName("Periodenr").SetAsInteger(kPeriod);
            calendar.FieldByName("Begindatum").SetValue(begin);
            calendar.FieldByName("Einddatum").SetValue(end);
            calendar.Post();
        }
        calendar.Close();
    }

    void setEmployees(const QList<Employee> &employees)
    {
        Table &staff = *fd().Table12;
        staff.Open();
        staff.EmptyTable();
        m_ages.clear();
        for (const Employee &e : employees) {
            staff.Append();
            staff.FieldByName("Nommer").SetAsInteger(e.no);
            staff.FieldByName("Van & voorletters").SetAsString(e.name);
            staff.FieldByName("Geboortedatum").SetValue(e.birth.isValid() ? QVariant(e.birth) : QVariant());
            staff.FieldByName("Aktief").SetAsString(e.aktief);
            staff.Post();
            m_ages.insert(e.no, e.age);
        }
        staff.Close();
    }

    QStringList listLines()
    {
        TFormVerjaarsdag form;
        return form.Lines();
    }

    QByteArray savedBytes() const
    {
        QFile file(savedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    test::TestPayroll m_payroll;
    rtl::RegionalOverride m_regional;
    QTemporaryDir m_folder;
    QString m_previousFolder;
    QHash<int, double> m_ages;
};

struct SelectionCase {
    const char *what;
    QDate begin, end;
    QDate birth;
    const char *aktief;
    const char *listedOn;  // nullptr: nobody is listed
};

TEST_F(BirthdayList, ListsTheBirthdaysThatFallInTheCurrentPeriod)
{
    const QDate mar1(2026, 3, 1), mar31(2026, 3, 31);
    const QDate dec25(2025, 12, 25), jan24(2026, 1, 24);
    const SelectionCase cases[] = {
        {"inside the period", mar1, mar31, QDate(1980, 3, 15), "Aktief", "15/03/2026"},
        {"on the first day", mar1, mar31, QDate(1980, 3, 1), "Aktief", "01/03/2026"},
        {"on the last day", mar1, mar31, QDate(1980, 3, 31), "Aktief", "31/03/2026"},
        {"the day before", mar1, mar31, QDate(1980, 2, 28), "Aktief", nullptr},
        {"the day after", mar1, mar31, QDate(1980, 4, 1), "Aktief", nullptr},
        {"inactive, period within a year", mar1, mar31, QDate(1980, 3, 15), "Onaktief", "15/03/2026"},
        {"across the year end, January", dec25, jan24, QDate(1990, 1, 3), "Aktief", "03/01/2026"},
        {"across the year end, December", dec25, jan24, QDate(1990, 12, 28), "Aktief", "28/12/2025"},
        {"across the year end, first day", dec25, jan24, QDate(1990, 12, 25), "Aktief", "25/12/2025"},
        {"across the year end, last day", dec25, jan24, QDate(1990, 1, 24), "Aktief", "24/01/2026"},
        {"across the year end, 31 December", dec25, jan24, QDate(1990, 12, 31), "Aktief", "31/12/2025"},
        {"across the year end, 1 January", dec25, jan24, QDate(1990, 1, 1), "Aktief", "01/01/2026"},
        {"across the year end, the day before", dec25, jan24, QDate(1990, 12, 24), "Aktief", nullptr},
        {"across the year end, the day after", dec25, jan24, QDate(1990, 1, 25), "Aktief", nullptr},
        {"across the year end, mid-year", dec25, jan24, QDate(1990, 7, 1), "Aktief", nullptr},
        {"across the year end, inactive", dec25, jan24, QDate(1990, 1, 3), "Onaktief", nullptr},
        {"29 February, February of a common year", QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(1988, 2, 29),
         "Aktief", "28/02/2026"},
        {"29 February, last week of a common year's February", QDate(2026, 2, 22), QDate(2026, 2, 28),
         QDate(1988, 2, 29), "Aktief", "28/02/2026"},
        {"29 February, March of a common year", mar1, mar31, QDate(1988, 2, 29), "Aktief", nullptr},
        {"29 February, leap year", QDate(2028, 2, 23), QDate(2028, 2, 29), QDate(1988, 2, 29), "Aktief",
         "29/02/2028"},
        {"29 February, not on 28 February of a leap year", QDate(2028, 2, 22), QDate(2028, 2, 28),
         QDate(1988, 2, 29), "Aktief", nullptr},
        {"no birth date, period holding 30 December", QDate(2026, 12, 1), QDate(2026, 12, 31), QDate(), "Aktief",
         nullptr},
        {"no birth date, period across the year end", dec25, jan24, QDate(), "Aktief", nullptr},
        {"current period missing from the calendar", QDate(), QDate(), QDate(1980, 3, 15), "Aktief", nullptr},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.what);
        setPeriod(c.begin, c.end);
        setEmployees({{12, "Botha J", c.birth, c.aktief}});
        const QString expected = c.listedOn
            ? QStringLiteral("12  /  Botha J :Birthday on %1. 45").arg(c.listedOn) + kSuffix
            : QStringLiteral("NO BIRTHDAYS");
        EXPECT_EQ(listLines(), QStringList{expected});
    }
}

TEST_F(BirthdayList, LinesFollowTheEmployeeOrderWithTheWholeYearsOfTheAge)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({
        {30, "Zulu Z", QDate(1981, 6, 20), "Aktief", 0.0},
        {4, "Abrahams A", QDate(1970, 6, 2), "Aktief", 56.0},
        {15, "Not listed", QDate(1970, 7, 2)},
        {9, "Mokoena T", QDate(1980, 6, 30), "Aktief", 45.37},
    });
    EXPECT_EQ(listLines(), (QStringList{
                               "4  /  Abrahams A :Birthday on 02/06/2026. 56" + kSuffix,
                               "9  /  Mokoena T :Birthday on 30/06/2026. 45" + kSuffix,
                               "30  /  Zulu Z :Birthday on 20/06/2026. 0" + kSuffix,
                           }));
}

TEST_F(BirthdayList, ALineLongerThan200CharactersIsCut)
{
    rtl::RegionalOverride longDates({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dddd dd MMMM yyyy")});
    const QString name(120, QLatin1Char('N'));
    setPeriod(QDate(2026, 9, 1), QDate(2026, 9, 30));
    setEmployees({{32000, name, QDate(1980, 9, 16)}});
    const QString full = "32000  /  " + name + " :Birthday on Wednesday 16 September 2026. 45" + kSuffix;
    ASSERT_GT(full.size(), 200);
    EXPECT_EQ(listLines(), QStringList{full.left(200)});
}

TEST_F(BirthdayList, SavesTheListAsWindows1252LinesEndedByCrLf)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({{4, QString::fromUtf8("Müller Ä"), QDate(1970, 6, 2)}, {9, "Mokoena T", QDate(1980, 6, 30)}});
    {
        QFile old(savedPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(400, 'x'));
    }
    TFormVerjaarsdag form;
    form.BitBtn2->click();
    EXPECT_EQ(savedBytes(), QByteArray("4  /  M\xFCller \xC4 :Birthday on 02/06/2026. 45 years old - HAPPY BIRTHDAY\r\n"
                                       "9  /  Mokoena T :Birthday on 30/06/2026. 45 years old - HAPPY BIRTHDAY\r\n"));
    EXPECT_TRUE(m_payroll.dialogs().shown().empty());
}

TEST_F(BirthdayList, WithNobodyToListTheListAndTheFileHoldOnlyNoBirthdays)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({{4, "Abrahams A", QDate(1970, 7, 2)}});
    TFormVerjaarsdag form;
    EXPECT_EQ(form.Lines(), QStringList{"NO BIRTHDAYS"});
    form.BitBtn2->click();
    EXPECT_EQ(savedBytes(), QByteArray("NO BIRTHDAYS\r\n"));
}

TEST_F(BirthdayList, AFailedSaveShowsTheErrorAndKeepsTheList)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({{4, "Abrahams A", QDate(1970, 6, 2)}});
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("Verjaarsdae.txt"));  // a folder where the file should go
    TFormVerjaarsdag form;
    const QStringList before = form.Lines();
    form.BitBtn2->click();
    ASSERT_EQ(m_payroll.dialogs().shown().size(), 1u);
    EXPECT_EQ(m_payroll.dialogs().last().type, ui::mtError);
    EXPECT_TRUE(m_payroll.dialogs().last().text.contains("Verjaarsdae.txt"));
    EXPECT_EQ(form.Lines(), before);
}

TEST_F(BirthdayList, ClosingTheFormClosesTheTablesItOpened)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({{4, "Abrahams A", QDate(1970, 6, 2)}});
    TFormVerjaarsdag form;
    for (Table *t : {fd().Tablemagt, fd().Table12, fd().Table6})
        EXPECT_TRUE(t->Active()) << t->Name().toStdString();
    m_payroll.onModal([](ui::Form &shown) {
        static_cast<TFormVerjaarsdag &>(shown).BitBtn1->click();
        return int(ui::mrNone);
    });
    EXPECT_EQ(form.ShowModal(), ui::mrCancel);
    for (Table *t : {fd().Tablemagt, fd().Table12, fd().Table6})
        EXPECT_FALSE(t->Active()) << t->Name().toStdString();
}

TEST_F(BirthdayList, TablesOpenBeforeStayOpenWithTheirCurrentEmployee)
{
    setPeriod(QDate(2026, 6, 1), QDate(2026, 6, 30));
    setEmployees({{4, "Abrahams A", QDate(1970, 6, 2)}, {9, "Mokoena T", QDate(1980, 6, 30)}, {11, "Zulu Z", {}}});
    Table &staff = *fd().Table12;
    staff.Open();
    ASSERT_TRUE(staff.FindKey({9}));
    {
        TFormVerjaarsdag form;
        EXPECT_EQ(form.Lines().size(), 2);
        form.FormClose();
        EXPECT_FALSE(fd().Tablemagt->Active());
    }
    EXPECT_TRUE(staff.Active());
    EXPECT_EQ(staff.FieldByName("Nommer").AsInteger(), 9);
    staff.Close();
}

}  // namespace
}  // namespace kv::reports
