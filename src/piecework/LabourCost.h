#pragma once
// The labour-cost reports of the piecework form's "Report" page: the cost,
// man hours and quantities of the posted bundles of a range of periods, per
// costing account, per activity, per workgroup, and per activity within
// each costing account. Each report is built in an in-memory table of its
// own (the grids show it, the print and the workbook read it); a build
// starts from scratch and leaves the bundle list unfiltered.

#include <QString>

#include <memory>

class QWidget;

namespace kv::data {
class TFormdata;
}
namespace kv::report {
class Report;
}
namespace kv::reports {
class ExportSheet;
}
namespace kv::store {
class ClientDataSet;
class DataSource;
}  // namespace kv::store

namespace kv::piecework {

enum class CostReport { CostingAccount, Activity, Workgroup, ActivitiesPerAccount };

class LabourCostReports {
public:
    LabourCostReports();
    ~LabourCostReports();
    LabourCostReports(const LabourCostReports &) = delete;
    LabourCostReports &operator=(const LabourCostReports &) = delete;

    // Rebuilds the report over the posted bundles of the periods `from` to
    // `to` (the period lists' texts).
    void create(data::TFormdata &fd, CostReport report, const QString &from, const QString &to);

    store::ClientDataSet &CDS_CostingAccReport() { return *m_costingAccounts; }
    store::ClientDataSet &CDS_ActivityReport() { return *m_activities; }
    store::ClientDataSet &CDS_WorkGroupReport() { return *m_workgroups; }
    store::ClientDataSet &CDS_APAMain() { return *m_apaMain; }
    store::ClientDataSet &CDS_APADetail() { return *m_apaDetail; }
    store::ClientDataSet &CDS_Periods() { return *m_periods; }
    // The one-level table of a report; the main table of the two-level one.
    store::ClientDataSet &table(CostReport report);
    store::DataSource &source(CostReport report);
    store::DataSource &detailSource() { return *m_apaDetailSource; }

    // Sets the single row of CDS_Periods from the calendar: the From period
    // with its start date, the To period with its end date.
    void setPeriodCaptions(data::TFormdata &fd, const QString &from, const QString &to);

private:
    void createOneLevel(data::TFormdata &fd, CostReport report);
    void createActivitiesPerAccount(data::TFormdata &fd);

    QString m_periodsFrom, m_periodsTo;
    std::unique_ptr<store::ClientDataSet> m_costingAccounts, m_activities, m_workgroups, m_apaMain, m_apaDetail,
        m_periods;
    std::unique_ptr<store::DataSource> m_costingSource, m_activitySource, m_workgroupSource, m_apaMainSource,
        m_apaDetailSource;
};

// The print layout of the report over its tables (the company record for
// the title).
std::unique_ptr<report::Report> labourCostLayout(LabourCostReports &reports, CostReport report, data::TFormdata &fd);
// Previews the report's layout over its table (Print Report).
void previewLabourCost(LabourCostReports &reports, CostReport report, data::TFormdata &fd, QWidget *parent);
// Writes the report's rows on the first sheet of a new workbook and shows it
// (Export).
void exportLabourCost(LabourCostReports &reports, CostReport report, data::TFormdata &fd, const QString &from,
                      const QString &to);

// The sheet the export shows, filled: the heading, captions, rows, borders
// and grey fills; row 1's heading "Company: ... Payroll: ... Periods: ...".
void fillLabourCostSheet(reports::ExportSheet &sheet, LabourCostReports &reports, CostReport report,
                         data::TFormdata &fd, const QString &from, const QString &to);
QString labourCostHeading(data::TFormdata &fd, const QString &from, const QString &to);

// The heading text of a period, "3 - 2026/03/01": the number and the start
// (`begin`) or end date of the calendar's period, in the short date format;
// empty when the calendar has no such period.
QString periodCaption(data::TFormdata &fd, const QString &period, bool begin);

// The filter of the posted bundles of the periods from .. to.
QString postedBundlesFilter(const QString &from, const QString &to);

}  // namespace kv::piecework
