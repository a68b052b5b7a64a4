// The leave page: the leave entered on the listed pay sheets, or their
// opening balances, posted into the leave file and emptied, with the move
// of sick days into a linked earning slot.

#include "FastEntryFixture.h"

#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kv::fastentry::test {
namespace {

// One row of the leave file. The amounts are variants because an empty field and a stored zero
// mean different things: posting leave writes zeros for kinds not taken and leaves the increment
// empty, while posting an opening balance leaves the leave kinds empty.
struct LeaveRow {
    int number = 0;
    QDate begin, end;
    QVariant increment, paid, unpaid, sick, compassionate, absent;
    QString reason;
};

// Posts leave from four pay sheets and compares the leave file with what stays on the sheets. A
// test goes through post, which filters, sets the options, answers the question and presses the
// button; leaveFile and entries then read the stored results once the form is closed. A pay sheet
// may be listed but not paid, or paid but without leave, and each case has its own rule for
// posting and for emptying.
class SpoedLeave : public FastEntry {
protected:
    // Each person stands for one case: 1 has leave, a remark and a balance; 2 has only a remark
    // and a negative balance; 3 has leave but is marked "Betaal nie"; 4 has an absence and belongs
    // to Span B, outside the usual filter. The apostrophe in the remark of 2 tests text that needs
    // quoting.
    void SetUp() override
    {
        FastEntry::SetUp();
        const Values spanA{{"Werkspan", "Span A"}};
        addPerson(1, QStringLiteral("Een"),
                  {{"Werkspan", "Span A"}, {"BV", 2.0}, {"SV", 1.0}, {"Opmerking", "Vakansie"}, {"Verlofink", 1.25}},
                  spanA);
        addPerson(2, QStringLiteral("Twee"), {{"Werkspan", "Span A"}, {"Opmerking", "net 'n nota"}, {"Verlofink", -3.0}},
                  spanA);
        addPerson(3, QStringLiteral("Drie"),
                  {{"Werkspan", "Span A"}, {"Betaal", "Betaal nie"}, {"MV", 1.0}, {"Verlofink", 4.0}}, spanA);
        addPerson(4, QStringLiteral("Vier"), {{"Werkspan", "Span B"}, {"Afwesig", 1.0}, {"Verlofink", 2.0}});
    }

    // Reads the leave file through a table object of its own, so the result shows what was stored
    // and not what the form's tables hold in memory. Rows come in the order of the number index,
    // which lets tests address them by position.
    static QList<LeaveRow> leaveFile()
    {
        store::Table leave(QStringLiteral("check"));
        leave.SetDatabaseName(payroll().payrollFolder());
        leave.SetTableName(QStringLiteral("LEAVE"));
        leave.SetIndexName(QStringLiteral("Numeries"));
        leave.Open();
        QList<LeaveRow> rows;
        const auto value = [&](const char *field) { return leave.FieldByName(QString::fromLatin1(field)).Value(); };
        // The values fill LeaveRow by position, so their order must follow its fields. The absence
        // is called ASV here but Afwesig on the pay sheet.
        for (leave.First(); !leave.Eof(); leave.Next())
            rows << LeaveRow{leave.FieldByName(QStringLiteral("KlokNr")).AsInteger(),
                             leave.FieldByName(QStringLiteral("BDatum")).AsDate(),
                             leave.FieldByName(QStringLiteral("EDatum")).AsDate(),
                             value("Inkrement"), value("BV"), value("OV"), value("SV"), value("MV"), value("ASV"),
                             leave.FieldByName(QStringLiteral("VerlofRede")).AsString()};
        leave.Close();
        return rows;
    }

    // Posts from the leave page with the filter on "Span A" when asked.
    void post(bool spanA, const std::function<void(TSpoedForm &)> &choose, const QString &question, int answer = ui::mrYes)
    {
        showSpoed(kLeave, [&](TSpoedForm &form) {
            if (spanA) {
                form.ComboBox4->addItem(QStringLiteral("Span A"));
                form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("Span A")));
                form.CheckBox1->setChecked(true);
            }
            choose(form);
            // The answer is prepared before the click, because the question comes up while the
            // click is still being handled. Naming the question ties the answer to the expected
            // wording.
            dialogs().answer(answer, question);
            form.Button3->click();
        });
    }

    // Gives one text for each pay sheet in number order, with an empty text for an empty field, so
    // position 0 is pay sheet 1 and position 3 is pay sheet 4.
    static QStringList entries(const char *field)
    {
        return storedColumn(QString::fromLatin1(field));
    }
};

