/*
 * Asks for report dates and a work group, then recalculates the leave totals and previews the
 * summary. The dates live in the company record, where the recalculation finds them, so choosing
 * every date means rewriting that record for a while. `AllReportDates` does this as a scope
 * object: it saves the dates, widens them and writes them back when it ends.
 */
#include "leave/LeaveOptions.h"

#include "data/LeaveTotals.h"
#include "data/Unitdata.h"
#include "leave/LeaveControls.h"
#include "leave/LeaveReports.h"
#include "platform/report/Preview.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::leave {

using data::fd;

namespace {

// Widens the company's report dates to every date for the life of the
// scope, and puts them back on every way out.
class AllReportDates {
public:
    // `field` posts a pending edit and goes to the first record, so the saved values are those
    // stored in the table, not half-typed ones.
    AllReportDates() : m_begin(field(kBegin).Value()), m_end(field(kEnd).Value())
    {
        write(QDate(1800, 1, 1), QDate(2500, 1, 1));
    }
    ~AllReportDates()
    {
        // An exception leaving a destructor would end the program, so a failed restore is
        // swallowed.
        try {
            write(m_begin, m_end);
        } catch (...) {
            // The dates stay widened only when the table itself fails.
        }
    }
    // A copy would write the saved dates back a second time, perhaps after newer ones had been
    // entered.
    AllReportDates(const AllReportDates &) = delete;
    AllReportDates &operator=(const AllReportDates &) = delete;

private:
    static inline const QString kBegin = QStringLiteral("BPerDatum");
    static inline const QString kEnd = QStringLiteral("EPerDatum");
    static store::Field &field(const QString &name)
    {
        postCompany();
        return fd().Tablemagt->FieldByName(name);
    }
    static void write(const QVariant &begin, const QVariant &end)
    {
        store::Table &company = *fd().Tablemagt;
        // Clears any pending edit first, so the post below carries the two dates and nothing else.
        cancelCompany();
        company.First();
        company.Edit();
        company.FieldByName(kBegin).SetValue(begin);
        company.FieldByName(kEnd).SetValue(end);
        company.Post();
    }

    QVariant m_begin;
    QVariant m_end;
};

}  // namespace

QStringList workgroupNames()
{
    store::Table &groups = *fd().Table4;
    store::OpenFor open(groups);
    QStringList names;
    for (groups.First(); !groups.Eof(); groups.Next())
        names << groups.FieldByName(QStringLiteral("Werkspan")).AsString();
    return names;
}

TFormLeaveOptions::TFormLeaveOptions(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormLeaveOptions"));
    // Puts the first company record in place, with no edit open, before the date boxes are bound
    // to it.
    postCompany();
    StartDate = dataEdit(this, QStringLiteral("StartDate"), fd().DataSource1, QStringLiteral("BPerDatum"));
    EndDate = dataEdit(this, QStringLiteral("EndDate"), fd().DataSource1, QStringLiteral("EPerDatum"));
    for (ui::DBEdit *edit : {StartDate, EndDate})
        edit->setToolTip(QStringLiteral("Gebruik regter muisknop"));
    Workgroup = new QComboBox(this);
    Workgroup->setObjectName(QStringLiteral("Workgroup"));
    Workgroup->addItems(workgroupNames());
    AllWorkgroups = new QCheckBox(QStringLiteral("Print all Workgroups"), this);
    AllDates = new QCheckBox(QStringLiteral("Print for all Dates"), this);
    BitBtn1 = namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn2 = namedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    SetCancelButton(BitBtn2);
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Start Date"), StartDate);
    rows->addRow(QStringLiteral("End Date"), EndDate);
    rows->addRow(QStringLiteral("Workgroup"), Workgroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(AllWorkgroups);
    layout->addWidget(AllDates);
    layout->addWidget(ui::okCancelRow(BitBtn1, BitBtn2));
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormLeaveOptions::BitBtn1Click);
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
}

void TFormLeaveOptions::BitBtn1Click()
{
    for (ui::DBEdit *edit : {StartDate, EndDate})
        if (!edit->UpdateRecord())
            return;
    postCompany();
    // An `optional` lets the widening depend on the check box and still last beyond the `if`. The
    // typed dates were posted just above, so they are the ones that come back.
    std::optional<AllReportDates> widened;
    if (AllDates->isChecked())
        widened.emplace();
    // Must follow the widening, which decides the range, and precede `leaveSummary`, which prints
    // the totals it finds in the employee table.
    data::recalcLeaveTotals(fd(), data::companyLeaveRange(fd()));
    ReportSelection selection;
    selection.workgroup = Workgroup->currentText();
    // With all groups chosen the combo box text is still passed along, but neither the filter nor
    // the title uses it.
    selection.kind = AllWorkgroups->isChecked() ? ReportSelection::Kind::All : ReportSelection::Kind::Workgroup;
    report::ShowPreview(leaveSummary(fd(), selection, !AllWorkgroups->isChecked()), this);
    // Puts the dates back before the form closes. If the recalculation or the preview throws, the
    // destructor of `widened` does the same.
    widened.reset();
    SetModalResult(ui::mrOk);
}

}  // namespace kv::leave
