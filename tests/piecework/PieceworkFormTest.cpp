// The piecework form through its handlers: a bundle made on the new-bundle
// panel, a number in use refused with the panel left open, leaving the list
// with the panel open, posting with its two questions, the scale lists and
// the page headings, and the labour-cost reports of posted bundles.

#include "piecework/LabourCost.h"
#include "piecework/TallySheet.h"
#include "piecework/UnitPiecework.h"

#include "PieceworkFixture.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

namespace kv::piecework {
namespace {

class PieceworkForm : public test::PieceworkTest {
protected:
    PieceworkForm()
    {
        addRow(*fd().Table4, {{"Werkspan", "A"}});
        addRow(*fd().Table4, {{"Werkspan", "B"}});
        addRow(*fd().TableCostingAccounts, {{"CostingAccount", "Orchard"}});
        addRow(*fd().TableCostingAccounts, {{"CostingAccount", "orchard"}});
        addRow(*fd().TableCostingAccounts, {{"CostingAccount", "Shed"}});
        addActivity("Apples", 3, 2, {{"SlidingScale", 1}, {"HighQty", 20}, {"LowQty", 10}});
        addActivity("Packing", 4, 1);
        addWorker(7);
        addWorker(8);
        store::Table &calendar = *fd().Table6;
        while (!calendar.IsEmpty()) {
            calendar.First();
            calendar.Delete();
        }
        for (int n = 1; n <= 5; ++n)
            addRow(calendar, {{"Periodenr", n}, {"Begindatum", QDate(2026, n, 1)}, {"Einddatum", QDate(2026, n, 28)}});
        form = std::make_unique<TFormPiecework>();
        form->show();
    }
    ~PieceworkForm() override { form.reset(); }

    // The clerk picks an entry of a lookup box.
    static void choose(ui::DBLookupComboBox *box, const QString &key)
    {
        box->SetKeyValue(key);
        Q_EMIT box->activated(box->currentIndex());
    }

    // Fills the new-bundle panel as the clerk does.
    void fillPanel(const QString &number, const QString &activity)
    {
        form->BitBtn2Click();
        form->Edit1->setText(number);
        choose(form->DBLookupComboBox1, QStringLiteral("A"));
        choose(form->DBLookupComboBox2, activity);
        choose(form->DBLookupComboBox3, QStringLiteral("Orchard"));
        form->ComboBox1->setCurrentIndex(0);
    }

    // The text a grid shows in the row's cell of the field.
    static QString shown(ui::DBGrid *grid, int row, const QString &field)
    {
        const QList<ui::GridColumn> columns = grid->dataSetModel()->columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].fieldName == field)
                return grid->model()->index(row, c).data().toString();
        return QStringLiteral("<no column %1>").arg(field);
    }

    std::unique_ptr<TFormPiecework> form;
};

TEST_F(PieceworkForm, ABundleMadeOnThePanel)
{
    EXPECT_EQ(form->Label1->text(), "Bundle List");
    EXPECT_EQ(form->windowTitle(), "Piecework and Costing");
    fillPanel(QString(), "Apples");
    EXPECT_FALSE(form->Panel9->isHidden());
    EXPECT_EQ(form->Edit1->text(), "");
    form->Edit1->setText(QStringLiteral("1"));
    EXPECT_EQ(form->Edit2->text(), "3");
    EXPECT_EQ(form->ComboBox2->currentIndex(), 1);  // the activity's scale
    form->BitBtn7Click();
    EXPECT_TRUE(form->Panel9->isHidden());
    EXPECT_EQ(bundleValue(1, "Workgroup").toString(), "A");
    EXPECT_EQ(bundleValue(1, "SlidingScale").toInt(), 1);
    EXPECT_EQ(bundleValue(1, "SS_UpperLimit").toDouble(), 20);
    EXPECT_EQ(fd().TablePWDetail->RecordCount(), 2);

    // The same number again: refused, the panel stays for another number.
    fillPanel(QStringLiteral("1"), "Packing");
    EXPECT_EQ(form->Edit1->text(), "1");
    form->BitBtn7Click();
    EXPECT_EQ(dialogs().last().text, "Bundle number 1 is already in use. Give the bundle another number.");
    EXPECT_FALSE(form->Panel9->isHidden());
    form->Edit1->setText(QStringLiteral("2"));
    form->BitBtn7Click();
    EXPECT_TRUE(form->Panel9->isHidden());
    EXPECT_EQ(bundleValue(2, "Activity").toString(), "Packing");
}