TEST_F(SpoedLeave, LeaveValuesArePostedForPaidPaySheetsAndEmptiedOnEveryListedOne)
{
    post(true, [](TSpoedForm &) {}, QStringLiteral("Post values to Leave File with Pay Period dates?"));
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Done"));
    const QList<LeaveRow> rows = leaveFile();
    ASSERT_EQ(rows.size(), 1);  // 2 has a remark only, 3 is not paid, 4 is not listed
    const LeaveRow &row = rows[0];
    EXPECT_EQ(row.number, 1);
    EXPECT_EQ(row.begin, QDate(2025, 3, 1));
    EXPECT_EQ(row.end, QDate(2025, 3, 31));
    EXPECT_EQ(row.paid.toDouble(), 2);
    EXPECT_EQ(row.sick.toDouble(), 1);
    EXPECT_EQ(row.unpaid, QVariant(0.0));  // zeros for the kinds not taken
    EXPECT_EQ(row.absent, QVariant(0.0));
    EXPECT_TRUE(row.increment.isNull());
    EXPECT_EQ(row.reason, QStringLiteral("Vakansie"));
    // Emptying goes by the list and not by what was posted: the MV of unpaid pay sheet 3 and the
    // balances of all three are cleared although no leave row holds them.
    for (const char *field : {"BV", "SV", "MV", "Opmerking", "Verlofink", "Afwesig"})
        EXPECT_EQ(entries(field).mid(0, 3), (QStringList{"", "", ""})) << field;
    EXPECT_EQ(entries("Afwesig")[3], QStringLiteral("1"));  // outside the filter: neither posted nor emptied
    EXPECT_EQ(entries("Verlofink")[3], QStringLiteral("2"));
}

TEST_F(SpoedLeave, OpeningBalancesArePostedWithTheirOwnDatesAndUntickThePayFilter)
{
    post(false,
         [](TSpoedForm &form) {
             // Which pay sheets are posted and what is posted are set separately: the pay filter
             // leaves out 3, and the opening balance mode swaps the leave columns of the grid for
             // Verlofink under a new title.
             form.ComboBox3->setCurrentIndex(0);
             form.CheckBox5->setChecked(true);
             form.CheckBox6->setChecked(true);
             EXPECT_FALSE(form.DBGrid2->isColumnHidden(form.DBGrid2->dataSetModel()->columnOf(QStringLiteral("Verlofink"))));
             EXPECT_TRUE(form.DBGrid2->isColumnHidden(form.DBGrid2->dataSetModel()->columnOf(QStringLiteral("BV"))));
             EXPECT_EQ(form.DBGrid2->Column(QStringLiteral("Verlofink")).title, QStringLiteral("Opening Balance"));
             form.CheckBox7->setChecked(true);
             EXPECT_TRUE(form.DateTimePicker2->isVisibleTo(&form));
             // The date box appears with its option and starts at today. Both dates are then
             // changed, so the rows cannot pass with today's date or with the pay period's.
             EXPECT_EQ(form.DateTimePicker2->date(), today());
             form.DateTimePicker2->setDate(QDate(2025, 1, 1));
             form.DateTimePicker3->setDate(QDate(2025, 1, 31));
         },
         QStringLiteral("Post opening balances with coustom dates?"));
    const QList<LeaveRow> rows = leaveFile();
    // With the pay filter on, 1, 2 and 4 are listed with 1.25, -3 and 2. The test for a balance is
    // "not 0", not "above 0", or the row of 2 would be lost.
    ASSERT_EQ(rows.size(), 3);  // the paid pay sheets whose increment is not 0
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].increment.toDouble(), 1.25);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].increment.toDouble(), -3);  // a negative balance too
    EXPECT_EQ(rows[2].number, 4);
    for (const LeaveRow &row : rows) {
        EXPECT_EQ(row.reason, QStringLiteral("Opening Balance"));
        EXPECT_EQ(row.begin, QDate(2025, 1, 1));
        EXPECT_EQ(row.end, QDate(2025, 1, 31));
        EXPECT_TRUE(row.paid.isNull() && row.sick.isNull() && row.absent.isNull());
    }
    // The pay filter is off again, so pay sheet 3 is listed and was not cleared.
    EXPECT_EQ(entries("Verlofink"), (QStringList{"", "", "4", ""}));
    // The BV of 1 goes without reaching the leave file, as the rows hold balances only. Pay sheet
    // 3 was not listed while posting ran, so it keeps both its balance and its MV.
    EXPECT_EQ(entries("BV"), (QStringList{"", "", "", ""}));  // leave values are emptied unposted
    EXPECT_EQ(entries("MV"), (QStringList{"", "", "1", ""}));
}

