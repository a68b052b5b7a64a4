// The period close of the pay-sheet form: the end-date gate, the EMP dialog
// and its ways out, the last warning, the reset of every pay sheet after a
// posting, and the hand posting of the employer amounts from the period grid.

#include "BstateTestFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "data/login/AccessCode.h"
#include "data/login/PasswordHash.h"
#include "payrun/EmpDetail.h"
#include "payrun/WaarskuwingF.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ProgressForm.h"
#include "returns/emp201/UnitEMP.h"
#include "returns/emp201/UnitEMPPost.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

const QString kTooEarly = QStringLiteral(
    "Kovaldi will not allow you to update this period as the end date of the period has not been reached yet!");
const QString kProcessFirst = QStringLiteral("Please click on VERWERK/PROCESS first, then UPDATE the period.");
const QString kLastWarning = QStringLiteral("LAST WARNING");

class PeriodClose : public PaySheetForm {
protected:
    void SetUp() override
    {
        PaySheetForm::SetUp();
        m_programFolder = data::ProgramFolder;
        data::ProgramFolder = payroll().programFolder();
        data::PostingSucceeded = false;
        setCompany({{"EPerDatum", today()}, {"Belastingjaar", 2026}});
        addEmployee(1, QStringLiteral("Een"), {{"Aktief", "Aktief"}});
        addEmployee(2, QStringLiteral("Twee"), {{"Aktief", "Aktief"}});
        addSheet(1, QStringLiteral("Een"), {{"Opmerking", "Siek"}, {"Vas2", 0}, {"Hoev2", 5.0}});
        addSheet(2, QStringLiteral("Twee"), {{"Betaal", "Betaal nie"}});
        for (store::Table *t : {fd().Table6, fd().EMP_Detail}) {
            store::OpenFor open(*t);
            t->EmptyTable();
        }
        for (int n = 1; n <= 3; ++n)
            addPeriod(n, QDate(2025, n + 1, 1), 10.0 * n);
        QFile::remove(empDetailFile());
    }

    void TearDown() override
    {
        payroll().onModal({});
        data::ProgramFolder = m_programFolder;
        data::PostingSucceeded = false;
        PaySheetForm::TearDown();
    }

    static QString empDetailFile() { return payrun::empDetailPath(payroll().payrollFolder()); }
    static void writeTotals() { payrun::writeEmpDetail(empDetailFile(), {12.5, 240, 310}); }

    static void addPeriod(int number, const QDate &begin, double uif)
    {
        store::Table &calendar = *fd().Table6;
        store::OpenFor open(calendar);
        calendar.Append();
        calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(number);
        calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(begin);
        calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(begin.addMonths(1).addDays(-1));
        calendar.FieldByName(QStringLiteral("PayableUIF")).SetAsCurrency(uif);
        calendar.FieldByName(QStringLiteral("PayableSDL")).SetAsCurrency(1);
        calendar.FieldByName(QStringLiteral("PAYE")).SetAsCurrency(2);
        calendar.Post();
    }

    // What the forms shown on the way were asked to do.
    struct Route {
        std::function<void(returns::TFormEMP &)> emp;
        std::function<void(payrun::TWaarskuwingForm &)> warning;
        std::function<void(returns::TFormEMPPost &)> empPost;
        std::function<void(TFormbstaat &)> paySheet;
        QStringList shown;
    };

    // Every modal form is handed to the route by its kind; a form the
    // route does not expect is recorded and cancelled.
    static void follow(Route &route)
    {
        payroll().onModal([&route](ui::Form &form) {
            if (auto *emp = dynamic_cast<returns::TFormEMP *>(&form)) {
                route.shown << QStringLiteral("EMP");
                if (route.emp)
                    route.emp(*emp);
            } else if (auto *warning = dynamic_cast<payrun::TWaarskuwingForm *>(&form)) {
                route.shown << QStringLiteral("warning");
                if (route.warning)
                    route.warning(*warning);
            } else if (auto *sheet = dynamic_cast<TFormbstaat *>(&form); sheet && route.paySheet) {
                route.paySheet(*sheet);
            } else if (auto *post = dynamic_cast<returns::TFormEMPPost *>(&form)) {
                route.shown << QStringLiteral("EMP Post");
                if (route.empPost)
                    route.empPost(*post);
            } else {
                route.shown << form.objectName();
                return int(ui::mrCancel);
            }
            return int(ui::mrNone);
        });
    }

