// The attendance register form through its handlers, on a payroll made from
// the template: the week template, the period setup, the register and the
// two carry-overs into the data module's pay sheets.

#include "attendance/registers/RegisterF.h"

#include "app/PayRunCommands.h"
#include "data/Globals.h"
#include "data/Unitdata.h"
#include "paysheet/Bstate.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestPayroll.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace kv::attendance::registers {
namespace {

using store::Table;
using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// The question before the register is replaced. The second warning is the same text with a prefix,
// so the tests build it from this one.
const QString kSkep = QStringLiteral("Verwyder huidige register en voer nuwe periode datums in ?");
const QString kBadHours =
    QStringLiteral("Gemiddelde Normale ure werksure per dag is ongeldig - sien die bladsy WEEK OPSTELLING");

// The text needs its seconds: "07:00" does not match the format and would give an invalid time.
QTime at(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss"));
}

// Runs the form against one payroll that the whole suite shares. SetUp brings its tables, settings
// file and period back to a known state, and TearDown takes off what a test hung on it. Tests add
// pay sheets and register rows first, make the form, queue the answers to its questions, and call
// the handlers directly. Results are read back from the stored tables and also, in places, through
// the form's or the data module's own tables.
class RegisterForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_payroll = new kv::test::TestPayroll(); }
    static void TearDownTestSuite()
    {
        delete s_payroll;
        s_payroll = nullptr;
    }

    // The payroll is not made anew for each test, so whatever a test changes in it has to be put
    // back here.
    void SetUp() override
    {
        data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
        fd().closeAll();
        fd().Table16->SetIndexName(QStringLiteral("Numeries"));
        for (Table *t : {fd().Table16, fd().Table6}) {
            store::OpenFor open(*t);
            t->EmptyTable();
        }
        for (const char *name : {"RegWeek", "RegPeriode", "RegInlees"})
            withTable(QString::fromLatin1(name), [](Table &t) { t.EmptyTable(); });
        // The form writes its settings when it closes, so without this a test would open with the
        // hours and the tick left by the one before.
        QFile::remove(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("VERWERK.INI")));
        // March 2024 is the period unless a test sets another.
        setPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 31));
        dialogs().clear();
    }

    void TearDown() override
    {
        s_payroll->onModal({});
        // Table16 outlives this fixture, and the handler from failPaySheetPost holds its this
        // pointer. Left in place, it would be called after the fixture is gone.
        fd().Table16->BeforePost = m_savedBeforePost;
        fd().closeAll();
        // Fails the test if the scripted dialogs report anything wrong, even when its own checks
        // passed.
        EXPECT_EQ(dialogs().problems(), QString());
    }

    static data::TFormdata &fd() { return s_payroll->formdata(); }
    static ui::ScriptedDialogs &dialogs() { return s_payroll->dialogs(); }

    // Works on a Table of its own in the payroll folder instead of the form's, so a test sees what
    // was stored and does not move the form's cursor.
    static void withTable(const QString &name, const std::function<void(Table &)> &work)
    {
        Table t(name);
        t.SetDatabaseName(s_payroll->payrollFolder());
        t.SetTableName(name);
        store::OpenFor open(t);
        work(t);
    }

    // The calendar's period `number` and the company's current period.
    static void setPeriod(int number, const QDate &begin, const QDate &end, bool inCalendar = true)
    {
        {
            // The block ends the guard on the calendar before Tablemagt is opened.
            store::OpenFor open(*fd().Table6);
            fd().Table6->EmptyTable();
            // Without a calendar row the company still points at the period number, which is the
            // state of a period missing from the calendar.
            if (inCalendar) {
                fd().Table6->Append();
                fd().Table6->FieldByName(QStringLiteral("Periodenr")).SetAsInteger(number);
                fd().Table6->FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
                fd().Table6->FieldByName(QStringLiteral("Einddatum")).SetValue(end);
                fd().Table6->Post();
            }
        }
        store::OpenFor open(*fd().Tablemagt);
        // The first row holds the current period as a number. Its dates come from the calendar row
        // with the same number, so the two must be set together.
        fd().Tablemagt->First();
        fd().Tablemagt->Edit();
        fd().Tablemagt->FieldByName(QStringLiteral("Periode")).SetAsInteger(number);
        fd().Tablemagt->Post();
    }

    // Fields not named in values are not set, so a test can tell an untouched empty field from a 0
    // that was written.
    static void addSheet(int number, const QString &name, Values values = {})
    {
        store::OpenFor open(*fd().Table16);
        Table &sheets = *fd().Table16;
        sheets.Append();
        sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
        sheets.FieldByName(QStringLiteral("Naam")).SetAsString(name);
        for (const auto &[field, value] : values)
            sheets.FieldByName(QString::fromLatin1(field)).SetValue(value);
        sheets.Post();
    }

    // A register row of employee `number` as the clerk keeps it.
    static void addRow(int number, const QDate &date, Values values)
    {
        // Goes in through a separate table. The tests add their rows before they make the form, so
        // the form opens with the rows already there.
        withTable(QStringLiteral("RegInlees"), [&](Table &t) {
            t.Append();
            t.FieldByName(QStringLiteral("No")).SetAsInteger(number);
            t.FieldByName(QStringLiteral("Datum")).SetValue(date);
            for (const auto &[field, value] : values)
                t.FieldByName(QString::fromLatin1(field)).SetValue(value);
            t.Post();
        });
    }

    // The week template's row of `day` given its times.
    static void setWeekDay(TRegisterForm &form, const QString &day, Values values)
    {
        // A failed ASSERT leaves this helper but not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(form.WeekTable.Locate(QStringLiteral("Dag"), day)) << day.toStdString();
        form.WeekTable.Edit();
        for (const auto &[field, value] : values)
            form.WeekTable.FieldByName(QString::fromLatin1(field)).SetValue(value);
        form.WeekTable.Post();
    }

    // Reads the field of pay sheet `number` from the payroll folder and not through Table16, so an
    // edit that was not posted does not pass for a stored value.
    static QVariant stored(int number, const char *field)
    {
        return kv::test::storedValue(s_payroll->payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"),
                                     number, QString::fromLatin1(field));
    }

    // Every register row as "No|Datum|Normale Ure|Begin1|Eind1".
    static QStringList registerRows()
    {
        // Rows come in the table's order. An empty time gives empty text, so a day without times
        // ends in "||".
        QStringList rows;
        withTable(QStringLiteral("RegInlees"), [&](Table &t) {
            for (t.First(); !t.Eof(); t.Next())
                rows << QStringList{t.FieldByName(QStringLiteral("No")).AsString(),
                                    t.FieldByName(QStringLiteral("Datum")).AsDate().toString(Qt::ISODate),
                                    t.FieldByName(QStringLiteral("Normale Ure")).AsString(),
                                    t.FieldByName(QStringLiteral("Begin1")).AsTime().toString(QStringLiteral("HH:mm")),
                                    t.FieldByName(QStringLiteral("Eind1")).AsTime().toString(QStringLiteral("HH:mm"))}
                            .join(QLatin1Char('|'));
        });
        return rows;
    }

    // Counts the stored rows of the period setup: one for each day of the period, or 0 before the
    // first Yes.
    static int periodDays()
    {
        int count = 0;
        withTable(QStringLiteral("RegPeriode"), [&](Table &t) { count = t.RecordCount(); });
        return count;
    }

    // A Yes to the period setup, with a week of 9 hours Monday to Friday.
    static void setUpPeriod(TRegisterForm &form)
    {
        // 07:00 to 12:00 is 5 hours and 12:30 to 16:30 is 4, together the 9 normal hours the tests
        // expect.
        for (const char *day : {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrydag"})
            setWeekDay(form, QString::fromLatin1(day),
                       {{"Begin1", at("07:00:00")},
                        {"Eind1", at("12:00:00")},
                        {"Begin2", at("12:30:00")},
                        {"Eind2", at("16:30:00")}});
        // The answer has to be queued before the click, because the question is asked inside the
        // handler.
        dialogs().answer(ui::mrYes, QStringLiteral("Reset huidige periode en voer nuwe periode in ?"));
        form.BitBtn2Click();
    }

    // Makes the next `Table16` posts fail from the `failAt`th on.
    void failPaySheetPost(int failAt)
    {
        // Takes the table's own rules from the saved copy, not from the table, so a second call
        // does not wrap the failing handler set by the first.
        const store::DataSetEvent rules = m_savedBeforePost;
        fd().Table16->BeforePost = [this, failAt, rules](store::DataSet &ds) {
            // Posts before failAt go on to the real rules, and from there on they fail. The count
            // in m_posts is not reset here, so a caller sets it to 0 before a second use.
            if (++m_posts >= failAt)
                throw KovaldiError(QStringLiteral("injected"));
            if (rules)
                rules(ds);
        };
    }

    // Taken when the fixture is made, before a test can replace the handler. This needs s_payroll,
    // which SetUpTestSuite has made by then.
    store::DataSetEvent m_savedBeforePost = fd().Table16->BeforePost;
    int m_posts = 0;
    // Passed to the form as the folder of its help file. It starts empty, so opening the form
    // shows the message about missing help, and many tests clear the dialogs right after for that
    // reason.
    QTemporaryDir m_noHelp;

private:
    static kv::test::TestPayroll *s_payroll;

protected:
    // TEST_F bodies are derived classes and cannot reach the private s_payroll, so they go through
    // this.
    static kv::test::TestPayroll &payroll() { return *s_payroll; }
};

kv::test::TestPayroll *RegisterForm::s_payroll = nullptr;

TEST_F(RegisterForm, OpensOnTheRegisterPageWithThePeriodTheTemplateAndTheSettings)
{
    // The template has no rows yet, so the seven days found below were added by opening the form.
    withTable(QStringLiteral("RegWeek"), [](Table &t) { EXPECT_TRUE(t.IsEmpty()); });
    {
        // The block ends the IniFile before the form opens and reads the same file.
        ini::IniFile ini(QDir(payroll().payrollFolder()).filePath(QStringLiteral("VERWERK.INI")));
        ini.WriteString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"), QStringLiteral("8"));
        ini.WriteBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), false);
    }
    {
        TRegisterForm form(nullptr, m_noHelp.path());
        // The missing help file is told in a message and does not stop the form from opening.
        EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Hulpl\u00eaer kan nie gevind word nie!")});
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Bywoningsregister"));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
        EXPECT_EQ(form.PerLabel->text(),
                  QStringLiteral("Huidige periode : 3 - %1 tot %2")
                      .arg(rtl::DateToStr(QDate(2024, 3, 1)), rtl::DateToStr(QDate(2024, 3, 31))));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("8"));
        EXPECT_FALSE(form.CheckBox1->isChecked());
        QStringList days;
        for (form.WeekTable.First(); !form.WeekTable.Eof(); form.WeekTable.Next())
            days << form.WeekTable.FieldByName(QStringLiteral("Dag")).AsString();
        EXPECT_EQ(days, (QStringList{"Sondag", "Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrydag", "Saterdag"}));
        // hoursPerDayProblem refuses 7.5, yet the text must come back unchanged: the setting is
        // kept as typed and judged when it is used.
        form.Edit1->setText(QStringLiteral("7.5"));
        form.CheckBox1->setChecked(true);
    }
    // Closing wrote the settings; opening again adds no template rows.
    dialogs().clear();
    TRegisterForm again(nullptr, m_noHelp.path());
    EXPECT_EQ(again.Edit1->text(), QStringLiteral("7.5"));
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_EQ(again.WeekTable.RecordCount(), 7);
}