TEST_F(SpoedLeave, NoToTheQuestionChangesNothing)
{
    post(true, [](TSpoedForm &) {}, QStringLiteral("Post values to Leave File with Pay Period dates?"), ui::mrNo);
    EXPECT_TRUE(leaveFile().isEmpty());
    // The BV of 1 is still 2, so emptying waits for the answer just as posting does.
    EXPECT_EQ(entries("BV"), (QStringList{"2", "", "", ""}));
}

// The sick days move from the basic slot into the linked slot: in days at
// a daily rate, or in hours at an hourly rate ("1.0" is not "1").
TEST_F(SpoedLeave, SickDaysMoveIntoTheLinkedSlot)
{
    // Every case starts with 2 sick days, a rate of 50, 100 in the basic slot, 3 in slot 5 and 9
    // hours a day. In hours slot 5 gets 2 x 9 = 18, or 3 + 18 = 21 when added. In days it gets 2
    // at 50 x 9 = 450. The basic slot loses 2 x factor: 100 - 18 = 82, or 98 with factor 1. Only
    // the exact text "1" divides the rate by the hours per day, 50 / 9 = 5.5556.
    const struct {
        const char *name;
        const char *omskakel;
        const char *factor;
        bool replace;
        double hoev5, tarief5, hoev1;
    } cases[] = {
        {"hours, factor 9, replace", "0", "9", true, 18, 50, 82},
        {"hours, factor 1", "0", "1", true, 18, 5.5556, 98},
        {"hours, factor 1.0", "0", "1.0", true, 18, 50, 98},
        {"days, factor 9", "1", "9", true, 2, 450, 82},
        {"hours, factor 9, added", "0", "9", false, 21, 50, 82},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs untouched pay sheets, since the one before has emptied and adjusted
        // them. The test framework also runs SetUp before this body and TearDown after it, so both
        // have to bear being called again.
        SetUp();
        {
            store::Table &sheets = *fd().Table16;
            store::OpenFor open(sheets);
            ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 1));
            sheets.Edit();
            for (const auto &[field, value] : {std::pair{"SV", 2.0}, std::pair{"Tarief1", 50.0},
                                               std::pair{"Hoev1", 100.0}, std::pair{"Hoev5", 3.0}})
                sheets.FieldByName(QString::fromLatin1(field)).SetAsFloat(value);
            sheets.Post();
        }
        // The settings are written after SetUp and before the form opens, because the form reads
        // them when it is shown.
        writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"),
                     QString::fromLatin1(c.omskakel));
        writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"),
                     QStringLiteral("9"));
        writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"),
                     QString::fromLatin1(c.factor));
        post(true,
             [&](TSpoedForm &form) {
                 form.CheckBox8->setChecked(true);
                 form.ComboBox7->setCurrentIndex(1);  // slot 5
                 (c.replace ? form.ReplaceOld : form.AddToOld)->setChecked(true);
             },
             QStringLiteral("Post values to Leave File with Pay Period dates?"));
        EXPECT_EQ(stored(1, QStringLiteral("Hoev5")).toDouble(), c.hoev5);
        EXPECT_EQ(stored(1, QStringLiteral("Tarief5")).toDouble(), c.tarief5);
        EXPECT_EQ(stored(1, QStringLiteral("Hoev1")).toDouble(), c.hoev1);
        // The sick days leave the pay sheet as in any posting, and the leave file still gets its
        // row: moving them into a slot is an addition to posting, not a replacement for it.
        EXPECT_EQ(stored(1, QStringLiteral("SV")), QVariant());
        EXPECT_EQ(leaveFile().size(), 1);
        TearDown();
    }
}