    static void okayWithMonth(returns::TFormEMP &emp)
    {
        emp.ComboBox1->setCurrentIndex(2);
        emp.BitBtn1->click();
    }

    static QVariant employeeField(int number, const QString &field)
    {
        store::Table staff(QStringLiteral("check"));
        staff.SetDatabaseName(payroll().payrollFolder());
        staff.SetTableName(QStringLiteral("AANSTEL"));
        staff.Open();
        const QVariant value = staff.Locate(QStringLiteral("Nommer"), number) ? staff.FieldByName(field).Value()
                                                                              : QVariant();
        staff.Close();
        return value;
    }

private:
    QString m_programFolder;
};

// Whole days decide: the end date itself passes at any time of day, the day
// before it does not, and an empty end date never stops the close. Each case
// runs up to the EMP dialog, which finds no processed totals.
TEST_F(PeriodClose, TheEndDateGate)
{
    const struct {
        const char *what;
        QVariant end;
        QString message;
    } cases[] = {
        {"ends today", today(), kProcessFirst},
        {"ends tomorrow", today().addDays(1), kTooEarly},
        {"no end date", QVariant(), kProcessFirst},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fd().closeAll();
        setCompany({{"EPerDatum", c.end}});
        dialogs().clear();
        Route route;
        follow(route);
        TFormbstaat form;
        form.Possluitperiodeaf1Click();
        EXPECT_EQ(dialogs().texts(), QStringList{c.message});
        if (c.message == kTooEarly) {
            EXPECT_EQ(dialogs().last().type, ui::mtInformation);
        }
        EXPECT_TRUE(route.shown.isEmpty());
        EXPECT_FALSE(data::PostingSucceeded);
    }
}

// The speed button, the button and both menu items run the one command.
TEST_F(PeriodClose, EveryControlOfTheCommandRunsIt)
{
    setCompany({{"EPerDatum", today().addDays(1)}});
    TFormbstaat form;
    auto action = [&form](const char *name) { return form.findChild<QAction *>(QString::fromLatin1(name)); };
    ASSERT_NE(action("Possluitperiodeaf1"), nullptr);
    ASSERT_NE(action("Updatecurrentperiod1"), nullptr);
    ASSERT_NE(form.SpeedButton61, nullptr);
    EXPECT_EQ(action("Possluitperiodeaf1")->text(), "Pos = sluit periode af");
    EXPECT_EQ(action("Updatecurrentperiod1")->text(), "Update current period");
    EXPECT_EQ(form.SpeedButton61->text(), "Update Period");
    EXPECT_EQ(form.BitBtn5->toolTip(), "This procedure takes you to the next period");
    const std::function<void()> triggers[] = {
        [&] { form.BitBtn5->click(); },
        [&] { form.SpeedButton61->click(); },
        [&] { action("Possluitperiodeaf1")->trigger(); },
        [&] { action("Updatecurrentperiod1")->trigger(); },
    };
    for (const auto &trigger : triggers) {
        dialogs().clear();
        trigger();
        EXPECT_EQ(dialogs().texts(), QStringList{kTooEarly});
    }
}

TEST_F(PeriodClose, WithoutProcessedTotalsNoDialogIsShownAndNothingPosted)
{
    Route route;
    follow(route);
    TFormbstaat form;
    form.Possluitperiodeaf1Click();
    EXPECT_EQ(dialogs().texts(), QStringList{kProcessFirst});
    EXPECT_TRUE(route.shown.isEmpty());
    EXPECT_FALSE(form.CDS_EMP->Active());
    EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "Siek");
}

