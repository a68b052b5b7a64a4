#pragma once
// The form "Contributions": the pairs of accounts of a contribution paid in
// two shares (bydraes, the data module's `BydraeTable`): its name, the
// account of the employer's share and that of the employee's share, edited
// in the grid, the two account lists and the navigator. "Print
// Contribution Report" previews both shares of the current pair per
// employee for the current period. Always in English.
//
// Caller (the pay-sheet form's "Bydraers verslae Rek13 tot 20"):
//   TBydraeForm form(this);
//   form.ShowModal();

#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::report {
class Report;
}

namespace kv::store {
class ClientDataSet;
}

namespace kv::paysheet {

// One printed row of the report.
struct ContributionRow {
    int number = 0;
    QString name;
    QString idNumber;
    double employer = 0;
    double employee = 0;
};

// The amount of account 1 to 20 on the current pay sheet: the earning line
// amount `Bedr`n of accounts 1 to 10, the deduction `Bedrag`(n - 10) of 11
// to 20; 0 for any other number.
double accountAmount(store::DataSet &paySheet, int account);

// The pay sheets, in pay-sheet order, that the report prints for the pair:
// work group within the company's `BWspan` to `EWspan` (as text), number
// within `BKlok` to `EKlok`, `Betaal` "Betaal", and a share of at least
// 0.01 either way. The pay-sheet table's position is kept.
std::vector<ContributionRow> contributionRows(data::TFormdata &module, int employerAccount, int employeeAccount);

// The report's layout over `rows` (a dataset of ContributionRow fields),
// with the totals of the whole report in its summary.
std::unique_ptr<report::Report> contributionReport(data::TFormdata &module, const QString &contribution,
                                                   const std::vector<ContributionRow> &rows,
                                                   store::ClientDataSet &dataSet);

class TBydraeForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBydraeForm(QWidget *parent = nullptr);
    ~TBydraeForm() override;

    void FormCreate();
    void Button1Click();  // "Done"
    void Button2Click();  // "Print Contribution Report"

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;  // the employer's account
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;  // the employee's account
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

private:
    void createControls();
    store::OpenedTables m_tables;  // the pairs, while the form lives
    void fillAccounts();
    // The rows of the two account lists, number and name, read from the
    // chart through a cursor of its own: the pay-sheet form's chart leads
    // the debt ledger and stays where it stands.
    std::unique_ptr<store::ClientDataSet> m_accounts;
    store::DataSource m_accountsSource;
};

}  // namespace kv::paysheet