TEST_F(RegisterForm, TheHelpFileIsShownWhenItIsThere)
{
    QFile help(QDir(m_noHelp.path()).filePath(QStringLiteral("Register.hlp")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<p>Hulp vir die register</p>");
    // Closing writes the text out before the form reads the file.
    help.close();
    TRegisterForm form(nullptr, m_noHelp.path());
    EXPECT_TRUE(dialogs().shown().empty());
    // The tags are gone from the text shown, so the file is read as HTML.
    EXPECT_EQ(form.RichEdit1->toPlainText(), QStringLiteral("Hulp vir die register"));
}

TEST_F(RegisterForm, ThePeriodSetupExpandsTheWeekAndGoesOnOnlyOnYes)
{
    TRegisterForm form(nullptr, m_noHelp.path());
    dialogs().clear();
    // A time of 00:00 in the template is not copied.
    setWeekDay(form, QStringLiteral("Saterdag"), {{"Begin1", at("00:00:00")}, {"Eind1", at("04:00:00")}});
    // The -1 is a mark of this loop for closing the window without an answer. It must count as a
    // No, so both rounds leave the period without rows.
    for (const int refusal : {int(ui::mrNo), -1}) {
        if (refusal == -1)
            dialogs().closeWindow();
        else
            dialogs().answer(refusal);
        form.BitBtn2Click();
        EXPECT_EQ(periodDays(), 0);
    }
    setUpPeriod(form);
    ASSERT_EQ(form.RegPerTable.RecordCount(), 31);
    form.RegPerTable.First();
    // 1 March 2024 is a Friday, so the first row takes its times and its 9 hours from the
    // template's Vrydag.
    EXPECT_EQ(form.RegPerTable.FieldByName(QStringLiteral("Dag")).AsString(), QStringLiteral("Vrydag"));
    EXPECT_DOUBLE_EQ(form.RegPerTable.FieldByName(QStringLiteral("Normale Ure")).AsFloat(), 9);
    EXPECT_EQ(form.RegPerTable.FieldByName(QStringLiteral("Eind2")).AsTime(), at("16:30:00"));
    form.RegPerTable.Next();  // Saturday 2 March
    // The start of 00:00 is left empty, yet the day still counts 4 hours: the time from midnight
    // to 04:00.
    EXPECT_TRUE(form.RegPerTable.FieldByName(QStringLiteral("Begin1")).IsNull());
    EXPECT_EQ(form.RegPerTable.FieldByName(QStringLiteral("Eind1")).AsTime(), at("04:00:00"));
    EXPECT_DOUBLE_EQ(form.RegPerTable.FieldByName(QStringLiteral("Normale Ure")).AsFloat(), 4);
    form.RegPerTable.Next();  // Sunday
    // A Sunday without times gets -1 normal hours, where a Saturday without times gets 0. The mark
    // matters later: hours worked on such a day go to Hoev5.
    EXPECT_DOUBLE_EQ(form.RegPerTable.FieldByName(QStringLiteral("Normale Ure")).AsFloat(), -1);

    // An end before the start gives the start only.
    setPeriod(3, QDate(2024, 3, 10), QDate(2024, 3, 1));
    dialogs().answer(ui::mrYes);
    form.BitBtn2Click();
    // The 31 rows of the first setup are gone, as a new setup replaces the old one.
    EXPECT_EQ(periodDays(), 1);
}

TEST_F(RegisterForm, APeriodMissingFromTheCalendarIsSaidAndNothingChanges)
{
    TRegisterForm form(nullptr, m_noHelp.path());
    setUpPeriod(form);
    // Moves the company to period 4 and leaves the calendar empty.
    setPeriod(4, QDate(2024, 4, 1), QDate(2024, 4, 30), false);
    dialogs().clear();
    // No answer is queued: the error must come in place of the question, not after it.
    form.BitBtn2Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("periode 4"))) << dialogs().last().text.toStdString();
    // The rows of the March setup must survive the failed attempt.
    EXPECT_EQ(periodDays(), 31);
}