TEST_F(PieceworkForm, LeavingTheListCancelsTheNewBundle)
{
    fillPanel(QStringLiteral("1"), "Apples");
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    EXPECT_TRUE(form->Panel9->isHidden());
    EXPECT_EQ(fd().TablePWMain->State(), store::DataSetState::Browse);
    EXPECT_EQ(fd().TablePWMain->RecordCount(), 0);
    EXPECT_EQ(form->Label1->text(), "Bundle");
}

TEST_F(PieceworkForm, TheScaleListsShowTheBundlesScale)
{
    addBundle(1, "Apples", {{7, 10, 2, 20, 8}});
    struct Case {
        QVariant scale;
        int shown;
    } const cases[] = {{4, 4}, {QVariant(), 0}, {-1, -1}, {9, -1}};
    for (const Case &c : cases) {
        fd().TablePWMain->Edit();
        fd().TablePWMain->FieldByName("SlidingScale").SetValue(c.scale);
        fd().TablePWMain->Post();
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        form->PageControl2->setCurrentWidget(form->TabSheet4);
        EXPECT_EQ(form->ComboBox3->currentIndex(), c.shown) << c.scale.toInt();
        form->PageControl2->setCurrentWidget(form->TabSheet3);
        EXPECT_EQ(form->ComboBox12->currentIndex(), c.shown) << c.scale.toInt();
        form->PageControl1->setCurrentWidget(form->TabSheet1);
    }
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->PageControl2->setCurrentWidget(form->TabSheet3);
    EXPECT_EQ(form->ComboBox12->currentText(), "");
    EXPECT_EQ(form->LabelBundleNo->text(), "1");
    EXPECT_EQ(form->LabelActivity->text(), "Apples");
    EXPECT_TRUE(form->BitBtn4->isEnabled());

    // Leaving the bundle with the dividing panel open divides nothing.
    form->BitBtn4Click();
    form->Edit4->setText(QStringLiteral("100"));
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    EXPECT_TRUE(form->Panel10->isHidden());
    EXPECT_EQ(fd().TablePWDetail->FieldByName("Qty").AsFloat(), 10);
}

TEST_F(PieceworkForm, PostingAsksTwiceAndSaysSo)
{
    addBundle(1, "Packing", {{7, 10, 1.5, 15, 8}});
    dialogs().answer(ui::mrNo, "Post all bundles for the current Pay Period?");
    form->BitBtn25Click();
    EXPECT_FALSE(bundleValue(1, "Posted").toBool());
    dialogs().answer(ui::mrYes).answer(ui::mrYes, "Last Warning.");
    form->BitBtn25Click();
    EXPECT_EQ(dialogs().last().text, "Posted to the paysheets.");
    EXPECT_TRUE(bundleValue(1, "Posted").toBool());
    EXPECT_EQ(sheetValue(7, "Hoev4").toDouble(), 10);
    EXPECT_EQ(sheetValue(7, "Tarief4").toDouble(), 1.5);

    // A posted bundle is locked in the spreadsheet.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    EXPECT_FALSE(form->BitBtn4->isEnabled());
    EXPECT_TRUE(form->DBGrid2->ReadOnly());
}

TEST_F(PieceworkForm, AmountsShowTheirCents)
{
    addBundle(1, "Packing", {{7, 10, 1.5, 15, 8}});
    fd().TablePWMain->Edit();
    setAll(*fd().TablePWMain, {{"Cost", 15}, {"AvgTariff", 1.5}});
    fd().TablePWMain->Post();
    EXPECT_EQ(shown(form->DBGrid1, 0, "Cost"), "15.00");
    EXPECT_EQ(shown(form->DBGrid1, 0, "AvgTariff"), "1.50");
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->PageControl2->setCurrentWidget(form->TabSheet3);
    EXPECT_EQ(shown(form->DBGrid2, 0, "Tariff"), "1.50");
    EXPECT_EQ(shown(form->DBGrid2, 0, "AdjTariff"), "1.50");
    EXPECT_EQ(shown(form->DBGrid2, 0, "SubTot"), "15.00");
}