// A pay sheet that cannot take its adjustment (a rate beyond the currency
// type) stops the run: no leave row stays, no pay sheet is emptied.
TEST_F(SpoedLeave, AFailureOnTheWayPostsNothingAndEmptiesNothing)
{
    {
        store::Table &sheets = *fd().Table16;
        store::OpenFor open(sheets);
        ASSERT_TRUE(sheets.Locate(QStringLiteral("Nommer"), 2));
        sheets.Edit();
        sheets.FieldByName(QStringLiteral("SV")).SetAsFloat(1);
        // The stored rate itself is accepted by the table here; it is the adjustment worked out
        // from it for the linked slot that cannot be held. The failure therefore comes in the
        // middle of posting and not while the data is set up.
        sheets.FieldByName(QStringLiteral("Tarief1")).SetAsFloat(2e14);
        sheets.Post();
    }
    post(true,
         [](TSpoedForm &form) {
             form.CheckBox8->setChecked(true);
             form.ComboBox7->setCurrentIndex(0);
         },
         QStringLiteral("Post values to Leave File with Pay Period dates?"));
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_FALSE(dialogs().texts().contains(QStringLiteral("Done")));
    EXPECT_TRUE(leaveFile().isEmpty());
    // Pay sheet 1 comes before 2 and has a sick day of its own, so work on it could already be
    // done when 2 fails. Its BV, SV and empty Hoev4 show that such work is undone too.
    EXPECT_EQ(entries("BV"), (QStringList{"2", "", "", ""}));
    EXPECT_EQ(entries("SV"), (QStringList{"1", "1", "", ""}));
    EXPECT_EQ(entries("Hoev4"), (QStringList{"", "", "", ""}));
    // The shared table must not be left in edit state, or a half-made change could be stored later
    // by an unrelated step.
    EXPECT_EQ(fd().Table16->State(), store::DataSetState::Browse);
}

// A factor or hours per day that is no number above 0 is refused before
// anything is written; without a linked slot no pay sheet's slots change.
TEST_F(SpoedLeave, TheFactorAndHoursPerDayAreCheckedFirst)
{
    // One case for text that is no number, one for zero and one for an empty setting. Nothing is
    // changed in a refused run, so the cases can share the same pay sheets.
    const struct {
        const char *factor;
        const char *hoursPerDay;
        const char *message;
    } cases[] = {
        {"nege", "9", "The factor \"nege\" is not a number above 0. Nothing was posted."},
        {"9", "0", "The hours per day (VERWERK.INI [REGISTER] UREPERDAG) \"0\" is not a number above 0."},
        {"9", "", "The hours per day (VERWERK.INI [REGISTER] UREPERDAG) \"\" is not a number above 0."},
    };
    for (const auto &c : cases) {
        writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("RESET"), QStringLiteral("DEELTAL"),
                     QString::fromLatin1(c.factor));
        writeSetting(QStringLiteral("VERWERK.INI"), QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"),
                     QString::fromLatin1(c.hoursPerDay));
        showSpoed(kLeave, [&](TSpoedForm &form) {
            form.CheckBox8->setChecked(true);
            form.ComboBox7->setCurrentIndex(0);
            // No answer is prepared, because the refusal comes before the question is asked.
            form.Button3->click();
            EXPECT_TRUE(dialogs().last().text.startsWith(QString::fromUtf8(c.message))) << dialogs().last().text.toStdString();
        });
        EXPECT_TRUE(leaveFile().isEmpty()) << c.factor;
        EXPECT_EQ(entries("BV"), (QStringList{"2", "", "", ""}));
    }
    showSpoed(kLeave, [&](TSpoedForm &form) {
        form.CheckBox8->setChecked(true);
        // Closing the form in the loop stored position 0, so the choice has to be taken away
        // explicitly. The hours per day are still empty from the last case, yet posting goes
        // through: they are checked only when a slot is linked.
        form.ComboBox7->setCurrentIndex(-1);
        dialogs().answer(ui::mrYes);
        form.Button3->click();
    });
    // Pay sheet 2 has only a remark and 3 is not paid, so neither gives a row.
    EXPECT_EQ(leaveFile().size(), 2);  // 1 and 4, unfiltered now
    EXPECT_EQ(entries("Hoev4"), (QStringList{"", "", "", ""}));
}

}  // namespace
}  // namespace kv::fastentry::test