TEST_F(RegisterForm, CreatingTheRegisterAsksTwiceAndReplacesOnlyThePaySheetsRows)
{
    addSheet(1, QStringLiteral("Adams"));
    addSheet(2, QStringLiteral("Botha"));
    // An old row of an employee who has a pay sheet, which the new register must replace.
    addRow(1, QDate(2024, 2, 1), {{"BV", 9.0}});
    addRow(9, QDate(2024, 2, 1), {{"BV", 9.0}});  // no pay sheet: kept
    TRegisterForm form(nullptr, m_noHelp.path());
    // Set after the form was opened. The setup must read the period at the click, otherwise it
    // would expand the 31 days of March and not these 3.
    setPeriod(3, QDate(2024, 3, 1), QDate(2024, 3, 3));
    setUpPeriod(form);
    const QStringList before = registerRows();
    // Two ways to stop: No to the first question, then Yes followed by closing the last warning.
    // Neither may change a row.
    dialogs().answer(ui::mrNo, kSkep);
    form.SkepButtonClick();
    dialogs().answer(ui::mrYes, kSkep).closeWindow(QStringLiteral("LAASTE WAARSKUWING. ") + kSkep);
    form.SkepButtonClick();
    EXPECT_EQ(registerRows(), before);

    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    form.SkepButtonClick();
    // Employee 9 keeps the February row, and that of employee 1 is gone. Each of the two pay
    // sheets gets three days: Friday with 9 hours and its times, Saturday with 0, Sunday with -1.
    EXPECT_EQ(registerRows(),
              (QStringList{"9|2024-02-01|||", "1|2024-03-01|9|07:00|12:00", "1|2024-03-02|0||", "1|2024-03-03|-1||",
                           "2|2024-03-01|9|07:00|12:00", "2|2024-03-02|0||", "2|2024-03-03|-1||"}));
    // The grid shows the rows of the pay sheet on show.
    fd().Table16->First();
    // 3 of the 7 rows: the grid follows the cursor of Table16 and leaves out the other employees.
    EXPECT_EQ(form.InleesTable.RecordCount(), 3);
}