// Cancel and the window's close box both stop the close before the warning.
TEST_F(PeriodClose, LeavingTheEmpDialogWithoutOkayStopsThePosting)
{
    writeTotals();
    const std::function<void(returns::TFormEMP &)> exits[] = {
        [](returns::TFormEMP &emp) {
            emp.ComboBox1->setCurrentIndex(1);
            emp.BitBtn2->click();
        },
        [](returns::TFormEMP &emp) {
            emp.ComboBox1->setCurrentIndex(1);
            emp.close();
        },
    };
    for (const auto &exit : exits) {
        Route route;
        route.emp = exit;
        follow(route);
        TFormbstaat form;
        form.Possluitperiodeaf1Click();
        EXPECT_EQ(route.shown, QStringList{"EMP"});
        EXPECT_FALSE(data::PostingSucceeded);
        EXPECT_FALSE(form.CDS_EMP->Active());
        EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "Siek");
    }
}

// "Okay" without a month keeps the dialog open; a cancelled warning leaves
// every pay sheet as it was and the form open.
TEST_F(PeriodClose, AMonthFirstThenACancelledWarningResetsNothing)
{
    writeTotals();
    Route route;
    route.emp = [](returns::TFormEMP &emp) {
        emp.ComboBox1->setCurrentIndex(-1);  // no month, as for a company record without an end date
        emp.BitBtn1->click();
        EXPECT_EQ(dialogs().texts(), QStringList{"Select a month first."});
        EXPECT_TRUE(emp.isVisible());
        okayWithMonth(emp);
    };
    route.warning = [](payrun::TWaarskuwingForm &warning) { warning.CancelButton->click(); };
    follow(route);
    TFormbstaat form;
    form.Possluitperiodeaf1Click();
    EXPECT_EQ(route.shown, (QStringList{"EMP", "warning"}));
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_TRUE(data::PaySheetOpen);
    EXPECT_FALSE(form.CDS_EMP->Active());
    EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "Siek");
    EXPECT_EQ(stored(2, QStringLiteral("Betaal")).toString(), "Betaal nie");
}

// A posting that the clerk declines at its last question resets nothing.
TEST_F(PeriodClose, ADeclinedPostingResetsNothing)
{
    writeTotals();
    Route route;
    route.emp = okayWithMonth;
    route.warning = [](payrun::TWaarskuwingForm &warning) {
        dialogs().answer(ui::mrNo, kLastWarning);
        warning.OKButton->click();
    };
    follow(route);
    TFormbstaat form;
    form.Possluitperiodeaf1Click();
    EXPECT_FALSE(data::PostingSucceeded);
    EXPECT_TRUE(data::PaySheetOpen);
    EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "Siek");
}

// The whole close through the forms: the EMP dialog's "Okay", the warning's
// "Gaan Voort", the posting, the reset of every pay sheet, and the form closes.
TEST_F(PeriodClose, TheFullCloseResetsEveryPaySheetAndClosesTheForm)
{
    writeTotals();
    addSheet(3, QStringLiteral("Drie"), {{"Betaal", "Betaal"}, {"LBS", "Geregistreer"}});
    addEmployee(3, QStringLiteral("Drie"), {{"Aktief", "Onaktief"}, {"LBS", "Ongeregistreer"}});
    Route route;
    route.emp = okayWithMonth;
    route.warning = [](payrun::TWaarskuwingForm &warning) {
        dialogs().answer(ui::mrYes, kLastWarning);
        warning.OKButton->click();
    };
    bool closed = false;
    route.paySheet = [&closed](TFormbstaat &shown) {
        shown.BitBtn5->click();
        closed = !data::PaySheetOpen;
    };
    follow(route);
    TFormbstaat form;
    form.ShowModal();
    EXPECT_TRUE(closed);
    EXPECT_EQ(route.shown, (QStringList{"EMP", "warning"}));
    EXPECT_TRUE(data::PostingSucceeded);
    EXPECT_FALSE(form.ProgressBar1->isVisible());
    EXPECT_FALSE(form.Label97->isVisible());
    EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "");
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("Hoev2")).toDouble(), 0.0);
    EXPECT_EQ(stored(2, QStringLiteral("Betaal")).toString(), "Betaal");
    EXPECT_EQ(stored(3, QStringLiteral("Betaal")).toString(), "Betaal nie");
    EXPECT_EQ(employeeField(3, QStringLiteral("LBS")).toString(), "Geregistreer");
}