TEST_F(PieceworkForm, TheReportPagesSumThePostedBundles)
{
    addBundle(1, "Apples", {{7, 10, 2, 20, 4}, {8, 5, 2, 10, 3}}, 3, true);
    addBundle(2, "Packing", {{7, 2, 1, 2, 0}}, 3, true);
    addBundle(3, "Apples", {{7, 99, 1, 99, 9}}, 3, false);  // not posted
    addBundle(4, "Apples", {{7, 50, 1, 50, 9}}, 5, true);   // outside the periods
    store::Table &b = *fd().TablePWMain;
    for (int no : {1, 2, 3, 4}) {
        ASSERT_TRUE(b.Locate("No", no));
        b.Edit();
        setAll(b, {{"CostingAccount", no == 2 ? "Shed" : "Orchard"},
                   {"Cost", no == 1   ? 30.0
                            : no == 2 ? 2.0
                                      : 99.0},
                   {"TotQty", no == 1 ? 15.0 : 2.0}});
        b.Post();
    }
    form->PageControl1->setCurrentWidget(form->TabSheet5);
    EXPECT_EQ(form->Label10->text(), "Costing Account Report");
    form->BitBtn19Click();
    EXPECT_EQ(dialogs().last().text,
              "Please select the From Period and To Period before clicking the Create Report button.");
    form->ComboBox4->setCurrentIndex(form->ComboBox4->findText("1"));
    form->ComboBox5->setCurrentIndex(form->ComboBox5->findText("3"));
    EXPECT_EQ(form->ComboBox10->currentText(), "1");  // the lists keep in step
    EXPECT_EQ(form->ComboBox9->currentText(), "3");
    form->BitBtn19Click();
    store::DataSet &accounts = *form->DBGrid3->DataSource()->dataSet();
    std::vector<std::tuple<QString, double, double, double>> rows;
    for (accounts.First(); !accounts.Eof(); accounts.Next())
        rows.emplace_back(accounts["CostingAccount"].AsString(), accounts["TotalCost"].AsFloat(),
                          accounts["TotalQty"].AsFloat(), accounts["TotalMHours"].AsFloat());
    // "orchard" stays apart from "Orchard" and is removed at 0.
    EXPECT_EQ(rows,
              (std::vector<std::tuple<QString, double, double, double>>{{"Orchard", 30, 15, 7}, {"Shed", 2, 2, 0}}));
    EXPECT_EQ(shown(form->DBGrid3, 0, "TotalCost"), "30.00");
    EXPECT_TRUE(form->BitBtn20->isEnabled());
    EXPECT_FALSE(fd().TablePWMain->Filtered());

    // The activity report drops an activity without hours.
    form->BitBtn21Click();
    store::DataSet &activities = *form->DBGrid4->DataSource()->dataSet();
    EXPECT_EQ(activities.RecordCount(), 1);
    EXPECT_EQ(activities["Activity"].AsString(), "Apples");

    form->BitBtn26Click();
    store::DataSet &main = *form->DBGrid6->DataSource()->dataSet();
    store::DataSet &detail = *form->DBGrid7->DataSource()->dataSet();
    ASSERT_EQ(main.RecordCount(), 2);
    main.First();
    EXPECT_EQ(main["CostingAccount"].AsString(), "Orchard");
    EXPECT_EQ(main["TotalCost"].AsFloat(), 30);
    ASSERT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail["Activity"].AsString(), "Apples");
    EXPECT_EQ(detail["TotalMHours"].AsFloat(), 7);
    main.Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail["Activity"].AsString(), "Packing");
}

TEST_F(PieceworkForm, TheTallySheetLeavesQuantitiesAndHoursToBeWrittenIn)
{
    addBundle(1, "Apples", {{7, 12.5, 2, 25, 8}, {8, 9.5, 2, 19, 8}});
    const QStringList texts = test::textsOf(report::Prepare(*tallySheetLayout(fd())));
    for (const char *text : {"Bundle 1 Spreadsheet", "Workgroup: A", "Activity: Apples", "WorkerNo", "Qty", "HrsWorked",
                             "7", "Worker 7", "8", "Worker 8"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(texts.contains("12.5"));
    EXPECT_FALSE(texts.contains("12,5"));
}

}  // namespace
}  // namespace kv::piecework