TEST_F(RegisterForm, TheQuantityCarryOverSumsRoundsAndReplaces)
{
    // The old quantities show that the carry-over replaces and does not add. Botha has no register
    // rows, so those quantities must become 0.
    addSheet(1, QStringLiteral("Adams"), {{"Hoev1", 100.0}});
    addSheet(2, QStringLiteral("Botha"), {{"Hoev1", 100.0}, {"Hoev5", 3.0}});
    // 2.345 hours: 08:00:00 to 10:20:42, a normal day of 2.345 hours.
    addRow(1, QDate(2024, 3, 4), {{"Begin1", at("08:00:00")}, {"Eind1", at("10:20:42")}, {"Normale Ure", 2.345}});
    // Ten hours on a day without normal hours, and a night shift on a Sunday.
    addRow(1, QDate(2024, 3, 5), {{"Begin1", at("07:00:00")}, {"Eind1", at("17:00:00")}});
    // The end lies before the start, so the shift runs past midnight: 22:00 to 06:00 is 8 hours.
    addRow(1, QDate(2024, 3, 3), {{"Begin3", at("22:00:00")}, {"Eind3", at("06:00:00")}, {"Normale Ure", -1.0}});
    TRegisterForm form(nullptr, m_noHelp.path());
    form.Edit1->setText(QStringLiteral("9"));
    dialogs().clear();
    // Closing the question counts as a refusal, so the old 100 stays.
    dialogs().closeWindow(QStringLiteral("Dra hoeveelhede oor na betaalstate ?"));
    form.SpeedButton4Click();
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 100);

    dialogs().answer(ui::mrYes);
    form.SpeedButton4Click();
    // 2.345 is rounded to two decimals, with the half going up.
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 2.35);
    // A day without normal hours has nothing to fill first, so its 10 hours are overtime.
    EXPECT_DOUBLE_EQ(stored(1, "Hoev2").toDouble(), 10);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev3").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev5").toDouble(), 1);  // the Sunday's 8 hours: a double day
    // 2.35 + 10 + 8 = 20.35, so the Sunday counts here in hours, while Hoev5 holds 1.
    EXPECT_DOUBLE_EQ(stored(1, "UreGewerk").toDouble(), 20.35);
    for (const char *field : {"Hoev1", "Hoev2", "Hoev3", "Hoev5", "UreGewerk"}) {
        EXPECT_FALSE(stored(2, field).isNull()) << field;
        EXPECT_EQ(stored(2, field).toDouble(), 0) << field;
    }
    // The data module's table shows it without a refresh.
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 1));
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName(QStringLiteral("Hoev1")).AsFloat(), 2.35);
    // The grid row of that day shows its split.
    ASSERT_TRUE(form.InleesTable.Locate(QStringLiteral("Datum"), QDate(2024, 3, 5)));
    EXPECT_DOUBLE_EQ(form.InleesTable.FieldByName(QStringLiteral("Oortyd 1")).AsFloat(), 10);
    // A part of the split without hours is left empty in the grid row, not set to 0.
    EXPECT_TRUE(form.InleesTable.FieldByName(QStringLiteral("Oortyd0")).IsNull());
}