// A reset that fails part-way is shown and undoes the whole close: the
// posting with it, so the period can be closed again once the fault is put
// right. The form stays open.
TEST_F(PeriodClose, AFailedResetUndoesThePostingAndLeavesTheFormOpen)
{
    writeTotals();
    Route route;
    route.emp = okayWithMonth;
    route.warning = [](payrun::TWaarskuwingForm &warning) {
        dialogs().answer(ui::mrYes, kLastWarning);
        warning.OKButton->click();
    };
    bool open = false;
    route.paySheet = [&open](TFormbstaat &shown) {
        store::Table &staff = *fd().Table12;
        const auto rule = staff.BeforePost;
        staff.BeforePost = [rule](store::DataSet &ds) {
            if (ds.FieldByName(QStringLiteral("Nommer")).AsInteger() == 2)
                kv::Abort();
            if (rule)
                rule(ds);
        };
        shown.BitBtn5->click();
        staff.BeforePost = rule;
        open = data::PaySheetOpen && shown.isVisible();
    };
    follow(route);
    TFormbstaat form;
    form.ShowModal();
    EXPECT_TRUE(open);
    EXPECT_FALSE(data::PostingSucceeded);
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().last().type, ui::mtError);
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("pay sheet 2"))) << dialogs().last().text.toStdString();
    EXPECT_EQ(stored(1, QStringLiteral("Opmerking")).toString(), "Siek");
    EXPECT_EQ(stored(2, QStringLiteral("Betaal")).toString(), "Betaal nie");
    // Nothing of the posting stays: no history, the calendar unmarked, the
    // processing totals still there for the next try.
    store::Table &history = *fd().Table21;
    store::OpenFor historyOpen(history);
    EXPECT_TRUE(history.IsEmpty());
    store::Table &calendar = *fd().Table6;
    store::OpenFor calendarOpen(calendar);
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        EXPECT_NE(calendar.FieldByName(QStringLiteral("Opdateer")).AsString(), "JA");
    EXPECT_TRUE(QFile::exists(empDetailFile()));
}

