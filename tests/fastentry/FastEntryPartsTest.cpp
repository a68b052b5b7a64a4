// The fast-entry form's pieces that need no form: the filter texts of the
// filter bar, the split of a day's hours, the name list's bytes and the
// names that the exchange's upload log may give.

#include "fastentry/DayHours.h"
#include "fastentry/Exchange.h"
#include "fastentry/FastEntryFilter.h"
#include "fastentry/NameList.h"
#include "platform/rtl/Regional.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::fastentry::test {
namespace {

// ---------------------------------------------------------------- filter texts

TEST(FastEntryFilter, TheBarGivesThePaySheetAndEmployeeFiltersInItsOrder)
{
    // The texts are compared character by character, including the spacing around the joining
    // words. `refused` is true when the pay-group text was not accepted as a whole number.
    struct Case {
        const char *name;
        FilterBar bar;
        const char *paySheets;
        const char *employees;
        bool refused;
    };
    // With all five ticked, the pay sheets get five conditions but the employees only the
    // workgroup and the gender, after the fixed Aktief condition.
    FilterBar all;
    all.workgroup = all.payGroup = all.gender = all.jobTitle = all.pay = true;
    all.workgroupText = QStringLiteral("Span A");
    all.payGroupText = QStringLiteral("3");
    all.genderText = QStringLiteral("Vroulik");
    all.jobTitleText = QStringLiteral("Klerk");
    all.payText = QStringLiteral("Betaal nie");
    FilterBar spanAndGender;
    spanAndGender.workgroup = spanAndGender.gender = true;
    spanAndGender.workgroupText = QStringLiteral("Span A");
    spanAndGender.genderText = QStringLiteral("Manlik");
    FilterBar payGroup;
    payGroup.payGroup = true;
    payGroup.payGroupText = QStringLiteral("3");
    FilterBar quoted;
    quoted.workgroup = true;
    quoted.workgroupText = QStringLiteral("O'Brien");
    // A ticked box without a choice is not skipped: it compares with an empty text, giving
    // (Werkspan = '').
    FilterBar nothingChosen;
    nothingChosen.workgroup = true;
    FilterBar typedText;
    // The pay group is the one condition written without quotes, so free text there could close
    // the bracket and widen the filter. The condition is dropped and reported, while the valid
    // Betaal condition stays.
    typedText.payGroup = typedText.pay = true;
    typedText.payGroupText = QStringLiteral("3) OR (Nommer > 0");
    typedText.payText = QStringLiteral("Betaal");
    // A fraction is refused as well. As nothing else is ticked, the pay-sheet text ends up empty
    // while the employees keep their Aktief condition.
    FilterBar onlyBadGroup;
    onlyBadGroup.payGroup = true;
    onlyBadGroup.payGroupText = QStringLiteral("2.5");
    // Surrounding blanks are no reason to refuse: " 12 " becomes (BetaalGrp = 12).
    FilterBar spacedGroup;
    spacedGroup.payGroup = true;
    spacedGroup.payGroupText = QStringLiteral(" 12 ");

    const Case cases[] = {
        {"none ticked", FilterBar(), "", "(Aktief = 'Aktief')", false},
        {"workgroup and gender", spanAndGender, "(Werkspan = 'Span A')AND(Geslag = 'Manlik')",
         "(Aktief = 'Aktief') And (Werkspan = 'Span A')AND(Geslag = 'Manlik')", false},
        {"only pay group 3", payGroup, "(BetaalGrp = 3)", "(Aktief = 'Aktief')", false},
        {"all five", all,
         "(Werkspan = 'Span A')AND(BetaalGrp = 3)AND(Geslag = 'Vroulik')AND(Posnaam = 'Klerk')AND(Betaal = 'Betaal nie')",
         "(Aktief = 'Aktief') And (Werkspan = 'Span A')AND(Geslag = 'Vroulik')", false},
        {"a quote in the text", quoted, "(Werkspan = 'O''Brien')", "(Aktief = 'Aktief') And (Werkspan = 'O''Brien')",
         false},
        {"ticked with nothing chosen", nothingChosen, "(Werkspan = '')", "(Aktief = 'Aktief') And (Werkspan = '')",
         false},
        {"text typed into the pay-group box", typedText, "(Betaal = 'Betaal')", "(Aktief = 'Aktief')", true},
        {"no whole number, nothing else", onlyBadGroup, "", "(Aktief = 'Aktief')", true},
        {"blanks around the number", spacedGroup, "(BetaalGrp = 12)", "(Aktief = 'Aktief')", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FilterTexts texts = filterTexts(c.bar);
        EXPECT_EQ(texts.paySheets, QString::fromUtf8(c.paySheets));
        EXPECT_EQ(texts.employees, QString::fromUtf8(c.employees));
        EXPECT_EQ(texts.payGroupRefused, c.refused);
        // The user's message and the flag must agree: there is a problem text exactly when the pay
        // group was refused.
        EXPECT_EQ(filterBarProblem(c.bar).isEmpty(), !c.refused);
    }
}

// ---------------------------------------------------------------- day hours

struct SplitCase {
    const char *name;
    const char *code;
    // In order: whether a setup row was found, its normal hours, and whether it is a holiday.
    SetupDay day;
    double hours;
    double expected[6];  // Norm, OORTYD1, OORTYD2, Norm1, OORTYD11, OORTYD21
};

TEST(DayHoursSplit, EachFunctionAnswersByTheKindOfDay)
{
    // Both have 9 normal hours, so any difference in their results comes from the holiday flag
    // alone.
    const SetupDay weekday{true, 9, false}, holiday{true, 9, true};
    // On a weekday, hours up to the normal go to Norm and the rest to OORTYD1: 11 gives 9 and 2.
    // On a Sunday or holiday the worked hours go to OORTYD2. A holiday's Norm is what remains of
    // the normal hours, never below 0: 4 worked of 9 leaves 5, and 10 leaves 0. The functions
    // ending in an extra 1 repeat the split on weekdays, give 0 on an ordinary Saturday, and on
    // Sundays and holidays only OORTYD21 is filled.
    const SplitCase cases[] = {
        {"weekday worked over", "1M", weekday, 11, {9, 2, 0, 9, 2, 0}},
        {"weekday worked under", "2W", weekday, 7, {7, 0, 0, 7, 0, 0}},
        {"Saturday without normal hours", "1S", {true, 0, false}, 4, {0, 4, 0, 0, 0, 0}},
        {"Saturday with five", "3S", {true, 5, false}, 6, {5, 1, 0, 0, 0, 0}},
        {"Sunday", "1Su", {true, 0, false}, 6, {0, 0, 6, 0, 0, 6}},
        {"Sunday with normal hours", "4Su", {true, 4, false}, 6, {4, 0, 6, 0, 0, 6}},
        {"holiday not worked", "1T", holiday, 0, {9, 0, 0, 0, 0, 0}},
        {"holiday worked 4", "1T", holiday, 4, {5, 0, 4, 0, 0, 4}},
        {"holiday worked 9", "1T", holiday, 9, {0, 0, 9, 0, 0, 9}},
        {"holiday worked 10", "1T", holiday, 10, {0, 0, 10, 0, 0, 10}},
        {"holiday Saturday", "2S", {true, 0, true}, 3, {0, 0, 3, 0, 0, 3}},
        {"holiday Sunday", "2Su", {true, 0, true}, 5, {0, 0, 5, 0, 0, 5}},
        {"no setup row", "9M", SetupDay(), 8, {0, 0, 0, 0, 0, 0}},
    };
    // Must stay in the order of SplitCase::expected, since the loop pairs the two by index.
    const DayHours functions[] = {DayHours::Norm,  DayHours::OORTYD1,  DayHours::OORTYD2,
                                  DayHours::Norm1, DayHours::OORTYD11, DayHours::OORTYD21};
    for (const SplitCase &c : cases)
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(splitDayHours(functions[f], QString::fromLatin1(c.code), c.day, c.hours), c.expected[f])
                << c.name << ", function " << f;
}

// The setup row is found by its exact code, the first of two alike.
TEST(DayHoursSplit, TheSetupDayIsTheFirstRowOfExactlyThatCode)
{
    // An in-memory table stands in for the day table, so the lookup is tested without a payroll.
    store::ClientDataSet days;
    days.FieldDefs().str("Day", 4).field("Date", store::FieldType::Date).field("Nhrs", store::FieldType::Float)
        .field("Holiday", store::FieldType::Boolean);
    days.CreateDataSet();
    // The two "1F" rows differ in hours and holiday, so the result shows which one was taken.
    // "1TH" is there to differ from "1Th" by case only.
    const std::tuple<const char *, double, bool> rows[] = {
        {"1M", 9, false}, {"1TH", 8, false}, {"1F", 7, true}, {"1F", 1, false}, {"1S", 5, false}};
    for (const auto &[code, hours, holiday] : rows) {
        days.Append();
        days["Day"] = QString::fromLatin1(code);
        days["Nhrs"] = hours;
        days["Holiday"] = holiday;
        days.Post();
    }
    // The match is the third row, and the cursor ends on the fourth. Code that goes on to use the
    // current record after the lookup would read the wrong day.
    const SetupDay friday = findSetupDay(days, QStringLiteral("1F"));
    EXPECT_TRUE(friday.found);
    EXPECT_EQ(friday.normalHours, 7);
    EXPECT_TRUE(friday.holiday);
    EXPECT_EQ(days.RecNo(), 4);  // left on the row after the match
    // Case counts, so "1TH" is no match for "1Th", and a failed search runs through to the end of
    // the table.
    EXPECT_FALSE(findSetupDay(days, QStringLiteral("1Th")).found);
    EXPECT_TRUE(days.Eof());
    // A day without a setup row yields 0 normal hours even though 8 were worked; it raises no
    // error.
    EXPECT_EQ(splitDayHours(DayHours::Norm, QStringLiteral("1Th"), findSetupDay(days, QStringLiteral("1Th")), 8), 0);
    // The search must leave the controls enabled after a hit and after a miss alike, or an
    // attached grid would stop following the table.
    EXPECT_FALSE(days.ControlsDisabled());
}

// ---------------------------------------------------------------- the name list

TEST(NameList, TheFileHoldsTheListedPaySheetsInOrderWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(nameListFileName(QStringLiteral("Plaas1")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Plaas1_NameList.csv")));
    // The second row has no workgroup. Its line keeps the trailing comma, so it still has three
    // columns.
    rtl::WriteTextFile(path, nameListLines(QStringLiteral("Plaas1"), {{7, QStringLiteral("Worker A"), QStringLiteral("Span 1")},
                                                                      {12, QStringLiteral("Worker B"), QString()}}));
    // Opened without the text flag, so the bytes arrive untranslated and the CR LF endings are
    // really checked.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("NameList,Plaas1\r\nNumber,Name,Workgroup\r\n7,Worker A,Span 1\r\n12,Worker B,\r\n"));
}

TEST(NameList, ACommaOrLineBreakIsListedAndBecomesABlank)
{
    const QList<NameListRow> rows{{3, QStringLiteral("Botha, J"), QStringLiteral("Span 1")},
                                  {4, QStringLiteral("Dlamini S"), QStringLiteral("Span\r\n2")},
                                  {5, QStringLiteral("Mokoena T"), QStringLiteral("Span 3")}};
    // The message turns the CR LF pair into one blank, "Span 2", whereas the file line below
    // replaces each character separately and gets two, "Span  2". In the same way "Botha, J"
    // becomes "Botha  J", the comma's blank beside the one already there.
    EXPECT_EQ(rowsTheListCannotHold(rows), (QStringList{"3 Botha, J / Span 1", "4 Dlamini S / Span 2"}));
    EXPECT_EQ(nameListLines(QStringLiteral("P"), rows).mid(2),
              (QStringList{"3,Botha  J,Span 1", "4,Dlamini S,Span  2", "5,Mokoena T,Span 3"}));
    // A row with neither a comma nor a line break is not reported.
    EXPECT_TRUE(rowsTheListCannotHold({rows[2]}).isEmpty());
}

TEST(NameList, TheNoteNamesThePaySheetsLeftOutForWantOfANumber)
{
    EXPECT_TRUE(leftOutNote({}).isEmpty());
    // A name of blanks only would give an empty-looking line, so it is shown as (no name). A line
    // break inside a name becomes one blank, keeping one line for each pay sheet.
    EXPECT_EQ(leftOutNote({QStringLiteral("Botha J"), QStringLiteral(" "), QStringLiteral("Smit\r\nK")}),
              QStringLiteral("These pay sheets have no employee number and are not in the name list:\n\n"
                             "Botha J\n(no name)\nSmit K"));
}

TEST(NameList, TheLogLineNamesTheFileAndTheMoment)
{
    // The date is written in the regional format. This test does not use the FastEntry fixture, so
    // it has to fix the format itself.
    const rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    EXPECT_EQ(nameListLogLine(QStringLiteral("Plaas1"), QDateTime(QDate(2025, 3, 10), QTime(7, 5, 9))),
              QStringLiteral("Plaas1_NameList.csv, 2025/03/10, 07:05:09"));
}

// ---------------------------------------------------------------- names from the upload log

TEST(ExchangeNames, OnlyABareWorkbookNameFromTheLogIsFetched)
{
    // The name is what stands before the first comma of the log line; the rest is ignored.
    EXPECT_EQ(uploadNameOfLogLine(QStringLiteral("Week 10.xlsx,uploaded 2025/03/10 by the app")),
              QStringLiteral("Week 10.xlsx"));
    // A file name that itself contains a comma is cut there too, leaving "hours" without its
    // extension.
    EXPECT_EQ(uploadNameOfLogLine(QStringLiteral("hours, final.xlsx,note")), QStringLiteral("hours"));
    // Without a comma the whole line is the name.
    EXPECT_EQ(uploadNameOfLogLine(QStringLiteral("no comma.csv")), QStringLiteral("no comma.csv"));
    // The extension is matched without regard to case, and blanks or further dots in the name are
    // allowed.
    for (const char *name : {"hours.xlsx", "Hours.XLS", "register week 2.csv", "a.b.xlsx"})
        EXPECT_TRUE(isHoursWorkbookName(QString::fromLatin1(name))) << name;
    // Refused are names with a slash or backslash, which could lead out of the intended folder,
    // names whose last extension is not a workbook's ("hours.xlsx.exe"), an extension with nothing
    // before it, an empty name, and one with a line break.
    for (const char *name : {"../x", "../hours.xlsx", "sub/hours.xlsx", "sub\\hours.xlsx", "/etc/hours.csv",
                             "Upload.ini", "libTaxtables.so", "hours.xlsx.exe", ".xlsx", "", "..", "hours\n.xlsx"})
        EXPECT_FALSE(isHoursWorkbookName(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace kv::fastentry::test