TEST_F(RegisterForm, TheLeaveCarryOverInDaysOrHours)
{
    addSheet(1, QStringLiteral("Adams"), {{"Opmerking", QStringLiteral("oud")}});
    addSheet(2, QStringLiteral("Botha"));
    addRow(1, QDate(2024, 3, 4), {{"Normale Ure", 9.0}, {"BV", 9.0}, {"Opmerking", QStringLiteral("vakansie")}});
    addRow(1, QDate(2024, 3, 5), {{"Normale Ure", 9.0}, {"BV", 9.0}});
    // Of the 9 normal hours 4.5 are SV leave and nothing was worked, so the other 4.5 count as
    // absent.
    addRow(1, QDate(2024, 3, 6), {{"Normale Ure", 9.0}, {"SV", 4.5}});  // 4.5 hours absent besides
    TRegisterForm form(nullptr, m_noHelp.path());
    form.Edit1->setText(QStringLiteral("9"));
    form.CheckBox1->setChecked(true);
    dialogs().clear();
    dialogs().answer(ui::mrYes, QStringLiteral("Sommeer verlof en dra oor na betaalstate ?"));
    form.SpeedButton3Click();
    // With the box ticked the hours are divided by the 9 in Edit1: BV is 18 / 9 = 2 days, and SV
    // and the absence are 4.5 / 9 = 0.5 each.
    EXPECT_DOUBLE_EQ(stored(1, "BV").toDouble(), 2);
    EXPECT_DOUBLE_EQ(stored(1, "SV").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(stored(1, "Afwesig").toDouble(), 0.5);
    // Each of the three rows adds a slash and its remark, also when the remark is empty. The old
    // text "oud" is replaced.
    EXPECT_EQ(stored(1, "Opmerking").toString(), QStringLiteral("/vakansie//"));
    EXPECT_EQ(stored(2, "Opmerking").toString(), QString());
    EXPECT_DOUBLE_EQ(stored(2, "BV").toDouble(), 0);

    // Unticked, the same rows are carried over in hours. BV becomes 18 and not 20, so a second run
    // does not add to the first.
    form.CheckBox1->setChecked(false);
    dialogs().answer(ui::mrYes);
    form.SpeedButton3Click();
    EXPECT_DOUBLE_EQ(stored(1, "BV").toDouble(), 18);
    EXPECT_DOUBLE_EQ(stored(1, "Afwesig").toDouble(), 4.5);
}

TEST_F(RegisterForm, ARefusedHoursPerDayWritesNothing)
{
    addSheet(1, QStringLiteral("Adams"), {{"BV", 1.0}, {"Hoev1", 5.0}});
    // With valid hours this row would change the pay sheet, so the unchanged values at the end
    // show that the refusal held.
    addRow(1, QDate(2024, 3, 4), {{"Normale Ure", 9.0}, {"BV", 18.0}});
    TRegisterForm form(nullptr, m_noHelp.path());
    for (const char *text : {"abc", "0", "-9"}) {
        form.Edit1->setText(QString::fromLatin1(text));
        dialogs().clear();
        // The question comes before the hours are checked, so a Yes must be waiting even though
        // the carry-over is refused.
        dialogs().answer(ui::mrYes);
        form.SpeedButton3Click();
        dialogs().answer(ui::mrYes);
        form.SpeedButton4Click();
        // Each handler asks first and then refuses, and nothing else is shown.
        EXPECT_EQ(dialogs().texts(), (QStringList{"Sommeer verlof en dra oor na betaalstate ?", kBadHours,
                                                  "Dra hoeveelhede oor na betaalstate ?", kBadHours}))
            << text;
    }
    EXPECT_DOUBLE_EQ(stored(1, "BV").toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 5);
}

TEST_F(RegisterForm, AFailureMidCarryOverLeavesEveryPaySheetAsItWas)
{
    addSheet(1, QStringLiteral("Adams"), {{"Hoev1", 5.0}, {"BV", 1.0}});
    addSheet(2, QStringLiteral("Botha"), {{"Hoev1", 6.0}, {"BV", 2.0}});
    // The same day has worked hours and leave, so both carry-overs have something to write to both
    // pay sheets.
    for (int number : {1, 2})
        addRow(number, QDate(2024, 3, 4),
               {{"Begin1", at("07:00:00")}, {"Eind1", at("17:00:00")}, {"Normale Ure", 9.0}, {"MV", 9.0}});
    TRegisterForm form(nullptr, m_noHelp.path());
    dialogs().clear();
    // The second pay sheet's post fails, in each carry-over; afterwards the
    // pay sheets' own rules run again and the cursor is moved on, which
    // would post an edit left behind.
    const auto failing = [&](void (TRegisterForm::*handler)()) {
        // The count runs on between uses, so the second carry-over would otherwise fail at its
        // first post and not show that a finished post is undone.
        m_posts = 0;
        failPaySheetPost(2);
        dialogs().answer(ui::mrYes);
        // The handler must let the error through to its caller, not swallow it.
        EXPECT_THROW((form.*handler)(), KovaldiError);
        fd().Table16->BeforePost = m_savedBeforePost;
        fd().Table16->CheckBrowseMode();
    };
    failing(&TRegisterForm::SpeedButton4Click);
    // The first pay sheet was already posted when the second failed. It still holds 5, not the 9
    // normal hours of its register row, so that post was undone.
    EXPECT_DOUBLE_EQ(stored(1, "Hoev1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(stored(2, "Hoev1").toDouble(), 6);
    failing(&TRegisterForm::SpeedButton3Click);
    EXPECT_DOUBLE_EQ(stored(1, "BV").toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(2, "BV").toDouble(), 2);
    // MV was never filled in, so it must be empty again, not 0.
    EXPECT_TRUE(stored(1, "MV").isNull());
    EXPECT_TRUE(stored(2, "MV").isNull());
    // The data module's cursor shows the stored values again.
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), 2));
    EXPECT_DOUBLE_EQ(fd().Table16->FieldByName(QStringLiteral("Hoev1")).AsFloat(), 6);
}