// The period grid is locked until "Redigeer", which unlocks only the two
// dates: the posted status "Opdateer" and the figures cannot be typed over
// at any level, and another setup page locks the dates again.
TEST_F(PeriodClose, RedigeerUnlocksOnlyThePeriodDatesOfTheGrid)
{
    data::UserLevel = 3;
    TFormbstaat form;
    ui::DBGrid &grid = *form.DBGrid8;
    QAbstractItemModel &model = *grid.model();
    const auto editable = [&](const char *field) {
        const int column = grid.dataSetModel()->columnOf(QString::fromLatin1(field));
        EXPECT_GE(column, 0) << field;
        return bool(model.flags(model.index(0, column)) & Qt::ItemIsEditable);
    };
    const char *fields[] = {"Periodenr", "Begindatum", "Einddatum", "Opdateer", "NrWkn", "PayableUIF", "PAYE"};
    for (const char *field : fields)
        EXPECT_FALSE(editable(field)) << "before Redigeer: " << field;

    form.BitBtn36Click();
    for (const char *field : fields)
        EXPECT_EQ(editable(field), QByteArray(field).endsWith("datum")) << "after Redigeer: " << field;
    const int status = grid.dataSetModel()->columnOf(QStringLiteral("Opdateer"));
    EXPECT_FALSE(model.setData(model.index(0, status), QStringLiteral("JA")));
    grid.setCurrentIndex(model.index(0, status));
    QTest::keyClicks(&grid, "JA");
    const int begin = grid.dataSetModel()->columnOf(QStringLiteral("Begindatum"));
    EXPECT_EQ(model.index(0, begin).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(model.setData(model.index(0, begin), QStringLiteral("2025/02/03")));
    store::Table &calendar = *fd().Table6;
    calendar.Post();
    EXPECT_EQ(calendar.FieldByName(QStringLiteral("Begindatum")).AsDate(), QDate(2025, 2, 3));
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        EXPECT_NE(calendar.FieldByName(QStringLiteral("Opdateer")).AsString(), QStringLiteral("JA"));

    form.PageControl4Change();
    for (const char *field : fields)
        EXPECT_FALSE(editable(field)) << "after a page change: " << field;
    EXPECT_FALSE(model.index(0, begin).data(Qt::BackgroundRole).isValid());
}

// "Wysig syfers reeds gepos" unlocks every column of the period grid, the
// period number and the posted totals among them, after the access code;
// a wrong code leaves it locked, and another setup page locks it again.
TEST_F(PeriodClose, EditingPostedFiguresUnlocksTheWholeGridAfterTheAccessCode)
{
    data::setHashIterationsForTests(1000);
    data::setAccessCode(QStringLiteral("2468"));
    data::UserLevel = 3;
    TFormbstaat form;
    ui::DBGrid &grid = *form.DBGrid8;
    QAbstractItemModel &model = *grid.model();
    const auto editableColumns = [&] {
        int editable = 0;
        for (int column = 0; column < model.columnCount(); ++column)
            editable += bool(model.flags(model.index(0, column)) & Qt::ItemIsEditable);
        return editable;
    };
    QAction *item = form.findChild<QAction *>(QStringLiteral("Wysigsyfersreedsgepos1"));
    ASSERT_NE(item, nullptr);
    int asked = 0;
    const auto typeCode = [&](const QString &code) {
        payroll().onModal([&asked, code](ui::Form &box) {
            ++asked;
            EXPECT_EQ(box.Caption(), QStringLiteral("Authorization Code to edit values of Period table"));
            box.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(code);
            box.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return int(ui::mrNone);
        });
    };

    typeCode(QStringLiteral("1357"));
    item->trigger();
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Invalid code!"));
    EXPECT_TRUE(grid.ReadOnly());
    EXPECT_EQ(editableColumns(), 0);

    for (int time = 1; time <= 2; ++time) {  // asked each time, unlocked both times
        typeCode(QStringLiteral("2468"));
        item->trigger();
        EXPECT_FALSE(grid.ReadOnly());
        EXPECT_EQ(editableColumns(), 12);
    }
    EXPECT_EQ(asked, 3);
    const int paye = grid.dataSetModel()->columnOf(QStringLiteral("PAYE"));
    EXPECT_EQ(model.index(0, paye).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(model.setData(model.index(0, paye), QStringLiteral("1234.5")));
    fd().Table6->Post();
    EXPECT_DOUBLE_EQ(fd().Table6->FieldByName(QStringLiteral("PAYE")).AsFloat(), 1234.5);

    form.PageControl4Change();
    EXPECT_TRUE(grid.ReadOnly());
    EXPECT_EQ(editableColumns(), 0);
    data::setAccessCode(QString());
}

// "EMP Post" on the period grid posts the rows selected there, in the
// grid's order.
TEST_F(PeriodClose, EmpPostTakesTheSelectedPeriodsOfTheGrid)
{
    TFormbstaat form;
    ui::DBGrid &grid = *form.DBGrid8;
    ASSERT_EQ(grid.model()->rowCount(), 3);
    for (int row : {2, 0})
        grid.selectionModel()->select(grid.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(form.selectedPeriods(), (QList<int>{1, 3}));

    Route route;
    route.empPost = [](returns::TFormEMPPost &post) {
        post.ComboBox1->setCurrentIndex(0);
        post.SpeedButton2->click();
    };
    follow(route);
    QAction *item = form.findChild<QAction *>(QStringLiteral("PostToEMP1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "EMP Post");
    item->trigger();
    EXPECT_EQ(route.shown, QStringList{"EMP Post"});
    EXPECT_EQ(dialogs().texts(), QStringList{"Done"});

    store::Table rows(QStringLiteral("check"));
    rows.SetDatabaseName(payroll().programFolder());
    rows.SetTableName(QStringLiteral("EMP_Detail"));
    rows.SetIndexFieldNames(QStringLiteral("Inc"));
    rows.Open();
    QStringList got;
    for (rows.First(); !rows.Eof(); rows.Next())
        got << rows.FieldByName(QStringLiteral("Code")).AsString() + QLatin1Char(' ')
                   + rows.FieldByName(QStringLiteral("BPer")).AsString() + QLatin1Char(' ')
                   + rows.FieldByName(QStringLiteral("Amount")).AsString();
    rows.Close();
    EXPECT_EQ(got, (QStringList{"UIF 1 10", "SDL 1 1", "PAYE 1 2", "UIF 3 30", "SDL 3 1", "PAYE 3 2"}));
}

}  // namespace
}  // namespace kv::paysheet::test