TEST_F(RegisterForm, TheLeaveResetAsksTwiceAndEmptiesOnlyTheRegistersLeave)
{
    // The pay sheet's own leave of 2 must outlast the reset, which works on the register.
    addSheet(1, QStringLiteral("Adams"), {{"BV", 2.0}});
    addRow(1, QDate(2024, 3, 4), {{"Normale Ure", 9.0}, {"BV", 9.0}, {"Opmerking", QStringLiteral("siek")}});
    addRow(7, QDate(2024, 3, 4), {{"SV", 9.0}});  // no pay sheet: kept
    TRegisterForm form(nullptr, m_noHelp.path());
    dialogs().clear();
    // The first click ends at the last warning with No, the second gets a Yes to both questions.
    dialogs()
        .answer(ui::mrYes, QStringLiteral("Maak verlof syfers skoon ?"))
        .answer(ui::mrNo, QStringLiteral("LAASTE WAARSKUWING. Maak verlof syfers skoon ?"));
    form.BitBtn3Click();
    dialogs().answer(ui::mrYes).answer(ui::mrYes);
    form.BitBtn3Click();
    // The first row is that of employee 1: leave and remark are emptied and the normal hours stay.
    // The next is that of employee 7, with its 9 hours of SV.
    withTable(QStringLiteral("RegInlees"), [](Table &t) {
        t.First();
        EXPECT_TRUE(t.FieldByName(QStringLiteral("BV")).IsNull());
        EXPECT_TRUE(t.FieldByName(QStringLiteral("Opmerking")).IsNull());
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("Normale Ure")).AsFloat(), 9);
        t.Next();
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("SV")).AsFloat(), 9);
    });
    EXPECT_DOUBLE_EQ(stored(1, "BV").toDouble(), 2);
}

TEST_F(RegisterForm, ThePaySheetMenuOpensTheForm)
{
    // SetUp closed the data module's tables, and the pay sheet form is made directly here, so the
    // test opens the tables first.
    for (Table *t :
         {fd().Tablemagt, fd().Table6, fd().Table16, fd().Table4, fd().Table12, fd().Table1, fd().TableOntslag})
        t->Open();
    bool opened = false;
    // Stands in for the user in both forms. Triggering the menu action shows the register form, so
    // this handler is entered a second time before trigger returns. That inner call notes the
    // parent and cancels the register form, after which the outer call clicks the pay sheet form's
    // button.
    payroll().onModal([&](ui::Form &shown) {
        if (auto *sheetForm = dynamic_cast<paysheet::TFormbstaat *>(&shown)) {
            sheetForm->findChild<QAction *>(QStringLiteral("Bywoning21"))->trigger();
            sheetForm->BitBtn1->click();
        } else if (auto *registerForm = dynamic_cast<TRegisterForm *>(&shown)) {
            // The register form must belong to the pay sheet form it was opened from, not merely
            // be shown.
            opened = registerForm->parentWidget()
                     && registerForm->parentWidget()->objectName() == QStringLiteral("Formbstaat");
            return int(ui::mrCancel);
        }
        return int(ui::mrNone);
    });
    {
        paysheet::TFormbstaat form;
        // Done before ShowModal, because the menu action is triggered while the form is being
        // shown.
        app::handOpenersTo(form);
        form.ShowModal();
    }
    EXPECT_TRUE(opened);
    dialogs().clear();  // the help file of the program folder may be missing
}

}  // namespace
}  // namespace kv::attendance::registers
